/*
 * Holds the material dialog's state. Each of the fourteen slider rows has a position in m_nPos and
 * a text in m_BoxText, both indexed by the row's place in Sliders; Index finds that place from
 * either the slider id or the box id. UpdateControls fills both arrays from a material, and
 * OnHScroll writes one slider's value back into the material and repaints the view. A
 * function-local static list owns every created dialog, and a static presenter pointer, when set,
 * shows and closes their windows.
 */
#include "interaction/SetMaterialDlg.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "model/Material.h"
#include "platform/Debug.h"
#include "platform/ViewInvalidate.h"

namespace {

CSetMaterialDlg::Presenter*& ThePresenter()
{
    // Not owned here; a null pointer means dialogs get no window.
    static CSetMaterialDlg::Presenter* presenter = nullptr;
    return presenter;
}

std::vector<std::unique_ptr<CSetMaterialDlg>>& OpenList()
{
    // Owns the dialogs: removing an entry deletes the dialog.
    static std::vector<std::unique_ptr<CSetMaterialDlg>> list;
    return list;
}

// The material field behind a slider.
float* Field(CMaterial& material, int sliderId)
{
    // Returns null for box ids and unknown ids, so callers must pass a slider id.
    switch (sliderId) {
    case CSetMaterialDlg::IDC_AMBIENT_R: return &material.m_Ambient[0];
    case CSetMaterialDlg::IDC_AMBIENT_G: return &material.m_Ambient[1];
    case CSetMaterialDlg::IDC_AMBIENT_B: return &material.m_Ambient[2];
    case CSetMaterialDlg::IDC_DIFFUSE_R: return &material.m_Diffuse[0];
    case CSetMaterialDlg::IDC_DIFFUSE_G: return &material.m_Diffuse[1];
    case CSetMaterialDlg::IDC_DIFFUSE_B: return &material.m_Diffuse[2];
    case CSetMaterialDlg::IDC_SPECULAR_R: return &material.m_Specular[0];
    case CSetMaterialDlg::IDC_SPECULAR_G: return &material.m_Specular[1];
    case CSetMaterialDlg::IDC_SPECULAR_B: return &material.m_Specular[2];
    case CSetMaterialDlg::IDC_EMISSIVE_R: return &material.m_Emissive[0];
    case CSetMaterialDlg::IDC_EMISSIVE_G: return &material.m_Emissive[1];
    case CSetMaterialDlg::IDC_EMISSIVE_B: return &material.m_Emissive[2];
    case CSetMaterialDlg::IDC_SHININESS: return &material.m_Shininess;
    case CSetMaterialDlg::IDC_ALPHA: return &material.m_Alpha;
    default: return nullptr;
    }
}

std::string IntText(int value)
{
    char text[16];
    // Any int needs at most 11 characters plus the terminator, so 16 bytes are enough.
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}

std::string AlphaText(float alpha)
{
    char text[32];
    // Two decimals, so an alpha of 0.5 shows as "0.50".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(alpha));
    return text;
}

}  // namespace

// The maximum is 255 for each colour channel, 128 for shininess and 100 for alpha; UpdateControls
// and OnHScroll use matching scales.
const std::vector<CSetMaterialDlg::SliderInfo>& CSetMaterialDlg::Sliders()
{
    // The data order of the original's exchange: 1002, 1001, 1000, 1008, ...
    static const std::vector<SliderInfo> sliders = {
        {IDC_AMBIENT_B, IDC_AMBIENT_B_BOX, 255},   {IDC_AMBIENT_G, IDC_AMBIENT_G_BOX, 255},
        {IDC_AMBIENT_R, IDC_AMBIENT_R_BOX, 255},   {IDC_DIFFUSE_B, IDC_DIFFUSE_B_BOX, 255},
        {IDC_DIFFUSE_G, IDC_DIFFUSE_G_BOX, 255},   {IDC_DIFFUSE_R, IDC_DIFFUSE_R_BOX, 255},
        {IDC_EMISSIVE_B, IDC_EMISSIVE_B_BOX, 255}, {IDC_EMISSIVE_G, IDC_EMISSIVE_G_BOX, 255},
        {IDC_EMISSIVE_R, IDC_EMISSIVE_R_BOX, 255}, {IDC_SPECULAR_B, IDC_SPECULAR_B_BOX, 255},
        {IDC_SPECULAR_G, IDC_SPECULAR_G_BOX, 255}, {IDC_SPECULAR_R, IDC_SPECULAR_R_BOX, 255},
        {IDC_SHININESS, IDC_SHININESS_BOX, 128},   {IDC_ALPHA, IDC_ALPHA_BOX, 100},
    };
    return sliders;
}

const CSetMaterialDlg::SliderInfo* CSetMaterialDlg::FindSlider(int sliderId)
{
    // Matches slider ids only, unlike Index, which also accepts box ids.
    for (const SliderInfo& info : Sliders())
        if (info.slider == sliderId)
            return &info;
    return nullptr;
}

