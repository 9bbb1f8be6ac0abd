/*
 * Turns the current element of a memo window into an e-mail and hands it to MailRoute::Send. Run
 * cuts the format off the command key and picks the sender for text, calculation or code memos by
 * the element's type. The senders check the export right before they make anything, then either
 * put the text into the message body or write a file to the temp folder and attach it. An empty
 * optional means that a step failed or was declined, and then no mail goes out.
 */
#include "MemoMailSending.h"

#include "MemoLinkMaking.h"

#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalTempFolder.h>
#include <core/Langtexte.h>
#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/CalcWorkbookFile.h>
#include <features/exchange/ExportQuestions.h>
#include <features/templates/MailRoute.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SheetWriters.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/Trap.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <QBuffer>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QTextDocument>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoMailSending {

namespace {

namespace G = platform::grid;
using platform::TextControl;

// The rest of the key is the format: "SendMemoAsMailPDF" gives "PDF".
const QString KeyPrefix = u"SendMemoAsMail"_s;
constexpr int Exclamation = 48;

// For text and code memos these two formats become the message body without a file; a calculation
// memo attaches a web page instead.
bool isMessageText(const QString &format)
{
    return format == u"MSG" || format == u"TXT";
}

// The attachment's path in the temp folder; nothing when there is no temp folder.
std::optional<QString> attachmentPath(const QString &name, const QString &format)
{
    if (!Global::EnsureTempFolder())
        return std::nullopt;
    // Folder and name are joined without a separator, so TempFolder has to end in one. The format
    // becomes the lower-case suffix, "PDF" giving ".pdf".
    return Global::TempFolder + MailRoute::AttachmentName(name) + u'.' + format.toLower();
}

// Tells the user about a failure itself, so callers just stop on false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (Global::WriteWholeFile(path, bytes, error))
        return true;
    Global::ShowMsg(u"The attachment could not be written:\r"_s + path + u"\r\r"_s + error
                            + u"\r\rNo mail was prepared."_s,
                    Exclamation,
                    u"E-mail not possible."_s);
    return false;
}

// The note is added unless the setting is 0; a setting never stored reads as 1. Otherwise the body
// stays empty.
QString infoNote()
{
    return Global::ReadSetting(u"MemoMailInfText"_s, 1).toInt() != 0
                   ? Langtexte::GetLangText(u"Dateianhang_liegt_im_QXFormat_vor"_s)
                   : QString();
}

// The memo document of the current element as the attachment, with the note as the body.
std::optional<MailRoute::Mail> memoDocumentMail(frmMemo &memo, const QString &title)
{
    const std::optional<QString> path = attachmentPath(title, u"QXO"_s);
    if (!path || !memo.ExportMemoDocument(*path))
        return std::nullopt;
    return MailRoute::Mail{title, infoNote(), *path};
}

// The link is built before its file is written, and a failure in either step yields no mail.
std::optional<MailRoute::Mail> memoLinkMail(frmMemo &memo, const QString &title)
{
    const std::optional<MemoLinkMaking::MadeLink> made = MemoLinkMaking::Build(memo, true, true);
    if (!made)
        return std::nullopt;
    const std::optional<QString> path = MemoLinkMaking::WriteLinkFile(*made);
    if (!path)
        return std::nullopt;
    return MailRoute::Mail{title, {}, *path};
}

// Lets the callers pass on the result of a maker unchecked: an empty one gives false and never
// reaches the mail route.
bool send(const std::optional<MailRoute::Mail> &mail)
{
    return mail && MailRoute::Send(*mail);
}

// TX is the control that gets written; it is either the window's own editor or a separate
// assembled document. Title goes into the mail, name into the attachment's file name.
std::optional<MailRoute::Mail> textDocumentMail(frmMemo &memo,
                                                const QString &format,
                                                TextControl &TX,
                                                const QString &title,
                                                const QString &name)
{
    // PDF is the fallback here, so the caller must let through only DOC, RTF and PDF.
    const int textFormat = format == u"DOC"   ? TextControl::FormatDoc
                           : format == u"RTF" ? TextControl::FormatRtf
                                              : TextControl::FormatPdf;
    // The passwords of one PDF live in the controls only until the mail is made.
    const ExportQuestions::PasswordsOfOneExport editorPasswords(*memo.rtfText);
    const ExportQuestions::PasswordsOfOneExport documentPasswords(TX);
    // The question about protection is always put to the window's editor. When TX is another
    // control, the answer has to be copied over before the file is written, or the PDF would be
    // made without it.
    if (textFormat == TextControl::FormatPdf) {
        if (!ExportQuestions::AskForProtection(*memo.rtfText,
                                               u"Would you like to send a secure PDF?"_s))
            return std::nullopt;
        if (&TX != memo.rtfText)
            TX.setPdfSecurity(memo.rtfText->pdfSecurity());
    }
    const std::optional<QString> path = attachmentPath(name, format);
    if (!path || !Global::WriteTextDocument(TX, *path, textFormat))
        return std::nullopt;
    return MailRoute::Mail{title, {}, *path};
}

// A code text as a PDF of its own, made afresh in a fixed-pitch face.
QByteArray codePdf(const QString &code)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The writer needs an open device to print to. The bytes stay in memory, so the caller can
    // write them with the same error message as other attachments.
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QTextDocument document;
    document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    document.setPlainText(code);
    document.print(&writer);
    return bytes;
}

bool mayExport(const frmMemo &memo)
{
    // The export right holds whatever state the menus show.
    return memo.aktNode.isValid() && memo.rExp;
}

} // namespace

