#pragma once
// The window of the subdivision-parameter dialog (resource 143) for a
// CSubdivisionDLG: the edit box shows m_fMaxArea when the dialog opens; OK
// parses the box into m_fMaxArea, and text that is no number is refused with
// a message while the dialog stays open. Cancel and the close box leave
// m_fMaxArea as it was.

#include <QDialog>

class CSubdivisionDLG;
class QLineEdit;

class CSubdivisionDialog : public QDialog {
public:
    CSubdivisionDialog(CSubdivisionDLG& data, QWidget* parent = nullptr);

    QLineEdit* AreaEdit() const { return m_pEdit; }

    // Float text the way the exchange shows it ("%.6g").
    static QString FormatFloat(float value);
    // The number in text (blanks around it allowed), or false.
    static bool ParseFloat(const QString& text, float& value);

    void accept() override;

private:
    CSubdivisionDLG& m_Data;
    QLineEdit* m_pEdit;
};

// Registers the runner of dialog 143 with the Qt modal-dialog provider.
void RegisterSubdivisionDialog();
