/*
 * Draws each toolbar button's picture with QPainter on a 24 by 24 grid and pairs it with a tooltip
 * and a status-bar prompt. Buttons maps a command ID to its painter function and its two texts.
 * ToolbarIcon renders the function into pixmaps at scales 1 and 2, and ToolbarText converts the
 * texts from UTF-8. The painters share four colours, a round-capped pen, an arrow-head helper and,
 * for the selection modes, one triangle.
 */
#include "gui/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <map>

#include "gui/Resource.h"

using namespace res;

namespace {

// Outline, paper, accent and mesh colours shared by the drawings.
const QColor kInk(40, 48, 72);
const QColor kPaper(250, 250, 246);
const QColor kAccent(40, 110, 200);
const QColor kMesh(90, 150, 90);

using Painter = std::function<void(QPainter&)>;

// Round caps and joins keep short strokes and sharp corners soft at this size.
QPen Pen(const QColor& colour, double width = 1.5)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An arrow head at tip, pointing along (dx, dy).
void ArrowHead(QPainter& p, QPointF tip, QPointF direction, double size = 4.5)
{
    // direction is normalised, so only its angle counts. size sets the head's length, and each
    // base corner sits 0.6 of size to the side. For tip (12, 2), direction (0, -1) and size 4.5,
    // the base corners are (14.7, 6.5) and (9.3, 6.5).
    const double length = std::hypot(direction.x(), direction.y());
    const QPointF d = direction / length;
    const QPointF n(-d.y(), d.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - d * size + n * size * 0.6);
    head.lineTo(tip - d * size - n * size * 0.6);
    head.closeSubpath();
    // Filled in the pen's colour, so the caller sets the pen before asking for a head.
    p.fillPath(head, p.pen().color());
}

void Page(QPainter& p)
{
    QPainterPath page;
    page.moveTo(5, 2.5);
    page.lineTo(14.5, 2.5);
    page.lineTo(19.5, 7.5);
    page.lineTo(19.5, 21.5);
    page.lineTo(5, 21.5);
    page.closeSubpath();
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(page);
    // With the page's cut corner from (14.5, 2.5) to (19.5, 7.5), this polyline draws the
    // turned-down flap.
    p.drawPolyline(QPolygonF({QPointF(14.5, 2.5), QPointF(14.5, 7.5), QPointF(19.5, 7.5)}));
}

void Folder(QPainter& p)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(236, 196, 92));
    QPainterPath back;
    back.moveTo(2.5, 6);
    back.lineTo(9, 6);
    back.lineTo(11, 8);
    back.lineTo(20, 8);
    back.lineTo(20, 19.5);
    back.lineTo(2.5, 19.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(248, 220, 128));
    // The lighter front flap, leaning right, drawn over the back.
    p.drawPolygon(QPolygonF({QPointF(2.5, 19.5), QPointF(6, 11), QPointF(22.5, 11), QPointF(20, 19.5)}));
}

void Disk(QPainter& p)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(70, 100, 170));
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 3.5, 10, 6.5));
    p.setBrush(QColor(210, 215, 225));
    p.drawRect(QRectF(6.5, 13, 11, 7.5));
    p.fillRect(QRectF(13.5, 4.5, 2, 4), kInk);
}

// A circle of arrows around a dot: the camera goes round the centre.
void Orbit(QPainter& p)
{
    p.setPen(Pen(kAccent, 1.8));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arc starts
    // at 60 degrees and runs 270, leaving a gap on the right. The head at (19.8, 7.5) lies in that
    // gap on the radius-9 circle about (12, 12) and points clockwise.
    p.drawArc(QRectF(3, 3, 18, 18), 60 * 16, 270 * 16);
    ArrowHead(p, QPointF(19.8, 7.5), QPointF(0.7, 1), 5);
    p.setPen(Pen(kInk, 1.1));
    p.setBrush(QColor(230, 110, 90));
    p.drawRect(QRectF(9, 9, 6, 6));
}

