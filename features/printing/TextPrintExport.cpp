/*
 * Run is the entry: it compares the command's key with the print, word-processor and mail keys and
 * looks up the rest in a static table of export kinds. The way a command then takes depends on the
 * picture number of the session's current node: a text memo is handled through the host's editor,
 * a folder is handed to frmPrintExpSel. The table holds format, extension and filter together, so
 * the export code needs no branch for most kinds. The result is End::Common except when the
 * protection question before a PDF export returns false.
 */
#include "TextPrintExport.h"

#include "frmPrintPrev.h"

#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <core/GlobalTempFolder.h>
#include <core/IMainWindow.h>
#include <editors/text/TextMemoHost.h>
#include <features/exchange/ExportQuestions.h>
#include <features/exchange/frmPrintExpSel.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoDocumentHooks.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QFile>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace qx::TextPrintExport {

namespace {

using End = TextCommandEnd;
using platform::TextControl;

// The two picture limits share the value 10 but are used differently: TextMemoPicture is tested
// for equality, MemoPictures as the lower bound of all memos. A node with picture 12 is therefore
// a memo, but not a text memo.
enum : int {
    ExclamationOk = 48,
    TextMemoPicture = 10,
    MemoPictures = 10,
    White = 0xFFFFFF,
};
// Marks the kind that exportDocument passes to MemoDocumentHooks instead of the editor's export.
constexpr int MemoDocument = 20;

// Each part gets its own closing NUL, the last one too: a description and "*.rtf" become
// description, NUL, "*.rtf", NUL. Parts must come in pairs of description and pattern.
QString filterOf(std::initializer_list<QString> parts)
{
    QString filter;
    for (const QString &part : parts)
        filter += part + QChar(0);
    return filter;
}

// Built once, at the first call, and kept until the program ends, which is why FindExportKind can
// hand out pointers into it.
const std::array<ExportKind, 7> &exportKinds()
{
    static const std::array<ExportKind, 7> kinds{{
            {u"ExportWord"_s,
             TextControl::FormatDoc,
             u".doc"_s,
             filterOf({u"Word 97-2003 Document (*.doc)"_s, u"*.doc"_s,
                       u"Word Document (*.docx)"_s, u"*.docx"_s,
                       u"Word 97-2003 Template (*.dot)"_s, u"*.dot"_s,
                       u"Word Template (*.dotx)"_s, u"*.dotx"_s})},
            {u"ExportRTF"_s,
             TextControl::FormatRtf,
             u".rtf"_s,
             filterOf({u"Rich Text Format (*.rtf)"_s, u"*.rtf"_s})},
            {u"ExportPDF"_s,
             TextControl::FormatPdf,
             u".pdf"_s,
             filterOf({u"Acrobat Reader Format (*.pdf)"_s, u"*.pdf"_s})},
            {u"ExportWeb"_s,
             TextControl::FormatHtml,
             u".htm"_s,
             filterOf({u"HTML Documents (*.htm)"_s, u"*.htm"_s})},
            {u"ExportTxt"_s,
             TextControl::FormatText,
             u".txt"_s,
             filterOf({u"Plain Text (*.txt)"_s, u"*.txt"_s})},
            {u"ExportMemo"_s,
             MemoDocument,
             u".qxo"_s,
             filterOf({u"Quillbox Format (*.qxo)"_s, u"*.qxo"_s})},
            {u"DevExport"_s,
             TextControl::FormatOwn,
             u".txw"_s,
             filterOf({u"txdev (*.txw)"_s, u"*.txw"_s})},
    }};
    return kinds;
}

int storageFormat()
{
    return MemoContent::TextStorageFormat(Global::StorageFormat);
}

bool isWordFormat(int format)
{
    return format == TextControl::FormatDoc || format == TextControl::FormatDocx;
}

// Said before the save dialog, so that nobody names a file that cannot be written.
bool officeMissing()
{
    if (Global::OfficeInstalled())
        return false;
    Global::ShowMsg(u"The Word formats are written by LibreOffice, which is not installed on "
                    u"this computer."_s,
                    ExclamationOk,
                    u"LibreOffice not found"_s);
    return true;
}

// A folder, or an element the commands do not handle as a single memo: its memos go to the
// folder content window.
void openFolderWindow(TextMemoHost &host,
                      bool print,
                      const QString &exportFile,
                      int format,
                      const QString &filter)
{
    // exportFile is not always a file name: exportDocument passes an extension such as ".pdf",
    // toWord a full temporary path, and Run the key of a mail command.
    MemoSession &session = host.session();
    frmPrintExpSel window({&session, session.aktNode.Key, session.aktNode.Text,
                           session.aktNode.Picture},
                          QApplication::activeWindow());
    window.Init(print, exportFile, format, filter);
}

void printOrPreview(TextMemoHost &host, bool print)
{
    MemoSession &session = host.session();
    if (session.aktNode.Picture != TextMemoPicture) {
        openFolderWindow(host, print, {}, 0, {});
        return;
    }
    TextControl &editor = host.rtfText();
    // Printing works on a copy of the document in the storage format, so the editor itself is not
    // handed to the preview. The selection goes along separately as start and length.
    const QByteArray bytes = editor.saveToMemory(storageFormat(), false);
    // A locked document's tint is no part of the paper.
    const int background = session.DokLockMode == 0 ? editor.backColor() : White;
    frmPrintPrev::TXPrintOrPreview(bytes, print, background, editor.selStart(), editor.selLength());
}

End exportDocument(TextMemoHost &host, const ExportKind &kind)
{
    MemoSession &session = host.session();
    // The export right holds whatever state the menus show.
    if (!session.rExp)
        return End::Common;
    TextControl &editor = host.rtfText();
    // This test is wider than the one in printOrPreview: here every memo is exported singly, and
    // just nodes below 10 go to the folder window.
    const bool isMemo = session.aktNode.Picture >= MemoPictures;
    if (isWordFormat(kind.Format) && officeMissing())
        return End::Common;
    if (!isMemo) {
        openFolderWindow(host, false, kind.Extension, kind.Format, kind.Filter);
        return End::Common;
    }
    // This has to be a named object: a temporary would be destroyed at the end of the statement,
    // before the protection question and the export it is meant to span.
    const ExportQuestions::PasswordsOfOneExport passwords(editor);
    // Asked before the file dialog, so a false answer ends the export before a file name is
    // chosen. This is the one path that returns End::Direct.
    if (kind.Format == TextControl::FormatPdf && session.aktNode.Picture == TextMemoPicture
        && !ExportQuestions::AskForProtection(editor))
        return End::Direct;
    const QString path = FileHandling::ShowFileDialog(false,
                                                      u"<LastExpPfad>"_s,
                                                      session.aktNode.Text,
                                                      u"Memo Export"_s,
                                                      kind.Filter,
                                                      1,
                                                      false);
    // A cancelled dialog gives an empty path. The limit of 5 also drops anything too short for a
    // name with a three-letter extension, as in "a.doc".
    if (path.size() < 5)
        return End::Common;
    // Handled before the editor's export, which is not given this format. If the hook is not set,
    // nothing is written.
    if (kind.Format == MemoDocument) {
        // Memo documents are written by the archive, through the memo window.
        if (MemoDocumentHooks::ExportCurrentMemo)
            MemoDocumentHooks::ExportCurrentMemo(path);
        return End::Common;
    }
    // The path has the last word on the format: with the ".doc" export chosen and "report.docx"
    // typed, the newer Word format is written.
    Global::ExportTextDocument(editor, path, FormatForPath(kind.Format, path), false);
    return End::Common;
}

void toWord(TextMemoHost &host)
{
    MemoSession &session = host.session();
    if (officeMissing())
        return;
    const bool folder = session.aktNode.Picture != TextMemoPicture;
    // Errors in here are dropped, and the returns leave just the lambda, so a missing temporary
    // folder or file name ends the command without a message.
    platform::IgnoreErrors([&] {
        // A name nobody can guess, in the user's private folder, which goes at shutdown: the
        // word processor opens it as a template, for a new document.
        if (!Global::EnsureTempFolder())
            return;
        const QString file = Global::UniqueTempFileName(u".dot"_s);
        if (file.isEmpty())
            return;
        if (folder)
            openFolderWindow(host, false, file, 0, {});
        else
            Global::ExportTextDocument(host.rtfText(), file, TextControl::FormatDoc, true);
    });
}

} // namespace

