// Input fields of forms in a text memo as the text command handler makes and removes them
// (frmMDI.InsertDBField, frmMDI.DeleteSelectedField), and the question whether content should
// replace the open memo or go in at the caret (frmMDI.MemoReplaceOrInsert).
#pragma once

#include "TextMemoHooks.h"

#include <QSize>
#include <QString>

namespace qx::platform {
class CommandTool;
}

namespace qx::InputFieldCommands {

// "FieldInsertShort", "FieldInsertLong", "FieldInsertMemo" and "FieldDel".
TextCommandEnd Run(TextMemoHost &host, platform::CommandTool &Command);

// A new input field of the key's kind at the caret, tagged "Feld" and its object id.
void InsertDBField(TextMemoHost &host, const QString &key);
// The marked field after the user agreed; answering No unmarks it.
void DeleteSelectedField(TextMemoHost &host);

// Twips of a field of the key's kind; empty for another key.
QSize FieldSize(const QString &key);

// The background of the marked field.
inline constexpr int MarkedFieldColor = 0xC0FFFF;

// 6 replace the memo, 7 insert at the caret, 2 cancel; 6 at once for an empty memo, 0 when
// asking failed.
qint16 MemoReplaceOrInsert(TextMemoHost &host, const QString &sWas);

} // namespace qx::InputFieldCommands