void Pan(QPainter& p)
{
    p.setPen(Pen(kAccent, 1.8));
    p.drawLine(QPointF(12, 4), QPointF(12, 20));
    p.drawLine(QPointF(4, 12), QPointF(20, 12));
    // Each head sits 2 units past its line's end and points outward.
    ArrowHead(p, QPointF(12, 2), QPointF(0, -1));
    ArrowHead(p, QPointF(12, 22), QPointF(0, 1));
    ArrowHead(p, QPointF(2, 12), QPointF(-1, 0));
    ArrowHead(p, QPointF(22, 12), QPointF(1, 0));
}

// An eye: the camera stays and looks around.
void Eye(QPainter& p)
{
    QPainterPath eye;
    eye.moveTo(2, 12);
    // Two quadratic curves between (2, 12) and (22, 12) bulge up and down to make the eye's
    // outline.
    eye.quadTo(12, 2, 22, 12);
    eye.quadTo(12, 22, 2, 12);
    p.setPen(Pen(kInk, 1.4));
    p.setBrush(kPaper);
    p.drawPath(eye);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(12, 12), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(12, 12), 1.8, 1.8);
}

void Magnifier(QPainter& p)
{
    p.setPen(Pen(kInk, 2.6));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(Pen(kInk, 1.6));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(Pen(kAccent, 1.6));
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    p.drawLine(QPointF(10, 7), QPointF(10, 13));
}

// A triangle cut into four: one Loop step.
void Subdivide(QPainter& p)
{
    const QPointF a(12, 3), b(21.5, 20.5), c(2.5, 20.5);
    p.setPen(Pen(kInk, 1.4));
    p.setBrush(QColor(200, 228, 196));
    p.drawPolygon(QPolygonF({a, b, c}));
    p.setPen(Pen(kMesh, 1.2));
    p.setBrush(Qt::NoBrush);
    // Joining the three edge midpoints cuts the triangle into four.
    p.drawPolygon(QPolygonF({(a + b) / 2, (b + c) / 2, (c + a) / 2}));
}

void Axes(QPainter& p)
{
    const QPointF o(8, 16);
    const struct {
        QColor colour;
        QPointF tip;
    } axes[] = {{QColor(210, 40, 40), QPointF(21, 16)},
                {QColor(40, 160, 40), QPointF(8, 3)},
                {QColor(40, 70, 220), QPointF(2.5, 21.5)}};
    for (const auto& axis : axes) {
        p.setPen(Pen(axis.colour, 1.8));
        p.drawLine(o, axis.tip);
        // Each head points from the origin (8, 16) out through its tip.
        ArrowHead(p, axis.tip, axis.tip - o, 4);
    }
}

void Grid(QPainter& p)
{
    p.setPen(Pen(QColor(90, 90, 90), 1.0));
    // t takes the values 3.5, 7.75, 12, 16.25 and 20.5; the next, 24.75, is past 21. That gives
    // five lines each way.
    for (double t = 3.5; t <= 21; t += 4.25) {
        p.drawLine(QPointF(3.5, t), QPointF(20.5, t));
        p.drawLine(QPointF(t, 3.5), QPointF(t, 20.5));
    }
}

// A bulb: the lights.
void Bulb(QPainter& p)
{
    p.setPen(Pen(kInk, 1.3));
    p.setBrush(QColor(255, 222, 90));
    QPainterPath bulb;
    bulb.moveTo(9, 16);
    // Two cubics carry the glass from (9, 16) over the top to (15, 16), and the two rectangles
    // below form the base.
    bulb.cubicTo(4, 12, 5, 2.5, 12, 2.5);
    bulb.cubicTo(19, 2.5, 20, 12, 15, 16);
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.setBrush(QColor(160, 160, 170));
    p.drawRect(QRectF(9, 16, 6, 3));
    p.drawRect(QRectF(10, 19, 4, 2.5));
}

