// What a drop on a memo window does with each dropped file and the effect it reports: the kinds
// that the text editor embeds, the kinds that the memo tree turns into memos, and the effects
// by the Shift, Ctrl and Alt keys.
#pragma once

#include <QString>

#include <optional>

namespace qx::DropKinds {

// Drop effects reported to the dragging program.
enum Effect : int { EffectNone = 0, EffectCopy = 1, EffectMove = 2, EffectLink = 4 };

// A file whose contents the text editor can embed: the kind's name as the question shows it
// (with its leading blank) and the text control's load format (1 text, 4 HTML, 5 RTF, 9 Word,
// 13 Word 2007); a PDF loads as text after its conversion.
struct EmbeddableKind
{
    QString KindName;
    int LoadFormat = 1;
    bool Pdf = false;
};

// The embeddable kind of a file dropped on a text memo, by its extension in any case; none for
// every other file, which is kept with the memo. A PDF counts only while its converter exists.
std::optional<EmbeddableKind> EditorKind(const QString &path, bool pdfConverterPresent);

// What the memo tree does with a dropped file.
enum class TreeKind { Refused, OpenDatabase, MemoDocument, NewMemo };

// By the last four characters of the name: a memo database or a memo document only as the
// first file of the drop; a PDF only while pdfTaken (the drag-over asks for the converter,
// the drop does not).
TreeKind TreeKindOf(const QString &path, bool first, bool pdfTaken);

// The effect of a drop on an editor by the key state (1 Shift, 2 Ctrl, 4 Alt): copy with Ctrl,
// link with Ctrl+Shift, move with no key or Shift alone; other states keep effect.
int EditorDropEffect(int shift, int effect);
// The same while dragging, where no key or Shift alone gives copy when the source offers only
// copy (offered 1).
int EditorDragOverEffect(int shift, int offered);
// Dropped files stay where they are: link when that was chosen, copy otherwise, never move.
int FileDropEffect(int effect);

} // namespace qx::DropKinds
