/*
 * Turns a text control's document into the bytes of an export format, writes them as one whole
 * file, then opens the result or asks what to open. ExportTextDocument calls WriteTextDocument,
 * which gets its bytes from TextDocumentBytes and passes them to WriteWholeFile. One error string
 * runs through both steps and supplies the text of the failure box. The two Word formats take a
 * detour through RTF and the office converter; the others come straight from the control.
 */
#include "GlobalExport.h"

#include "FileHandling.h"
#include "FileHandlingDialogs.h"
#include "Global.h"
#include "GlobalMessages.h"
#include "GlobalSettings.h"
#include "GlobalTempFolder.h"
#include "MSubclass.h"
#include "clsTaskMsgBox.h"

#include <platform/office/OfficeConverter.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

using platform::TextControl;

enum : int { ExclamationOk = 48 };
// These values are both the button ids given to the dialog and the results the switch compares, so
// they must stay distinct.
enum : quint8 { GoBack = 10, OpenFolder = 20, OpenFile = 30 };

} // namespace

// error must be empty on entry: nothing here clears it, and a leftover text would discard good
// bytes at the end. Callers should test error and not the bytes, since empty bytes alone do not
// prove a failure.
QByteArray TextDocumentBytes(TextControl &editor, int format, QString &error)
{
    QByteArray bytes;
    const bool saved = platform::Attempt([&] {
        if (format != TextControl::FormatDoc && format != TextControl::FormatDocx) {
            bytes = editor.saveToMemory(format);
            return;
        }
        // The Word formats are LibreOffice's reading of our RTF.
        const QByteArray rtf = editor.saveToMemory(TextControl::FormatRtf);
        // The converter works in this folder, so it has to exist before the converter is built. A
        // failure here is put into error instead of being raised, so Attempt still counts as
        // successful.
        if (!EnsureTempFolder()) {
            error = u"There is no private folder for the conversion."_s;
            return;
        }
        const platform::office::Converter converter(OfficeProgram(), TempFolder);
        const platform::office::ConversionResult converted = converter.convert(
                format == TextControl::FormatDoc ? platform::office::RtfToDoc(rtf)
                                                 : platform::office::RtfToDocx(rtf));
        if (converted.Ok)
            bytes = converted.Output;
        else
            error = converted.Error;
    });
    if (!saved)
        error = platform::Err().Description;
    return error.isEmpty() ? bytes : QByteArray();
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString &error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
    // writing or committing fails, or fewer bytes than asked are written, the object is destroyed
    // without a commit and the old file stays.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    error = file.errorString();
    return false;
}

QString OfficeProgram()
{
    return platform::office::FindProgram(ReadSetting(u"LibreOfficePath"_s, QString()).toString());
}

bool OfficeInstalled()
{
    return !OfficeProgram().isEmpty();
}

bool ExportTextDocument(TextControl &editor, const QString &path, int format, bool ToWord)
{
    if (!WriteTextDocument(editor, path, format))
        return false;
    // The file for the word processor is a temporary one: the desktop's answer comes later,
    // and a desktop that cannot open it is said then.
    if (ToWord)
        FileHandling::ShellRunTemporaryFile(path);
    else if (ReadSetting(u"AskAfterExport"_s, 0).toInt() != 0)
        OfferToOpenExport(path);
    return true;
}

bool WriteTextDocument(TextControl &editor, const QString &path, int format)
{
    MSubclass::Hourglass(true);
    QString error;
    const QByteArray bytes = TextDocumentBytes(editor, format, error);
    const bool written = error.isEmpty() && WriteWholeFile(path, bytes, error);
    // The hourglass goes off before the failure box opens, so the user does not answer it under a
    // wait pointer.
    MSubclass::Hourglass(false);
    if (!written) {
        ShowMsg(u"The memo could not be exported."_s,
                ExclamationOk,
                u"Memo Export"_s,
                {},
                0,
                0,
                u"File: "_s + path.toHtmlEscaped() + u"<br>"_s
                        + error.toHtmlEscaped().replace(u'\n', u"<br>"_s));
        return false;
    }
    return true;
}

void OfferToOpenExport(const QString &path)
{
    // Without a dialog object the question is skipped; the export is already complete by then, so
    // nothing is lost. Any answer but the two opening buttons ends in the default branch and opens
    // nothing.
    clsTaskMsgBox *dialog = TaskMsgBox;
    if (!dialog)
        return;
    dialog->MainInstructionText = u"Would you like to open the folder or the exported file now?"_s;
    dialog->AddButtonText(OpenFolder, u"Yes, open the Destination Folder"_s, {}, false);
    dialog->AddButtonText(OpenFile, u"Yes, open the Exported File"_s, {}, false);
    dialog->AddButtonText(GoBack, u"No, go back to Quillbox."_s, {}, true);
    switch (dialog->Show()) {
    case OpenFolder:
        FileHandling::OpenFolder(FileHandling::PathFromPathAndFileName(path));
        break;
    case OpenFile:
        FileHandling::ShellRunFile(path);
        break;
    default:
        break;
    }
}

} // namespace qx::Global
