#pragma once
// The material dialog "设置材质" (resource 141) as the set-material command
// runs it: a modeless dialog that shows a material's four colours, its
// shininess and its alpha on sliders and number boxes and writes every slider
// movement straight into the material, then asks the view to repaint.
//
// This class holds the dialog's state and behaviour without a toolkit: the
// slider positions, the box texts and the material. A presenter installed by
// the GUI shows it as a real window and feeds it the slider movements;
// without one (tests) the dialog is open only as this object.
//
// Open dialogs are kept in one process-wide list, which owns them; closing a
// dialog (its window, or CloseAll when the model they edit goes away) takes
// it out and deletes it.

#include <string>
#include <vector>

class CMaterial;

class CSetMaterialDlg {
public:
    static constexpr int IDD = 141;
    static constexpr int kControlCount = 14;

    // Sliders and their number boxes.
    enum Control {
        IDC_AMBIENT_R = 1000, IDC_AMBIENT_G = 1001, IDC_AMBIENT_B = 1002,
        IDC_DIFFUSE_R = 1006, IDC_DIFFUSE_G = 1007, IDC_DIFFUSE_B = 1008,
        IDC_SPECULAR_R = 1012, IDC_SPECULAR_G = 1013, IDC_SPECULAR_B = 1014,
        IDC_EMISSIVE_R = 1033, IDC_EMISSIVE_G = 1034, IDC_EMISSIVE_B = 1035,
        IDC_SHININESS = 1036, IDC_ALPHA = 1037,
        IDC_AMBIENT_R_BOX = 1003, IDC_AMBIENT_G_BOX = 1004, IDC_AMBIENT_B_BOX = 1005,
        IDC_DIFFUSE_R_BOX = 1009, IDC_DIFFUSE_G_BOX = 1010, IDC_DIFFUSE_B_BOX = 1011,
        IDC_SPECULAR_R_BOX = 1015, IDC_SPECULAR_G_BOX = 1016, IDC_SPECULAR_B_BOX = 1017,
        IDC_EMISSIVE_R_BOX = 1018, IDC_EMISSIVE_G_BOX = 1019, IDC_EMISSIVE_B_BOX = 1020,
        IDC_SHININESS_BOX = 1021, IDC_ALPHA_BOX = 1022,
    };

    // One slider: its number box and range.
    struct SliderInfo {
        int slider;
        int box;
        int maximum;
    };
    // The fourteen sliders in the dialog's data order.
    static const std::vector<SliderInfo>& Sliders();
    static const SliderInfo* FindSlider(int sliderId);

    // Shows and closes the window of a dialog.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        virtual void Show(CSetMaterialDlg& dialog, void* parentWnd) = 0;
        // Closes the window; the presenter then calls Destroy.
        virtual void Close(CSetMaterialDlg& dialog) = 0;
    };
    // Installs the presenter (null: none). Returns the previous one.
    static Presenter* SetPresenter(Presenter* presenter);

    explicit CSetMaterialDlg(void* pParent = nullptr);
    virtual ~CSetMaterialDlg();
    CSetMaterialDlg(const CSetMaterialDlg&) = delete;
    CSetMaterialDlg& operator=(const CSetMaterialDlg&) = delete;

    // Must be called before Create.
    void SetMaterial(CMaterial* material) { m_pMaterial = material; }
    CMaterial* GetMaterial() const { return m_pMaterial; }

    // Creates the modeless dialog: the list of open dialogs takes the object
    // (allocated with new), the controls are initialised and the presenter
    // shows the window with parentWnd as its parent.
    void Create(void* parentWnd);

    // Ranges and positions from the material (the dialog's initialisation).
    void OnInitDialog();
    // Every slider position and box text from material.
    void UpdateControls(const CMaterial* material);
    // A slider moved to position: its box text and its material field.
    void OnHScroll(int sliderId, int position);

    int GetSliderPos(int sliderId) const;
    std::string GetBoxText(int boxId) const;

    // The open dialogs, oldest first.
    static std::vector<CSetMaterialDlg*> OpenDialogs();
    // Takes dialog out of the list and deletes it (its window is gone).
    static void Destroy(CSetMaterialDlg* dialog);
    // Closes every open dialog (their material is about to go).
    static void CloseAll();

private:
    int Index(int sliderId) const;

    int m_nPos[kControlCount];
    std::string m_BoxText[kControlCount];
    CMaterial* m_pMaterial;
};
