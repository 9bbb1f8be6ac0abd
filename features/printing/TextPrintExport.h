// The text command handler's printing, preview, export and word-processor commands: a text
// memo is printed or previewed from its stored bytes and exported by the editor in the format
// of the command; a folder's memos go to the folder-content window.
#pragma once

#include <editors/text/TextMemoHooks.h>

#include <QString>

namespace qx::TextPrintExport {

// The export kinds in the order the handler tests them: the editor's format code (20: the
// program's own memo document), the extension and the save dialog's filter, NUL-separated.
struct ExportKind
{
    QString Key;
    int Format = 0;
    QString Extension;
    QString Filter;
};
const ExportKind *FindExportKind(const QString &key);

// The format a chosen path forces: a name ending in ".docx" or ".dotx", whatever the case, is a
// Word 2007 document whichever export was chosen.
int FormatForPath(int format, const QString &path);

// "Printing", "PrintPreview", the seven export keys, "WordDirekt" and, on a folder, the mail
// keys.
TextCommandEnd Run(TextMemoHost &host, platform::CommandTool &Command);

// The captions of the commands that write the Word formats, with a note when LibreOffice is
// not installed.
QString WordCommandCaption(const QString &caption, bool officeInstalled);

} // namespace qx::TextPrintExport
