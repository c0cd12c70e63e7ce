#pragma once
// The About box "关于 Gemsurf": the program icon, "Gemsurf 1.0 版" and "确定".

#include <QDialog>

class CAboutDlg : public QDialog {
public:
    static constexpr int IDD = 100;

    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The program's icon (artwork of our own).
class QIcon;
QIcon GemsurfIcon();
