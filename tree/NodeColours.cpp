/*
 * Turns a colour choice into a node's background and a stored value. Apply finds the node of
 * session.aktNode, takes a number from the colour dialog or the tool's parameter, paints the node
 * and writes the result to the element's row. Swatches and SwatchPicture supply the fixed colours
 * and an icon for each value. Nothing is kept between calls.
 */
#include "NodeColours.h"

#include "ElementTable.h"
#include "MemoTreeNodes.h"

#include <core/GlobalWindows.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/treeview/TreeView.h>

#include <QPainter>
#include <QPixmap>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace qx::NodeColours {

namespace {

// keep-in-sync: node-colour-menu (the captions and values belong together by their place)
constexpr std::array<Swatch, 19> NamedColours{{
        {u"TreC2", u"&Blue", 0xFCE5D1},
        {u"TreC3", u"&Yellow", 0x83FCFA},
        {u"TreC4", u"&Green", 0xC7E2D9},
        {u"TreC5", u"&Red", 0xD6D4FF},
        {u"TreC6", u"&Purple", 0xFFC9E0},
        {u"TreC7", u"&Cyan", 0xDBE8BB},
        {u"TreC8", u"&Orange", 0xB4DFF5},
        {u"TreC9", u"&Magenta", 0xE8D3F5},
        {u"TreC10", u"Blue &Fog", 0xE2D3BE},
        {u"TreC11", u"P&urple Fog", 0xCDBAC5},
        {u"TreC12", u"&Tan", 0xC2E3F1},
        {u"TreC13", u"&Lemon", 0xA9FBF9},
        {u"TreC14", u"&Apple", 0xBFF1CF},
        {u"TreC15", u"T&eal", 0xDFD794},
        {u"TreC16", u"Re&d Chalk", 0xACACD6},
        {u"TreC17", u"Sil&ver", 0xD3C8C8},
        {u"TreC18", u"Bright Red", 0x0000FF},
        {u"TreC19", u"Bright Yellow", 0x00FFFF},
        {u"TreC20", u"Bright Green", 0x00FF00},
}};

constexpr int SwatchSize = 16;

// Red sits in the low byte, the reverse of QRgb: 0xFCE5D1 gives red 0xD1, green 0xE5 and blue
// 0xFC, a light blue.
QColor fromColourValue(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

std::span<const Swatch> Swatches()
{
    return NamedColours;
}

QIcon SwatchPicture(int colour)
{
    QPixmap picture(SwatchSize, SwatchSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::white);
    // With a pen one pixel wide this outlines pixels 1 to 14, so a transparent pixel stays free on
    // every side of the 16.
    painter.drawRect(1, 1, 13, 13);
    // The square from pixel (3, 3) to pixel (12, 12).
    painter.fillRect(3, 3, 10, 10, fromColourValue(colour));
    return QIcon(picture);
}

void Apply(MemoSession &session,
           platform::TreeView &tree,
           const MemoTreeHooks &hooks,
           const QString &key,
           platform::CommandTool *tool)
{
    const platform::TreeNode node = MemoTreeNodes::treeNodeOf(tree, session.aktNode);
    if (!node)
        return;
    int colour = -1;
    if (key == u"TreCMore"_s) {
        colour = Global::ShowColorDialog(tree.window(), u"TreC"_s, -1);
        if (colour == -1)
            return;
    } else {
        if (!tool)
            tool = MemoTreeNodes::mainTool(hooks, key);
        // Without a tool, or with a parameter that is no number, isColour stays false and the node
        // is left untouched.
        bool isColour = false;
        colour = tool ? tool->Parameter().toInt(&isColour) : -1;
        if (!isColour || colour < 0 || colour > NoColour)
            return;
    }
    node.setBackColor(colour);
    // The colour is read back from the node, so the row gets what the node reports. White or a
    // negative value becomes an empty QVariant.
    const int shown = node.backColor();
    ElementTable(*session.DB, session.MemoTable)
            .setClr(node.dataKey(), shown == NoColour || shown < 0 ? QVariant() : QVariant(shown));
}

} // namespace qx::NodeColours
