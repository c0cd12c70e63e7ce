/*
 * Builds the About box and the program icon that it shows. The icon is painted at run time into a
 * 32-pixel pixmap, and the main frame uses it as its window icon too. The dialog sets a label with
 * the program name and version beside the icon, plus a default OK button wired to accept().
 */
#include "gui/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

QIcon GemsurfIcon()
{
    QPixmap pixmap(32, 32);
    // A new QPixmap's contents are undefined, so the fill keeps the corners outside the gem
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A faceted gem: a triangle fan in two shades.
    const QPointF top(16, 3), left(3, 13), right(29, 13), bottom(16, 29);
    painter.setPen(QPen(QColor(20, 40, 110), 1.5));
    painter.setBrush(QColor(90, 150, 230));
    painter.drawPolygon(QPolygonF({top, right, bottom, left}));
    painter.setBrush(QColor(160, 200, 250));
    // The lighter upper-left facet is drawn over the dark diamond; its inner corner (16,13) lies
    // on the left–right line drawn next.
    painter.drawPolygon(QPolygonF({top, QPointF(16, 13), left}));
    painter.drawLine(left, right);
    painter.drawLine(QPointF(16, 13), bottom);
    return QIcon(pixmap);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于 Gemsurf"));
    auto* icon = new QLabel(this);
    icon->setPixmap(GemsurfIcon().pixmap(32, 32));
    auto* text = new QLabel(QStringLiteral("Gemsurf 1.0 版"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    // Stretch factor 1 gives the text all spare width, so the button stays at the right edge.
    row->addWidget(text, 1);
    row->addWidget(ok, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
}
