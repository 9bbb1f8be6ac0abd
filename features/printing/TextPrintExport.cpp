#include "TextPrintExport.h"

#include "frmPrintPrev.h"

#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <core/GlobalTempFolder.h>
#include <core/IMainWindow.h>
#include <editors/text/TextMemoHost.h>
#include <features/exchange/frmPDFOptions.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoDocumentHooks.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

#include <QFile>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace qx::TextPrintExport {

namespace {

using End = TextCommandEnd;
using platform::TextControl;

enum : int {
    ExclamationOk = 48,
    YesNoCancelQuestionSecondDefault = 291,
    AnswerYes = 6,
    AnswerNo = 7,
    TextMemoPicture = 10,
    MemoPictures = 10,
    White = 0xFFFFFF,
};
constexpr int MemoDocument = 20;

QString filterOf(std::initializer_list<QString> parts)
{
    QString filter;
    for (const QString &part : parts)
        filter += part + QChar(0);
    return filter;
}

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

const QString ProtectionDetails =
        u"Per password, you may restrict access to an Adobe document in order to block certain "
        u"functions (e.g. Print or Edit).<br><br>The PDF document can have two different "
        u"passwords: one password to open, and one password for the printing and handling "
        u"restriction.<br><br><b>Important:</b>If you have forgotten a password, there is no "
        u"possibility to reset the exported PDF document. For more information about Acrobat "
        u"Reader, please visit the website of the manufacturer"_s;
const QString PdfReaderMakerAddress = u"https://www.adobe.com"_s;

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

QPixmap mainWindowPicture(const QString &key)
{
    IMainWindow *main = Global::MainWindowInterface();
    return main ? main->img32x32(key) : QPixmap();
}

// The passwords of one export live in the editor only until the export is over.
class PasswordsOfOneExport final
{
public:
    explicit PasswordsOfOneExport(TextControl &editor)
        : m_editor(editor)
    {}
    ~PasswordsOfOneExport()
    {
        platform::IgnoreErrors([&] {
            TextControl::PdfSecurity security = m_editor.pdfSecurity();
            security.forgetPasswords();
            m_editor.setPdfSecurity(security);
        });
    }
    PasswordsOfOneExport(const PasswordsOfOneExport &) = delete;
    PasswordsOfOneExport &operator=(const PasswordsOfOneExport &) = delete;

private:
    TextControl &m_editor;
};

bool askForProtection(TextControl &editor)
{
    return AskForPdfProtection(editor, u"Would you like to create a secure PDF?"_s);
}

void folderNotAvailable()
{
    Global::NotAvailableYet(u"Printing and exporting the memos of a folder"_s);
}

void printOrPreview(TextMemoHost &host, bool print)
{
    MemoSession &session = host.session();
    if (session.aktNode.Picture != TextMemoPicture) {
        platform::IgnoreErrors(folderNotAvailable);
        return;
    }
    TextControl &editor = host.rtfText();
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
    const bool isMemo = session.aktNode.Picture >= MemoPictures;
    if (isMemo && isWordFormat(kind.Format) && officeMissing())
        return End::Common;
    const PasswordsOfOneExport passwords(editor);
    if (kind.Format == TextControl::FormatPdf && session.aktNode.Picture == TextMemoPicture
        && !askForProtection(editor))
        return End::Direct;
    if (!isMemo) {
        platform::IgnoreErrors(folderNotAvailable);
        return End::Common;
    }
    const QString path = FileHandling::ShowFileDialog(false,
                                                      u"<LastExpPfad>"_s,
                                                      session.aktNode.Text,
                                                      u"Memo Export"_s,
                                                      kind.Filter,
                                                      1,
                                                      false);
    if (path.size() < 5)
        return End::Common;
    if (kind.Format == MemoDocument) {
        // Memo documents are written by the archive, through the memo window.
        if (MemoDocumentHooks::ExportCurrentMemo)
            MemoDocumentHooks::ExportCurrentMemo(path);
        return End::Common;
    }
    Global::ExportTextDocument(editor, path, FormatForPath(kind.Format, path), false);
    return End::Common;
}

void toWord(TextMemoHost &host)
{
    MemoSession &session = host.session();
    if (session.aktNode.Picture != TextMemoPicture) {
        platform::IgnoreErrors(folderNotAvailable);
        return;
    }
    if (officeMissing())
        return;
    platform::IgnoreErrors([&] {
        // A name nobody can guess, in the user's private folder, which goes at shutdown: the
        // word processor opens it as a template, for a new document.
        if (!Global::EnsureTempFolder())
            return;
        const QString file = Global::UniqueTempFileName(u".dot"_s);
        if (file.isEmpty())
            return;
        Global::ExportTextDocument(host.rtfText(), file, TextControl::FormatDoc, true);
    });
}

} // namespace

const ExportKind *FindExportKind(const QString &key)
{
    for (const ExportKind &kind : exportKinds())
        if (kind.Key == key)
            return &kind;
    return nullptr;
}

int FormatForPath(int format, const QString &path)
{
    const QString ending = path.right(5).toLower();
    return ending == u".docx" || ending == u".dotx" ? int(TextControl::FormatDocx) : format;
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
    if (const ExportKind *kind = FindExportKind(key))
        return exportDocument(host, *kind);
    return End::Common;
}

QString WordCommandCaption(const QString &caption, bool officeInstalled)
{
    return officeInstalled ? caption : caption + u" (LibreOffice not installed)"_s;
}

bool AskForPdfProtection(TextControl &editor, const QString &title)
{
    const int answer = Global::ShowMsg(
            u"Would you like to protect the PDF document with an access protection?"_s,
            YesNoCancelQuestionSecondDefault,
            title,
            {},
            0,
            0,
            ProtectionDetails + u" ("_s + PdfReaderMakerAddress + u")."_s,
            false,
            mainWindowPicture(u"PDFSec"_s));
    if (answer == AnswerYes)
        return frmPDFOptions::Init(editor);
    if (answer != AnswerNo)
        return false;
    editor.setPdfSecurity({});
    return true;
}

} // namespace qx::TextPrintExport
