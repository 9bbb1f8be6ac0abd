// The background colours of memo tree nodes: the colours the menu "NodeColor" offers, their
// swatches, and what choosing one does to the current element.
#pragma once

#include <QIcon>
#include <QString>

#include <span>

namespace qx::platform {
class CommandTool;
class TreeView;
} // namespace qx::platform

namespace qx {

struct MemoSession;
struct MemoTreeHooks;

namespace NodeColours {

// Colour values are 0x00BBGGRR. White is "no colour": it is stored as NULL.
inline constexpr int NoColour = 0xFFFFFF;

struct Swatch
{
    const char16_t *key;     // "TreC2" .. "TreC20"
    const char16_t *caption; // with its access key
    int colour;
};
// The named colours of the menu, in its order.
std::span<const Swatch> Swatches();

// The menu picture of a colour: a frame with a square of the colour inside.
QIcon SwatchPicture(int colour);

// The colour command on the current element: "TreCMore" asks the colour dialog (suffix
// "TreC"; cancelled, nothing changes), any other "TreC" key takes the colour stored as the
// tool's parameter (the main window's tool of that key when tool is null). The node shows the
// colour at once; the element's Clr column gets it, white as NULL. Raises DatabaseError.
void Apply(MemoSession &session,
           platform::TreeView &tree,
           const MemoTreeHooks &hooks,
           const QString &key,
           platform::CommandTool *tool);

} // namespace NodeColours
} // namespace qx
