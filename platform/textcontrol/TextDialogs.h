// The text control's own dialogs: tab stops, bullets and numbering, paragraph, font, find and
// replace, table attributes, styles and object attributes. Each works on the control's
// selection (or its table, object or styles) and changes the document as one undo step when
// the user confirms it; the modal ones run through ModalWait ("textdialog"), so tests answer
// them. The result is true when the user confirmed.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QDialog;
QT_END_NAMESPACE

namespace qx::platform {

class TextControl;

namespace TextDialogs {

bool TabStops(TextControl &control);
bool Lists(TextControl &control);
bool Paragraph(TextControl &control);
bool Font(TextControl &control);
// What the find does when no match is left before the end: start over at the other end, or
// end there and report it as the control's error SearchCompleted.
enum class SearchEnd { StartOver, Report };
// Modeless: stays open beside the text; the dialog is returned and deletes itself on close.
QDialog *FindReplace(TextControl &control, SearchEnd end = SearchEnd::StartOver);
// False without a table at the caret.
bool TableAttributes(TextControl &control);
bool Styles(TextControl &control);
// The selected picture's scale or the focused text frame's place and border; false when
// neither is selected.
bool ObjectAttributes(TextControl &control);

} // namespace TextDialogs
} // namespace qx::platform
