// The commands that bring an outside document into the current memo database: "ImportDoc",
// "NeuMemoAusDok", "NeuAusDragDrop" (a new memo after the current element) and "ImportMNU"
// (into the open text memo at the caret).
#pragma once

#include <QString>

namespace qx::platform {
class CommandTool;
}

namespace qx {

class frmMemo;

namespace DocumentImportCommands {

// How a file comes in, by its extension: the text control's format numbers 1 (plain text),
// 4 (HTML), 5 (RTF), 9 (Word), 13 (Word 2007), or one of the kinds this routine handles.
enum ImportMode : int {
    PlainText = 1,
    Html = 4,
    Rtf = 5,
    Word = 9,
    Word2007 = 13,
    MemoDocument = 20,
    Workbook = 33,
    Pdf = 100,
};
ImportMode ImportModeOf(const QString &path);

// The open-file dialog's filter of a command key, with or without the PDF entries.
QString FilterFor(const QString &key, bool withPdf);

void Run(frmMemo *memo, platform::CommandTool &Command);

} // namespace DocumentImportCommands
} // namespace qx
