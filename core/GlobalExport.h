// Writing a text memo's document to a file in an export format, handing it to the word
// processor, and the question what to open after an export.
#pragma once

#include <QByteArray>
#include <QString>

namespace qx::platform {
class TextControl;
}

namespace qx::Global {

// The LibreOffice program that writes the Word formats: the setting "LibreOfficePath", else the
// one on the PATH; "" when none is installed.
QString OfficeProgram();
bool OfficeInstalled();

// Writes the editor's document with its page settings to path in the text editor's format
// (1 text, 4 HTML, 5 RTF, 7 own, 9 Word 97-2003, 12 PDF, 13 Word 2007). The file is replaced
// only by a complete document. ToWord then opens it with the desktop's program for it; without,
// the setting "AskAfterExport" offers to open the folder or the file. A failure is shown to
// the user and gives false.
bool ExportTextDocument(platform::TextControl &editor,
                        const QString &path,
                        int format,
                        bool ToWord);

// The editor's document in one of those formats; "" with the reason in error. Shows nothing.
QByteArray TextDocumentBytes(platform::TextControl &editor, int format, QString &error);

// The writing part of ExportTextDocument: the file, or the failure shown and false.
bool WriteTextDocument(platform::TextControl &editor, const QString &path, int format);

// The whole file or none: a failed write leaves what was there before, and says why in error.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString &error);

// Asks whether to open the destination folder or the exported file, and opens it.
void OfferToOpenExport(const QString &path);

} // namespace qx::Global
