#pragma once
// The toolbar buttons' artwork, drawn with painter paths at the buttons' 24 x
// 24 size, and their tooltips and status-bar prompts.

#include <QIcon>
#include <QString>

struct ToolbarButtonText {
    QString tooltip;
    QString prompt;
};

// The icon of the button with this command ID; a null icon for an ID that
// has no button.
QIcon ToolbarIcon(int id);

// Tooltip and prompt of the button with this command ID; empty for an ID
// that has no button.
ToolbarButtonText ToolbarText(int id);
