/*
 * The Qt window of the subdivision-parameter dialog, and its registration with the modal-dialog
 * provider. The runner builds the window on the stack for the CSubdivisionDLG it is handed and
 * runs it modally. accept is the only place m_fMaxArea changes, after ParseFloat reads the box.
 */
#include "gui/SubdivisionDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "interaction/SubdivisionDLG.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtServices.h"

CSubdivisionDialog::CSubdivisionDialog(CSubdivisionDLG& data, QWidget* parent) : QDialog(parent), m_Data(data)
{
    setWindowTitle(QStringLiteral("设置细分参数"));
    auto* group = new QGroupBox(QStringLiteral("自适应细分"), this);
    auto* label = new QLabel(QStringLiteral("最大面积阈值："), group);
    m_pEdit = new QLineEdit(group);
    m_pEdit->setObjectName(QString::number(CSubdivisionDLG::IDC_MAX_AREA));
    m_pEdit->setText(FormatFloat(m_Data.m_fMaxArea));
    auto* row = new QHBoxLayout(group);
    row->addWidget(label);
    row->addWidget(m_pEdit, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

QString CSubdivisionDialog::FormatFloat(float value)
{
    char text[64];
    // Six significant digits: 0.25 gives "0.25" and 1234567 gives "1.23457e+06".
    std::snprintf(text, sizeof text, "%.*g", 6, static_cast<double>(value));
    return QString::fromLatin1(text);
}

bool CSubdivisionDialog::ParseFloat(const QString& text, float& value)
{
    QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return false;
    char* end = nullptr;
    errno = 0;
    double parsed = std::strtod(bytes.constData(), &end);
    // All of the trimmed text must be consumed, so "1.5x" stops at the x and is refused. An
    // exponent past double range, such as "1e400", sets ERANGE and is refused as well.
    if (end != bytes.constData() + bytes.size() || errno == ERANGE)
        return false;
    value = static_cast<float>(parsed);
    return true;
}

void CSubdivisionDialog::accept()
{
    float value = 0.0f;
    // Returning without QDialog::accept keeps exec running and stores nothing; the bad entry is
    // left selected for retyping.
    if (!ParseFloat(m_pEdit->text(), value)) {
        platform::AppMessageBox("请输入一个数字。", platform::kMbOk | platform::kMbIconWarning);
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    m_Data.m_fMaxArea = value;
    QDialog::accept();
}

void RegisterSubdivisionDialog()
{
    platform::QtProviders().dialogs.Register(
        CSubdivisionDLG::IDD, [](platform::ModalDialog& dialog, QWidget* parent) {
            // Only a CSubdivisionDLG can be shown; any other dialog under this ID counts as
            // cancelled.
            auto* data = dynamic_cast<CSubdivisionDLG*>(&dialog);
            if (!data)
                return platform::kIdCancel;
            CSubdivisionDialog window(*data, parent);
            return window.exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
        });
}