// The key must match exactly, including case. An unknown key gives nullptr, which Run treats as
// nothing to do.
const ExportKind *FindExportKind(const QString &key)
{
    for (const ExportKind &kind : exportKinds())
        if (kind.Key == key)
            return &kind;
    return nullptr;
}

int FormatForPath(int format, const QString &path)
{
    return ExportQuestions::FormatForPath(format, path);
}

TextCommandEnd Run(TextMemoHost &host, platform::CommandTool &Command)
{
    const QString &key = Command.key();
    if (key == u"Printing" || key == u"PrintPreview") {
        printOrPreview(host, key == u"Printing");
        return End::Common;
    }
    if (key == u"WordDirekt") {
        toWord(host);
        return End::Common;
    }
    // The router brings only a folder's mail keys here; a memo goes to the mail senders.
    if (key.startsWith(u"SendMemoAsMail"_s) && host.session().aktNode.Picture < MemoPictures) {
        // Sending is an export: the right holds whatever state the menus show.
        if (host.session().rExp)
            openFolderWindow(host, false, key, 0, {});
        return End::Common;
    }
    // Tried last, after the keys with their own handling. A key found nowhere also ends as
    // End::Common.
    if (const ExportKind *kind = FindExportKind(key))
        return exportDocument(host, *kind);
    return End::Common;
}

QString WordCommandCaption(const QString &caption, bool officeInstalled)
{
    return officeInstalled ? caption : caption + u" (LibreOffice not installed)"_s;
}

} // namespace qx::TextPrintExport
