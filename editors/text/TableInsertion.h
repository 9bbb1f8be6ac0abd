// Tables built off the screen and put into the memo's editor whole: the editor repaints
// once, one undo step takes the whole table out again, and a table that fails while it is
// built never reaches the memo.
#pragma once

#include <QByteArray>

#include <memory>

namespace qx::platform {
class TextControl;
}

namespace qx::TableInsertion {

// An editor off the screen and without undo steps, laid out for target's page, typing in the
// font of target's caret.
std::unique_ptr<platform::TextControl> ScratchEditor(const platform::TextControl &target);

// Puts a document saved in the own format at target's caret in place of its selection, as one
// undo step, the caret behind it. The id of the first table it brought, 0 for none or when the
// memo could not be stored with it (the target said why, nothing changed). Throws ComError,
// having changed nothing, for a target that is not editable or bytes it cannot read.
int InsertAtCaret(platform::TextControl &target, const QByteArray &document);

} // namespace qx::TableInsertion
