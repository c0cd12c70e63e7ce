#pragma once
// The window of the material dialog "设置材质" (resource 141): sliders and
// number boxes for the ambient, diffuse, specular and emissive colours, the
// shininess and the transparency of a CSetMaterialDlg, which holds the state
// and writes the material. OK, Cancel and the close box only close it.

#include <QDialog>

#include <map>

#include "interaction/SetMaterialDlg.h"

class QLineEdit;
class QSlider;

class CSetMaterialWindow : public QDialog {
public:
    CSetMaterialWindow(CSetMaterialDlg& dialog, QWidget* parent);
    ~CSetMaterialWindow() override;

    QSlider* Slider(int id) const;
    QLineEdit* Box(int id) const;
    CSetMaterialDlg& Data() const { return m_Data; }

    // Shows the dialog's positions and texts.
    void Refresh();

private:
    void OnSlider(int id, int position);

    CSetMaterialDlg& m_Data;
    std::map<int, QSlider*> m_Sliders;
    std::map<int, QLineEdit*> m_Boxes;
};

// Shows every material dialog the set-material command opens as a window
// of its own beside the main window.
class CQtMaterialPresenter : public CSetMaterialDlg::Presenter {
public:
    explicit CQtMaterialPresenter(QWidget* parent) : m_pParent(parent) {}
    void Show(CSetMaterialDlg& dialog, void* parentWnd) override;
    void Close(CSetMaterialDlg& dialog) override;
    // The window of an open dialog, or null.
    CSetMaterialWindow* Window(const CSetMaterialDlg& dialog) const;

private:
    QWidget* m_pParent;
    std::map<const CSetMaterialDlg*, CSetMaterialWindow*> m_Windows;
};
