/*
 * Edits the scene manager's lights in place. A combo box picks the current light, three check
 * boxes switch its ambient, diffuse and specular parts, nine sliders with read-only edits show
 * those colours scaled to 0..255, and three edits show its position. The constructor builds every
 * control once and files it in a map keyed by its control ID, which Slider, Edit and Check look
 * up. OnInitDialog must run before use: it fills the list, picks the first light and sets the
 * slider ranges; UpdateControls copies the current light into the controls, and each handler
 * writes to the light and then refreshes. A file-wide list of guarded pointers records the open
 * dialogs for OpenCount and CloseAll.
 */
#include "gui/SetLightingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

#include "model/Glint3DLight.h"
#include "model/MANSceneManager.h"
#include "platform/Debug.h"
#include "platform/ViewInvalidate.h"

namespace {

// Built on first call. It holds QPointers, so an entry reads as null once its dialog is destroyed
// by any path.
std::vector<QPointer<CSetLightingDlg>>& OpenDialogs()
{
    static std::vector<QPointer<CSetLightingDlg>> dialogs;
    return dialogs;
}

// The R, G, B order of these tables must match between each slider table and its edit table,
// because ShowPart and colourGroup pair them by index.
constexpr int kAmbientSliders[3] = {CSetLightingDlg::IDC_AMBIENT_R, CSetLightingDlg::IDC_AMBIENT_G,
                                    CSetLightingDlg::IDC_AMBIENT_B};
constexpr int kAmbientEdits[3] = {CSetLightingDlg::IDC_AMBIENT_R_EDIT, CSetLightingDlg::IDC_AMBIENT_G_EDIT,
                                  CSetLightingDlg::IDC_AMBIENT_B_EDIT};
constexpr int kDiffuseSliders[3] = {CSetLightingDlg::IDC_DIFFUSE_R, CSetLightingDlg::IDC_DIFFUSE_G,
                                    CSetLightingDlg::IDC_DIFFUSE_B};
constexpr int kDiffuseEdits[3] = {CSetLightingDlg::IDC_DIFFUSE_R_EDIT, CSetLightingDlg::IDC_DIFFUSE_G_EDIT,
                                  CSetLightingDlg::IDC_DIFFUSE_B_EDIT};
constexpr int kSpecularSliders[3] = {CSetLightingDlg::IDC_SPECULAR_R, CSetLightingDlg::IDC_SPECULAR_G,
                                     CSetLightingDlg::IDC_SPECULAR_B};
constexpr int kSpecularEdits[3] = {CSetLightingDlg::IDC_SPECULAR_R_EDIT, CSetLightingDlg::IDC_SPECULAR_G_EDIT,
                                   CSetLightingDlg::IDC_SPECULAR_B_EDIT};

QString IntText(int value) { return QString::number(value); }

// Two decimals, so for example 1.5f shows as "1.50".
QString PositionText(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return QString::fromLatin1(text);
}

}  // namespace

CSetLightingDlg::CSetLightingDlg(CMANSceneManager* sceneManager, QWidget* parent)
    : QDialog(parent), m_pSceneManager(sceneManager)
{
    setWindowTitle(QStringLiteral("设置光照属性"));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(8);
    setFont(font);
    BuildControls();
    // Registered only after BuildControls, so every registered dialog already has its controls.
    OpenDialogs().emplace_back(this);
}

CSetLightingDlg::~CSetLightingDlg()
{
    // Drops this dialog's entry and also any entries whose dialogs are already gone, so the list
    // does not keep stale pointers.
    auto& dialogs = OpenDialogs();
    for (auto it = dialogs.begin(); it != dialogs.end();) {
        if (it->isNull() || it->data() == this)
            it = dialogs.erase(it);
        else
            ++it;
    }
}

