#pragma once
// "设置光照属性": the modeless dialog in which the lights of the scene are
// edited in place. For the light chosen in the list it switches the ambient,
// diffuse and specular parts on and off and sets their colours with sliders
// from 0 to 255; every change goes straight into the light and asks the view
// to repaint. Each press of the lighting button opens one more dialog; all
// open ones edit the same lights, and CloseAll closes them before the lights
// go with their workspace.

#include <QDialog>

#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class CMANSceneManager;
class CGlint3DLight;

class CSetLightingDlg : public QDialog {
public:
    static constexpr int IDD = 135;
    enum Control {
        IDC_AMBIENT_R = 1000, IDC_AMBIENT_G = 1001, IDC_AMBIENT_B = 1002,
        IDC_AMBIENT_R_EDIT = 1003, IDC_AMBIENT_G_EDIT = 1004, IDC_AMBIENT_B_EDIT = 1005,
        IDC_DIFFUSE_R = 1006, IDC_DIFFUSE_G = 1007, IDC_DIFFUSE_B = 1008,
        IDC_DIFFUSE_R_EDIT = 1009, IDC_DIFFUSE_G_EDIT = 1010, IDC_DIFFUSE_B_EDIT = 1011,
        IDC_SPECULAR_R = 1012, IDC_SPECULAR_G = 1013, IDC_SPECULAR_B = 1014,
        IDC_SPECULAR_R_EDIT = 1015, IDC_SPECULAR_G_EDIT = 1016, IDC_SPECULAR_B_EDIT = 1017,
        IDC_DIFFUSE_CHECK = 1019, IDC_AMBIENT_CHECK = 1020, IDC_SPECULAR_CHECK = 1021,
        IDC_POSITION_X = 1024, IDC_POSITION_Y = 1025, IDC_POSITION_Z = 1026,
        IDC_ADD = 1028, IDC_DELETE = 1029, IDC_LIGHT_LIST = 1030,
    };

    explicit CSetLightingDlg(CMANSceneManager* sceneManager, QWidget* parent = nullptr);
    ~CSetLightingDlg() override;

    void SetSceneManager(CMANSceneManager* sceneManager) { m_pSceneManager = sceneManager; }

    // Fills the list, takes the first light, sets the slider ranges.
    bool OnInitDialog();
    // Shows the current light in the controls.
    void UpdateControls();

    // Check boxes: flip the current light's part, then show it again.
    void OnAmbient();
    void OnDiffuse();
    void OnSpecular();
    // Another light chosen in the list.
    void OnSelchangeLight();
    // A slider moved.
    void OnHScroll(int sliderId);

    QSlider* Slider(int id) const;
    QLineEdit* Edit(int id) const;
    QCheckBox* Check(int id) const;
    QComboBox* LightList() const { return m_pLightList; }
    CGlint3DLight* CurrentLight() const { return m_pCurrentLight; }

    // Creates, initialises and shows a dialog on the scene's lights.
    static CSetLightingDlg* Open(CMANSceneManager* sceneManager, QWidget* parent);
    static int OpenCount();
    static void CloseAll();

private:
    void BuildControls();
    void ShowPart(bool on, const int sliders[3], const int edits[3], const float* colour);

    CMANSceneManager* m_pSceneManager;
    CGlint3DLight* m_pCurrentLight = nullptr;
    std::map<int, QSlider*> m_Sliders;
    std::map<int, QLineEdit*> m_Edits;
    std::map<int, QCheckBox*> m_Checks;
    QComboBox* m_pLightList = nullptr;
    int m_nSliderValue[9] = {};
};