// NameFromTitle affects just the DOC, RTF and PDF attachments; the mail itself carries the
// element's title in either case.
bool SendMemoAsMail(frmMemo &memo,
                    const QString &format,
                    platform::TextControl &TX,
                    bool NameFromTitle)
{
    if (!mayExport(memo))
        return false;
    const QString title = memo.aktNode.Text;
    const QString name = NameFromTitle ? title : u"Document"_s;
    // Stays empty for a format that matches no branch, "XLS" for example, and send then returns
    // false.
    std::optional<MailRoute::Mail> mail;
    if (isMessageText(format))
        mail = MailRoute::Mail{title, TX.text(), {}};
    else if (format == u"QXO")
        mail = memoDocumentMail(memo, title);
    else if (format == u"QXL")
        mail = memoLinkMail(memo, title);
    else if (format == u"DOC" || format == u"RTF" || format == u"PDF")
        mail = textDocumentMail(memo, format, TX, title, name);
    return send(mail);
}

// A window whose calculation editor was never made has no grid to send and gives false. QXO and
// QXL do not use the grid's content here and leave early through the shared makers.
bool SendGridMemoAsMail(frmMemo &memo, const QString &format)
{
    CalcMemoEditor *calc = memo.calcIfMade();
    if (!mayExport(memo) || !calc || !calc->sprGrid)
        return false;
    const G::SpreadGrid &grid = *calc->sprGrid;
    const QString title = memo.aktNode.Text;
    if (format == u"QXO")
        return send(memoDocumentMail(memo, title));
    if (format == u"QXL")
        return send(memoLinkMail(memo, title));
    QByteArray bytes;
    if (isMessageText(format)) {
        // A plain message text cannot hold the table: it goes as the web page of the grid, with
        // the grid's lines when the user asked for them ("Show Grid when Sending Calculation
        // Memo E-mail").
        const G::Sheet &sheet = grid.sheet();
        // The range runs from column 1, row 1 to the last column and row with data: 5 columns and
        // 12 rows give 1, 1, 5, 12. The lower bound of 1 keeps an empty sheet a valid range of one
        // cell instead of one that ends before it starts.
        const G::CellRange whole{1,
                                 1,
                                 std::max(1, sheet.dataColumnCount()),
                                 std::max(1, sheet.dataRowCount())};
        const bool gridLines = Global::ReadSetting(u"XLSMailGrid"_s, 0).toInt() != 0;
        bytes = G::HtmlTable(sheet, whole, gridLines ? G::CellLines::Grey : G::CellLines::None);
    } else if (format == u"XLS") {
        QString error;
        bytes = CalcWorkbookFile::Xls(grid.workbook(), error);
        // Success is told by the empty error text, not by the bytes.
        if (!error.isEmpty()) {
            Global::ShowMsg(u"The workbook could not be made:\r"_s + error,
                            Exclamation,
                            u"E-mail not possible."_s);
            return false;
        }
    } else {
        return false;
    }
    const std::optional<QString> path = attachmentPath(title, format);
    if (!path || !writeFile(*path, bytes))
        return false;
    return MailRoute::Send({title, {}, *path});
}

// Takes MSG, TXT, QXO, QXL and PDF; other formats give false without a message.
bool SendCodeMemoAsMail(frmMemo &memo, const QString &format)
{
    if (!mayExport(memo) || !memo.synText)
        return false;
    const QString title = memo.aktNode.Text;
    if (isMessageText(format))
        return MailRoute::Send({title, memo.synText->text(), {}});
    if (format == u"QXO")
        return send(memoDocumentMail(memo, title));
    if (format == u"QXL")
        return send(memoLinkMail(memo, title));
    if (format != u"PDF")
        return false;
    const std::optional<QString> path = attachmentPath(title, format);
    if (!path || !writeFile(*path, codePdf(memo.synText->text())))
        return false;
    return MailRoute::Send({title, {}, *path});
}

// Goes through the same export check as the window's own memo; the false makes the attachment's
// name "Document".
bool SendAssembledDocument(frmMemo &memo, const QString &format, platform::TextControl &document)
{
    return SendMemoAsMail(memo, format, document, false);
}

// A null window, an element that is not valid or a key with another prefix is ignored. The
// senders' results are dropped, as a command has nobody to return them to.
void Run(frmMemo *memo, const QString &key)
{
    if (!memo || !memo->aktNode.isValid() || !key.startsWith(KeyPrefix))
        return;
    const QString format = key.mid(KeyPrefix.size());
    switch (memo->aktNode.Picture) {
    case MemoContent::TextMemo:
        SendMemoAsMail(*memo, format, *memo->rtfText, true);
        return;
    case MemoContent::CalcMemo:
        SendGridMemoAsMail(*memo, format);
        return;
    case MemoContent::CodeMemo:
        SendCodeMemoAsMail(*memo, format);
        return;
    default:
        break;
    }
    // Reached by folders and other elements without an editor case above. A QXL link points to the
    // element itself, so it is sent directly; for the other formats the folder window gets the
    // whole key, not just the format.
    platform::IgnoreErrors([&] {
        if (format == u"QXL")
            SendMemoAsMail(*memo, format, *memo->rtfText, true);
        else if (FolderMailWindow)
            FolderMailWindow(*memo, key);
        else
            Global::ReportUnsetHook(u"Sending the memos of a folder"_s);
    });
}

} // namespace qx::MemoMailSending
