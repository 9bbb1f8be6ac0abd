// The format painter in text memos: picking up the format of the selection's first character
// (the main window's "FormatUE") and applying it to the next selection.
#pragma once

#include <core/FormatPainterData.h>

namespace qx::platform {
class TextControl;
}

namespace qx {

class TextMemoHost;

namespace TextFormatPainter {

// The parameter of the painter's tool that keeps it on after applying.
inline constexpr char16_t Always[] = u"ALWAYS";

// The format of the first character of the selection (or of the caret).
FormatPainterCell PickUp(platform::TextControl &editor);
// Applies the record's font, size, attributes and colours to the whole selection as one undo
// step.
void Apply(platform::TextControl &editor, const FormatPainterCell &cell);

// frmMDI.FormatPainterPick for a text memo: switches the painter on or off and, when it comes
// on, picks up the format into Global.FormatPainterData.
void Pick(TextMemoHost &host);

} // namespace TextFormatPainter
} // namespace qx