CSetMaterialDlg::Presenter* CSetMaterialDlg::SetPresenter(Presenter* presenter)
{
    // std::exchange stores the new presenter and hands back the old one, so a caller can restore
    // it later.
    return std::exchange(ThePresenter(), presenter);
}

// m_nPos{} zeroes every position and each box text starts empty, so the getters return 0 and ""
// before any update.
CSetMaterialDlg::CSetMaterialDlg(void*) : m_nPos{}, m_pMaterial(nullptr) {}

CSetMaterialDlg::~CSetMaterialDlg() = default;

int CSetMaterialDlg::Index(int sliderId) const
{
    const std::vector<SliderInfo>& sliders = Sliders();
    for (std::size_t i = 0; i < sliders.size(); ++i)
        if (sliders[i].slider == sliderId || sliders[i].box == sliderId)
            return static_cast<int>(i);
    return -1;
}

int CSetMaterialDlg::GetSliderPos(int sliderId) const
{
    int i = Index(sliderId);
    // An id that is neither a slider nor a box reads as position 0.
    return i < 0 ? 0 : m_nPos[i];
}

std::string CSetMaterialDlg::GetBoxText(int boxId) const
{
    int i = Index(boxId);
    return i < 0 ? std::string() : m_BoxText[i];
}

void CSetMaterialDlg::Create(void* parentWnd)
{
    // The list takes ownership of this, so the object must have come from new; Destroy deletes it
    // through the list.
    OpenList().emplace_back(this);
    // The controls are filled before the presenter shows the window, so the window opens with the
    // material's values.
    OnInitDialog();
    if (Presenter* presenter = ThePresenter())
        presenter->Show(*this, parentWnd);
}

void CSetMaterialDlg::OnInitDialog() { UpdateControls(m_pMaterial); }

void CSetMaterialDlg::UpdateControls(const CMaterial* material)
{
    // The check after the assertion returns on null and leaves the controls as they were.
    GS_ASSERT(material);
    if (!material)
        return;
    // The copy is needed because Field takes a non-const CMaterial while this method takes a const
    // one.
    CMaterial copy = *material;
    for (const SliderInfo& info : Sliders()) {
        int i = Index(info.slider);
        float value = *Field(copy, info.slider);
        if (info.slider == IDC_SHININESS) {
            // Shininess is stored in slider units; colours are scaled by 255 and alpha by 100,
            // then truncated, so a colour of 0.5 becomes 127.
            m_nPos[i] = static_cast<int>(value);
        } else {
            float scale = info.slider == IDC_ALPHA ? 100.0f : 255.0f;
            m_nPos[i] = static_cast<int>(value * scale);
        }
        // The alpha box shows the material value, and every other box shows the slider position.
        m_BoxText[i] = info.slider == IDC_ALPHA ? AlphaText(value) : IntText(m_nPos[i]);
    }
}

void CSetMaterialDlg::OnHScroll(int sliderId, int position)
{
    GS_ASSERT(m_pMaterial);
    const SliderInfo* info = FindSlider(sliderId);
    // An unknown slider id or a missing material changes nothing.
    if (!info || !m_pMaterial)
        return;
    int i = Index(sliderId);
    m_nPos[i] = position;
    float* field = Field(*m_pMaterial, sliderId);
    // Reverses the scaling in UpdateControls: colour position 127 becomes 127 / 255, about 0.498,
    // and alpha position 50 becomes 0.50.
    if (sliderId == IDC_SHININESS)
        *field = static_cast<float>(position);
    else if (sliderId == IDC_ALPHA)
        *field = static_cast<float>(position) / 100.0f;
    else
        *field = static_cast<float>(position) / 255.0f;
    m_BoxText[i] = sliderId == IDC_ALPHA ? AlphaText(*field) : IntText(position);
    platform::InvalidateView(true);
}

std::vector<CSetMaterialDlg*> CSetMaterialDlg::OpenDialogs()
{
    std::vector<CSetMaterialDlg*> dialogs;
    // Raw pointers only; the list keeps ownership.
    for (auto& dialog : OpenList())
        dialogs.push_back(dialog.get());
    return dialogs;
}

void CSetMaterialDlg::Destroy(CSetMaterialDlg* dialog)
{
    auto& list = OpenList();
    auto found = std::find_if(list.begin(), list.end(), [dialog](const auto& p) { return p.get() == dialog; });
    if (found == list.end())
        return;
    // Ownership moves out before the erase, so the dialog is deleted at the end of this scope,
    // after the list is already updated. A pointer that is not in the list is ignored.
    std::unique_ptr<CSetMaterialDlg> owned = std::move(*found);
    list.erase(found);
}

void CSetMaterialDlg::CloseAll()
{
    // Iterates a snapshot from OpenDialogs because Destroy erases from the live list. If the
    // presenter's Close has already destroyed a dialog, the Destroy call here finds nothing and
    // returns.
    for (CSetMaterialDlg* dialog : OpenDialogs()) {
        if (Presenter* presenter = ThePresenter())
            presenter->Close(*dialog);
        Destroy(dialog);
    }
}