// A coarse triangle and the finer one the step makes, joined by an arrow.
void RefineStep(QPainter& p)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(200, 228, 196));
    p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(9.5, 11), QPointF(0.5, 11)}));
    const QPointF a(16, 10), b(23, 22), c(9, 22);
    p.drawPolygon(QPolygonF({a, b, c}));
    p.setPen(Pen(kMesh, 1.0));
    // The small triangle is the coarse one and the large one carries one step's midpoint triangle.
    // The arrow points right, from the coarse triangle toward the fine one.
    p.drawPolygon(QPolygonF({(a + b) / 2, (b + c) / 2, (c + a) / 2}));
    p.setPen(Pen(kAccent, 1.6));
    p.drawLine(QPointF(11, 5), QPointF(18, 5));
    ArrowHead(p, QPointF(21, 5), QPointF(1, 0), 4);
}

// An arrow turning back: the step is taken back.
void Restore(QPainter& p)
{
    p.setPen(Pen(kAccent, 2.0));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(7, 9);
    path.lineTo(15, 9);
    path.cubicTo(22, 9, 22, 20, 15, 20);
    path.lineTo(8, 20);
    p.drawPath(path);
    // The head at (3, 9) points left, back past where the path starts at (7, 9).
    ArrowHead(p, QPointF(3, 9), QPointF(-1, 0), 5.5);
}

// Two arrows chasing each other round: the step's data is brought up to date.
void Update(QPainter& p)
{
    p.setPen(Pen(kMesh, 2.0));
    p.setBrush(Qt::NoBrush);
    // Arcs run from 20 to 160 degrees and from 200 to 340. Each head sits just past an arc's end,
    // at about 165 and 345 degrees on the radius-8 circle about (12, 12).
    p.drawArc(QRectF(4, 4, 16, 16), 20 * 16, 140 * 16);
    p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, 140 * 16);
    ArrowHead(p, QPointF(4.3, 10), QPointF(-0.3, 1), 4.5);
    ArrowHead(p, QPointF(19.7, 14), QPointF(0.3, -1), 4.5);
}

// A splat (a quad seen at a slant) with a plus.
void Splat(QPainter& p)
{
    p.setPen(Pen(kInk, 1.3));
    p.setBrush(QColor(250, 200, 150));
    p.drawPolygon(QPolygonF({QPointF(2.5, 11), QPointF(12, 6), QPointF(17, 14), QPointF(7, 20)}));
    p.setPen(Pen(kAccent, 2.0));
    p.drawLine(QPointF(19, 2.5), QPointF(19, 10.5));
    p.drawLine(QPointF(15, 6.5), QPointF(23, 6.5));
}

void About(QPainter& p)
{
    p.setPen(Pen(kAccent, 1.5));
    p.setBrush(QColor(225, 236, 250));
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.setPen(Pen(kAccent, 2.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(8.8, 9);
    hook.cubicTo(8.8, 4.8, 15.2, 4.8, 15.2, 9);
    hook.cubicTo(15.2, 11.5, 12, 11.5, 12, 14.2);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(12, 17.6), 1.4, 1.4);
}

// The selection modes: a triangle with the element picked out.
const QPointF kTa(12, 3.5), kTb(21, 20), kTc(3, 20);

// Shared by the four selection icons so that all of them use one triangle. The top corner kTa is
// the picked vertex, and kTb to kTc is the picked edge.
void Triangle(QPainter& p, const QBrush& fill)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({kTa, kTb, kTc}));
}

void SelectVertex(QPainter& p)
{
    Triangle(p, Qt::NoBrush);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 60, 40));
    p.drawEllipse(kTa, 3.2, 3.2);
}

void SelectEdge(QPainter& p)
{
    Triangle(p, Qt::NoBrush);
    p.setPen(Pen(QColor(220, 60, 40), 3.0));
    p.drawLine(kTb, kTc);
}

void SelectFace(QPainter& p) { Triangle(p, QColor(220, 60, 40)); }

// A cube: the whole solid.
void SelectSolid(QPainter& p)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(230, 110, 90));
    p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(15, 8), QPointF(15, 21), QPointF(3, 21)}));
    p.setBrush(QColor(245, 150, 130));
    // Front, top and right side in three shades of one colour.
    p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(9, 3), QPointF(21, 3), QPointF(15, 8)}));
    p.setBrush(QColor(190, 80, 65));
    p.drawPolygon(QPolygonF({QPointF(15, 8), QPointF(21, 3), QPointF(21, 16), QPointF(15, 21)}));
}