// Object names are set to the numeric control IDs so the controls can be found by ID.
void CSetLightingDlg::BuildControls()
{
    auto* outer = new QGroupBox(QStringLiteral("Light"), this);
    auto* grid = new QGridLayout(outer);

    auto colourGroup = [&](const QString& title, const int sliders[3], const int edits[3]) {
        auto* group = new QGroupBox(title, outer);
        auto* layout = new QGridLayout(group);
        const char* labels[3] = {"R", "G", "B"};
        for (int i = 0; i < 3; ++i) {
            auto* slider = new QSlider(Qt::Horizontal, group);
            slider->setObjectName(QString::number(sliders[i]));
            slider->setTickPosition(QSlider::NoTicks);
            auto* edit = new QLineEdit(group);
            edit->setObjectName(QString::number(edits[i]));
            edit->setReadOnly(true);
            edit->setMaximumWidth(48);
            layout->addWidget(new QLabel(QString::fromLatin1(labels[i]), group), i, 0);
            layout->addWidget(slider, i, 1);
            layout->addWidget(edit, i, 2);
            m_Sliders[sliders[i]] = slider;
            m_Edits[edits[i]] = edit;
            int id = sliders[i];
            // The ID is captured by value, so each slider reports its own ID to OnHScroll.
            connect(slider, &QSlider::valueChanged, this, [this, id] { OnHScroll(id); });
        }
        return group;
    };
    auto check = [&](int id, const QString& text, void (CSetLightingDlg::*handler)()) {
        auto* box = new QCheckBox(text, outer);
        box->setObjectName(QString::number(id));
        m_Checks[id] = box;
        // Connected to clicked, not toggled. The setChecked calls in UpdateControls therefore do
        // not flip the light's flag a second time.
        connect(box, &QCheckBox::clicked, this, [this, handler] { (this->*handler)(); });
        return box;
    };

    grid->addWidget(colourGroup(QStringLiteral("Ambient"), kAmbientSliders, kAmbientEdits), 0, 0);
    grid->addWidget(colourGroup(QStringLiteral("Diffuse"), kDiffuseSliders, kDiffuseEdits), 0, 1);
    grid->addWidget(colourGroup(QStringLiteral("Specular"), kSpecularSliders, kSpecularEdits), 0, 2);

    auto* checks = new QHBoxLayout;
    checks->addWidget(check(IDC_AMBIENT_CHECK, QStringLiteral("Ambient"), &CSetLightingDlg::OnAmbient));
    checks->addWidget(check(IDC_DIFFUSE_CHECK, QStringLiteral("Diffuse"), &CSetLightingDlg::OnDiffuse));
    checks->addWidget(check(IDC_SPECULAR_CHECK, QStringLiteral("Specular"), &CSetLightingDlg::OnSpecular));
    grid->addLayout(checks, 1, 0, 1, 3);

    auto* position = new QGroupBox(QStringLiteral("Position"), outer);
    auto* positionRow = new QHBoxLayout(position);
    const std::pair<int, const char*> positionEdits[3] = {
        {IDC_POSITION_X, "X:"}, {IDC_POSITION_Y, "Y:"}, {IDC_POSITION_Z, "Z:"}};
    for (const auto& [id, label] : positionEdits) {
        auto* edit = new QLineEdit(position);
        edit->setObjectName(QString::number(id));
        positionRow->addWidget(new QLabel(QString::fromLatin1(label), position));
        positionRow->addWidget(edit);
        m_Edits[id] = edit;
    }
    grid->addWidget(position, 2, 0, 1, 2);

    auto* select = new QGroupBox(QStringLiteral("Select Light"), outer);
    auto* selectRow = new QHBoxLayout(select);
    m_pLightList = new QComboBox(select);
    m_pLightList->setObjectName(QString::number(IDC_LIGHT_LIST));
    m_pLightList->setEditable(false);
    selectRow->addWidget(new QLabel(QStringLiteral("Light:"), select));
    selectRow->addWidget(m_pLightList, 1);
    auto* add = new QPushButton(QStringLiteral("Add"), select);
    add->setObjectName(QString::number(IDC_ADD));
    auto* remove = new QPushButton(QStringLiteral("Delete"), select);
    remove->setObjectName(QString::number(IDC_DELETE));
    // Without this, pressing Enter in the dialog could press Add or Delete.
    add->setAutoDefault(false);
    remove->setAutoDefault(false);
    selectRow->addWidget(add);
    selectRow->addWidget(remove);
    grid->addWidget(select, 2, 2);
    // activated fires only on a user choice, so setCurrentIndex in OnInitDialog does not call
    // OnSelchangeLight.
    connect(m_pLightList, &QComboBox::activated, this, [this] { OnSelchangeLight(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outer);
}

QSlider* CSetLightingDlg::Slider(int id) const
{
    auto found = m_Sliders.find(id);
    return found == m_Sliders.end() ? nullptr : found->second;
}

QLineEdit* CSetLightingDlg::Edit(int id) const
{
    auto found = m_Edits.find(id);
    return found == m_Edits.end() ? nullptr : found->second;
}

QCheckBox* CSetLightingDlg::Check(int id) const
{
    auto found = m_Checks.find(id);
    return found == m_Checks.end() ? nullptr : found->second;
}

// Returns false and fills nothing when there is no scene manager. With an empty light list, the
// current light stays null and UpdateControls leaves the controls untouched.
bool CSetLightingDlg::OnInitDialog()
{
    GS_ASSERT(m_pSceneManager);
    if (!m_pSceneManager)
        return false;
    CDSList<CGlint3DLight*>& lights = m_pSceneManager->GetLightList();
    m_pLightList->clear();
    for (int i = 0; i < lights.Size(); ++i)
        m_pLightList->addItem(QString::fromStdString(lights.GetAt(i)->m_strName));
    m_pCurrentLight = lights.Size() > 0 ? lights.GetAt(0) : nullptr;
    m_pLightList->setCurrentIndex(0);
    // Signals are blocked here so that any value change caused by the range does not reach
    // OnHScroll and get written into the light.
    for (auto& [id, slider] : m_Sliders) {
        QSignalBlocker block(slider);
        slider->setRange(0, 255);
    }
    UpdateControls();
    return true;
}

// Every slider and edit ID passed in must exist in the maps, because the results are used without
// a null check. A part that is switched off is only disabled, and its old numbers stay visible.
void CSetLightingDlg::ShowPart(bool on, const int sliders[3], const int edits[3], const float* colour)
{
    for (int i = 0; i < 3; ++i) {
        QSlider* slider = Slider(sliders[i]);
        QLineEdit* edit = Edit(edits[i]);
        slider->setEnabled(on);
        edit->setEnabled(on);
        if (!on)
            continue;
        // Truncates rather than rounds, so 0.5 becomes 127.
        int value = static_cast<int>(colour[i] * 255.0f);
        // Without the blocker, setValue would call OnHScroll and write 127/255 ≈ 0.498 back over
        // the light's 0.5.
        QSignalBlocker block(slider);
        slider->setValue(value);
        edit->setText(IntText(value));
    }
}

// Check boxes, colour groups and position are all refreshed from the light, so every handler can
// simply call this after changing it.
void CSetLightingDlg::UpdateControls()
{
    CGlint3DLight* light = m_pCurrentLight;
    if (!light)
        return;
    Check(IDC_AMBIENT_CHECK)->setChecked(light->m_bAmbient);
    Check(IDC_DIFFUSE_CHECK)->setChecked(light->m_bDiffuse);
    Check(IDC_SPECULAR_CHECK)->setChecked(light->m_bSpecular);
    // Copies the three components into contiguous storage that ShowPart can index as an array.
    auto components = [](const kzVec3f& c) { return std::vector<float>{c[0], c[1], c[2]}; };
    std::vector<float> ambient = components(light->m_Ambient);
    std::vector<float> diffuse = components(light->m_Diffuse);
    std::vector<float> specular = components(light->m_Specular);
    ShowPart(light->m_bAmbient, kAmbientSliders, kAmbientEdits, ambient.data());
    ShowPart(light->m_bDiffuse, kDiffuseSliders, kDiffuseEdits, diffuse.data());
    ShowPart(light->m_bSpecular, kSpecularSliders, kSpecularEdits, specular.data());
    Edit(IDC_POSITION_X)->setText(PositionText(light->m_Position.x));
    Edit(IDC_POSITION_Y)->setText(PositionText(light->m_Position.y));
    Edit(IDC_POSITION_Z)->setText(PositionText(light->m_Position.z));
}

void CSetLightingDlg::OnAmbient()
{
    if (!m_pCurrentLight)
        return;
    // Flipping the flag and then refreshing enables or disables that colour group to match the new
    // state.
    m_pCurrentLight->m_bAmbient = !m_pCurrentLight->m_bAmbient;
    UpdateControls();
}

void CSetLightingDlg::OnDiffuse()
{
    if (!m_pCurrentLight)
        return;
    m_pCurrentLight->m_bDiffuse = !m_pCurrentLight->m_bDiffuse;
    UpdateControls();
}

void CSetLightingDlg::OnSpecular()
{
    if (!m_pCurrentLight)
        return;
    m_pCurrentLight->m_bSpecular = !m_pCurrentLight->m_bSpecular;
    UpdateControls();
}

void CSetLightingDlg::OnSelchangeLight()
{
    if (!m_pSceneManager)
        return;
    // The light is found by its displayed name, not by list index.
    std::string name = m_pLightList->currentText().toStdString();
    CDSList<CGlint3DLight*>& lights = m_pSceneManager->GetLightList();
    CGlint3DLight* found = nullptr;
    // The first light of that name; without one the walk ends on the last.
    for (int i = 0; i < lights.Size(); ++i) {
        found = lights.GetAt(i);
        if (found->m_strName == name)
            break;
    }
    // found is null only when the scene has no lights; in that case the current light is kept.
    if (!found)
        return;
    m_pCurrentLight = found;
    UpdateControls();
}

// Handles a value change of one of the nine colour sliders: it mirrors the value in the paired
// edit, then stores it in one channel of the current light.
void CSetLightingDlg::OnHScroll(int sliderId)
{
    QSlider* slider = Slider(sliderId);
    if (!slider || !m_pCurrentLight)
        return;
    int p = slider->value();
    const std::pair<int, int> edits[] = {
        {IDC_AMBIENT_R, IDC_AMBIENT_R_EDIT},   {IDC_AMBIENT_G, IDC_AMBIENT_G_EDIT},
        {IDC_AMBIENT_B, IDC_AMBIENT_B_EDIT},   {IDC_DIFFUSE_R, IDC_DIFFUSE_R_EDIT},
        {IDC_DIFFUSE_G, IDC_DIFFUSE_G_EDIT},   {IDC_DIFFUSE_B, IDC_DIFFUSE_B_EDIT},
        {IDC_SPECULAR_R, IDC_SPECULAR_R_EDIT}, {IDC_SPECULAR_G, IDC_SPECULAR_G_EDIT},
        {IDC_SPECULAR_B, IDC_SPECULAR_B_EDIT}};
    for (const auto& [s, e] : edits)
        if (s == sliderId)
            Edit(e)->setText(IntText(p));
    // Maps 0..255 back to 0..1, for example 128 becomes about 0.502.
    float value = static_cast<float>(p) / 255.0f;
    CGlint3DLight& light = *m_pCurrentLight;
    switch (sliderId) {
    case IDC_AMBIENT_R: light.m_Ambient[0] = value; break;
    case IDC_AMBIENT_G: light.m_Ambient[1] = value; break;
    case IDC_AMBIENT_B: light.m_Ambient[2] = value; break;
    case IDC_DIFFUSE_R: light.m_Diffuse[0] = value; break;
    case IDC_DIFFUSE_G: light.m_Diffuse[1] = value; break;
    case IDC_DIFFUSE_B: light.m_Diffuse[2] = value; break;
    case IDC_SPECULAR_R: light.m_Specular[0] = value; break;
    case IDC_SPECULAR_G: light.m_Specular[1] = value; break;
    case IDC_SPECULAR_B: light.m_Specular[2] = value; break;
    // An ID that is not a colour slider returns here, so platform::InvalidateView is called only
    // after a channel was written.
    default: return;
    }
    platform::InvalidateView(true);
}

// Creates a modeless dialog that deletes itself on close, which nulls its registry entry.
// OnInitDialog runs before show, so the first paint already shows the first light.
CSetLightingDlg* CSetLightingDlg::Open(CMANSceneManager* sceneManager, QWidget* parent)
{
    auto* dialog = new CSetLightingDlg(sceneManager, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->OnInitDialog();
    dialog->show();
    return dialog;
}

// Only live dialogs are counted; entries nulled by deletion are skipped.
int CSetLightingDlg::OpenCount()
{
    int count = 0;
    for (const auto& dialog : OpenDialogs())
        if (!dialog.isNull())
            ++count;
    return count;
}

void CSetLightingDlg::CloseAll()
{
    // Works on a copy because each delete runs the destructor, which erases entries from the
    // shared list; looping over that list directly would invalidate the iterators.
    std::vector<QPointer<CSetLightingDlg>> dialogs = OpenDialogs();
    for (const auto& dialog : dialogs)
        if (!dialog.isNull())
            delete dialog.data();
}
