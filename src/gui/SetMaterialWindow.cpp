/*
 * Keeps a modeless material window and its CSetMaterialDlg in step. The window has one slider and
 * one read-only box for each entry of the dialog's slider table. A slider move goes through
 * OnSlider into the dialog, which sets the value and the box text. Refresh goes the other way,
 * showing the dialog's positions while the sliders' signals are held back. CQtMaterialPresenter
 * keeps one window per open dialog and, when a window finishes, forgets it and has the dialog
 * destroyed.
 */
#include "gui/SetMaterialWindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

CSetMaterialWindow::CSetMaterialWindow(CSetMaterialDlg& dialog, QWidget* parent) : QDialog(parent), m_Data(dialog)
{
    setWindowTitle(QStringLiteral("设置材质"));
    // Makes a slider, ranged 0 to its table entry's maximum, and that entry's box. Both are stored
    // by control ID so that Slider and Box can find them later.
    auto slider = [&](QWidget* owner, int id) {
        const CSetMaterialDlg::SliderInfo* info = CSetMaterialDlg::FindSlider(id);
        auto* s = new QSlider(Qt::Horizontal, owner);
        s->setObjectName(QString::number(id));
        s->setRange(0, info->maximum);
        auto* box = new QLineEdit(owner);
        box->setObjectName(QString::number(info->box));
        // The boxes only display the values.
        box->setReadOnly(true);
        box->setMaximumWidth(48);
        m_Sliders[id] = s;
        m_Boxes[info->box] = box;
        // Any value change, by hand or by code, reaches OnSlider unless signals are blocked.
        connect(s, &QSlider::valueChanged, this, [this, id](int position) { OnSlider(id, position); });
        return std::make_pair(s, box);
    };
    auto colourGroup = [&](const QString& title, int r, int g, int b) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        const std::pair<const char*, int> rows[3] = {{"R", r}, {"G", g}, {"B", b}};
        int row = 0;
        for (const auto& [label, id] : rows) {
            auto [s, box] = slider(group, id);
            grid->addWidget(new QLabel(QString::fromLatin1(label), group), row, 0);
            grid->addWidget(s, row, 1);
            grid->addWidget(box, row, 2);
            ++row;
        }
        return group;
    };
    using D = CSetMaterialDlg;
    auto* layout = new QGridLayout;
    layout->addWidget(colourGroup(QStringLiteral("Diffuse"), D::IDC_DIFFUSE_R, D::IDC_DIFFUSE_G, D::IDC_DIFFUSE_B), 0, 0);
    layout->addWidget(colourGroup(QStringLiteral("Ambient"), D::IDC_AMBIENT_R, D::IDC_AMBIENT_G, D::IDC_AMBIENT_B), 0, 1);
    layout->addWidget(colourGroup(QStringLiteral("Specular"), D::IDC_SPECULAR_R, D::IDC_SPECULAR_G, D::IDC_SPECULAR_B), 1, 0);
    layout->addWidget(colourGroup(QStringLiteral("Emissive"), D::IDC_EMISSIVE_R, D::IDC_EMISSIVE_G, D::IDC_EMISSIVE_B), 1, 1);
    auto* single = new QGridLayout;
    auto [shininess, shininessBox] = slider(this, D::IDC_SHININESS);
    single->addWidget(new QLabel(QStringLiteral("Shininess"), this), 0, 0);
    single->addWidget(shininess, 0, 1);
    single->addWidget(shininessBox, 0, 2);
    auto [alpha, alphaBox] = slider(this, D::IDC_ALPHA);
    single->addWidget(new QLabel(QStringLiteral("Transparency"), this), 1, 0);
    single->addWidget(alpha, 1, 1);
    single->addWidget(alphaBox, 1, 2);
    layout->addLayout(single, 2, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(layout);
    outer->addWidget(buttons);
    // Runs last, once every slider and box exists, because Refresh looks each one up by ID.
    Refresh();
}

CSetMaterialWindow::~CSetMaterialWindow() = default;

QSlider* CSetMaterialWindow::Slider(int id) const
{
    auto found = m_Sliders.find(id);
    return found == m_Sliders.end() ? nullptr : found->second;
}

QLineEdit* CSetMaterialWindow::Box(int id) const
{
    auto found = m_Boxes.find(id);
    return found == m_Boxes.end() ? nullptr : found->second;
}

void CSetMaterialWindow::Refresh()
{
    for (const CSetMaterialDlg::SliderInfo& info : CSetMaterialDlg::Sliders()) {
        QSlider* s = Slider(info.slider);
        // Without the blocker, setValue would send valueChanged into OnSlider and write the shown
        // value back into the dialog.
        QSignalBlocker block(s);
        s->setValue(m_Data.GetSliderPos(info.slider));
        Box(info.box)->setText(QString::fromStdString(m_Data.GetBoxText(info.box)));
    }
}

void CSetMaterialWindow::OnSlider(int id, int position)
{
    // The dialog takes the position first, and the box then shows the dialog's own text for it,
    // not the bare position.
    m_Data.OnHScroll(id, position);
    const CSetMaterialDlg::SliderInfo* info = CSetMaterialDlg::FindSlider(id);
    Box(info->box)->setText(QString::fromStdString(m_Data.GetBoxText(info->box)));
}

void CQtMaterialPresenter::Show(CSetMaterialDlg& dialog, void* parentWnd)
{
    // A parent handed in by the caller wins over the one given at construction. Either way, the
    // window hangs off that widget's top-level window.
    QWidget* parent = parentWnd ? static_cast<QWidget*>(parentWnd) : m_pParent;
    auto* window = new CSetMaterialWindow(dialog, parent ? parent->window() : nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    m_Windows[&dialog] = window;
    CSetMaterialDlg* data = &dialog;
    // Runs on OK, Cancel or the close box. The entry goes first, so a Close reached during Destroy
    // finds nothing to delete. The dialog is then destroyed, and close lets WA_DeleteOnClose
    // delete the window.
    QObject::connect(window, &QDialog::finished, window, [this, data, window] {
        m_Windows.erase(data);
        CSetMaterialDlg::Destroy(data);
        window->close();
    });
    window->show();
}

void CQtMaterialPresenter::Close(CSetMaterialDlg& dialog)
{
    auto found = m_Windows.find(&dialog);
    if (found == m_Windows.end())
        return;
    CSetMaterialWindow* window = found->second;
    m_Windows.erase(found);
    // The window goes at once: its dialog is deleted right after.
    window->disconnect();
    delete window;
}

CSetMaterialWindow* CQtMaterialPresenter::Window(const CSetMaterialDlg& dialog) const
{
    auto found = m_Windows.find(&dialog);
    return found == m_Windows.end() ? nullptr : found->second;
}