void Pointer(QPainter& p)
{
    QPainterPath arrow;
    arrow.moveTo(6, 2.5);
    arrow.lineTo(6, 19);
    arrow.lineTo(10, 15.2);
    arrow.lineTo(13, 21.5);
    arrow.lineTo(15.6, 20.3);
    arrow.lineTo(12.6, 14);
    arrow.lineTo(18, 14);
    arrow.closeSubpath();
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

struct Button {
    Painter paint;
    const char* tooltip;
    const char* prompt;
};

const std::map<int, Button>& Buttons()
{
    // Built once, on the first call, and shared by both lookups.
    static const std::map<int, Button> buttons = {
        {ID_FILE_NEW, {Page, "新建", "建立新文档"}},
        {ID_FILE_OPEN, {Folder, "打开", "打开现有文档"}},
        {ID_FILE_SAVE, {Disk, "保存", "保存当前文档"}},
        {ID_ORBIT_TOOL, {Orbit, "旋转", "拖动鼠标，绕中心旋转视图"}},
        {ID_MOVEVIEW_TOOL, {Pan, "平移", "拖动鼠标，平移视图"}},
        {ID_AROUND_TOOL, {Eye, "环视", "拖动鼠标，在原地环视"}},
        {ID_ZOOM_TOOL, {Magnifier, "缩放", "上下拖动鼠标，拉近或拉远视图"}},
        {ID_LOOP_SUBDIVISION, {Subdivide, "Loop 细分", "Loop 细分"}},
        {ID_SHOW_AXES, {Axes, "坐标轴", "显示或隐藏坐标轴"}},
        {ID_SHOW_GRID, {Grid, "网格", "显示或隐藏网格"}},
        {ID_SET_LIGHTING, {Bulb, "设置光照", "打开设置光照属性对话框"}},
        {ID_TWOSTEP_REFINE, {RefineStep, "两步对应：细化一步", "两步对应算法：细化一步，新顶点移到对应的点云点上"}},
        {ID_TWOSTEP_RESTORE, {Restore, "两步对应：恢复", "两步对应算法：把上次更新移动的顶点放回原处"}},
        {ID_TWOSTEP_UPDATE, {Update, "两步对应：更新", "两步对应算法：把顶点再次移到对应的点云点上"}},
        {ID_ADD_SPLAT_IN_SCENE, {Splat, "add splat in the scene", "add splat in the scene"}},
        {ID_APP_ABOUT, {About, "关于", "显示程序信息和版本号"}},
        {ID_SELECT_VERTEX, {SelectVertex, "选择顶点", "选择模式：顶点"}},
        {ID_SELECT_EDGE, {SelectEdge, "选择边", "选择模式：边"}},
        {ID_SELECT_FACE, {SelectFace, "选择面片", "选择模式：面片"}},
        {ID_SELECT_SOLID, {SelectSolid, "选择实体", "选择模式：实体"}},
        {ID_SELECT_TOOL, {Pointer, "选择工具", "点选模型元素"}},
    };
    return buttons;
}

}  // namespace

QIcon ToolbarIcon(int id)
{
    auto found = Buttons().find(id);
    if (found == Buttons().end())
        return QIcon();
    QIcon icon;
    // Drawn for each scale the screens may ask, so a large one stays sharp.
    for (int scale : {1, 2}) {
        // At scale 2 the pixmap has 48 by 48 pixels. A device pixel ratio of 2 keeps the painter
        // in the 24-unit coordinates the drawings use.
        QPixmap pixmap(24 * scale, 24 * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's contents are undefined until filled; transparent lets the toolbar show
        // through.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        found->second.paint(painter);
        // The painter must be done with the pixmap before the icon takes it.
        painter.end();
        // The icon holds both sizes and picks the one that suits the screen's scale.
        icon.addPixmap(pixmap);
    }
    return icon;
}

ToolbarButtonText ToolbarText(int id)
{
    auto found = Buttons().find(id);
    if (found == Buttons().end())
        return {};
    return {QString::fromUtf8(found->second.tooltip), QString::fromUtf8(found->second.prompt)};
}
