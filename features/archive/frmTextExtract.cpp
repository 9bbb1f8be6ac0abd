/*
 * Turns an archived document into plain, lower-case text and stores it in the raw-text table of
 * the memo database. Init runs the whole chain: ExtractText has ReadRawText pick a reader by file
 * extension, CleanText evens out the result, and StoreText writes it under the archive ID. The
 * readers report failure through a non-empty errorText, which ends the run with a message and
 * stores nothing. The small status window is repainted by hand between the steps, because the work
 * blocks the event loop.
 */
#include "frmTextExtract.h"

#include <core/DOSOutputs.h>
#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalTempFolder.h>
#include <database/DatabaseMessages.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/grid/WorkbookReader.h>
#include <platform/office/OfficeConverter.h>
#include <platform/runtime/OutsideFile.h>

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;

namespace {

// The error the text control raised for a file it could not load in the format asked.
constexpr int InvalidFormatError = 321;

// Documents are read whole: a larger one is no text document of any use to the search.
constexpr qint64 MaxDocumentBytes = qint64(256) * 1024 * 1024;

const QString IndexationFailed = u": Indexation failed."_s;

} // namespace

// Builds and centres the window but does not call show(); the methods below only change its status
// line and hide it.
frmTextExtract::frmTextExtract(MemoSession &session, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_session(session)
{
    setObjectName(u"frmTextExtract"_s);
    createControls();
    adjustSize();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
}

void frmTextExtract::createControls()
{
    auto *fraInf = new QGroupBox(u"Please wait, the document is being indexed..."_s, this);
    fraInf->setObjectName(u"fraInf"_s);
    lblInf = new QLabel(u"Status:"_s, fraInf);
    lblInf->setObjectName(u"lblInf"_s);
    lblStat = new QLabel(fraInf);
    lblStat->setObjectName(u"lblStat"_s);
    lblStat->setTextFormat(Qt::PlainText);
    lblStat->setText(u"Initialization..."_s);
    auto *frameLayout = new QVBoxLayout(fraInf);
    frameLayout->addWidget(lblInf);
    frameLayout->addWidget(lblStat);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fraInf);
    setFixedWidth(360);
}

void frmTextExtract::setStatus(const QString &text)
{
    lblStat->setText(text);
    // Nothing else paints while the extraction runs.
    lblStat->repaint();
}

bool frmTextExtract::IsIndexable(const QString &extension)
{
    // Lower case and without a leading dot, so ".pdf" is not found. ReadRawText has to know the
    // same extensions: one added only here would be read there as a PDF.
    static const QStringList indexable{u"xls"_s,
                                       u"doc"_s,
                                       u"docx"_s,
                                       u"dot"_s,
                                       u"dotx"_s,
                                       u"rtf"_s,
                                       u"htm"_s,
                                       u"html"_s,
                                       u"htx"_s,
                                       u"txt"_s,
                                       u"pdf"_s};
    const QString e = extension.toLower();
    if (!indexable.contains(e))
        return false;
    // PDF counts only while its extractor can be run, either found by name on the search path or
    // given as the path of an executable file. This is looked up anew on each call.
    return e != u"pdf" || !QStandardPaths::findExecutable(DOSOutputs::PdfExtractor()).isEmpty()
           || QFileInfo(DOSOutputs::PdfExtractor()).isExecutable();
}

frmTextExtract::RawText frmTextExtract::officeText(const QString &path, const QString &extension)
{
    RawText raw;
    // The converter gets the bytes read here, not the path, and runs only if the read succeeded
    // and the temp folder is there. Otherwise a default result takes the place of its answer.
    const platform::OutsideRead read = platform::ReadOutsideFile(path, MaxDocumentBytes);
    const platform::office::ConversionResult converted
            = read.ok() && Global::EnsureTempFolder()
                      ? platform::office::Converter(Global::OfficeProgram(), Global::TempFolder)
                                .convert(platform::office::DocumentToText(read.Bytes, extension))
                      : platform::office::ConversionResult{};
    if (!converted.Ok) {
        raw.errorText = u"This document is no valid "_s + extension + u"-File."_s;
        // Gives the title "321: Indexation failed."; errors without a title of their own get a
        // general one in ExtractText.
        raw.errorTitle = QString::number(InvalidFormatError) + IndexationFailed;
        return raw;
    }
    QString text = QString::fromUtf8(converted.Output);
    // A byte-order mark is no blank to trimmed(), so one left in front would make an empty
    // document look as if it had text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    raw.text = text;
    // Blanks alone count as no text. The conversion itself worked, so the message differs from the
    // one for an invalid file.
    if (raw.text.trimmed().isEmpty()) {
        raw.text.clear();
        raw.errorText = u"This document does not contain any text information."_s;
    }
    return raw;
}

frmTextExtract::RawText frmTextExtract::workbookText(const QString &path)
{
    RawText raw;
    if (!Global::EnsureTempFolder()) {
        raw.errorText
                = u"This file is not a valid Microsoft Excel workbook or it is in the access by user."_s;
        return raw;
    }
    // A reader of its own: the cells the user copied in the main window stay as they are.
    const platform::grid::WorkbookReader reader(Global::OfficeProgram(), Global::TempFolder);
    // No value means the workbook could not be read, while an empty list is a readable workbook
    // without rows and causes no error.
    const std::optional<QList<QStringList>> rows = reader.read(path);
    if (!rows) {
        raw.errorText
                = u"This file is not a valid Microsoft Excel workbook or it is in the access by user."_s;
        return raw;
    }
    QString text;
    for (const QStringList &row : *rows) {
        for (const QString &cell : row) {
            // Each filled cell puts a bar in front of itself, and one more closes the text. Rows
            // of A, empty, B and then C give "|A|B|C|": empty cells vanish and the end of a row
            // leaves no mark. A workbook without filled cells gives a single bar.
            if (!cell.isEmpty())
                text += u'|' + cell;
        }
    }
    raw.text = text + u'|';
    return raw;
}

frmTextExtract::RawText frmTextExtract::plainText(const QString &path, const QString &emptyError)
{
    RawText raw;
    const platform::OutsideRead read = platform::ReadOutsideFile(path, MaxDocumentBytes);
    if (!read.ok()) {
        // A FIFO, a device or a file past the bound is named; a missing one is just no text.
        raw.errorText = QFileInfo::exists(path) ? read.Error : emptyError;
        return raw;
    }
    platform::OutsideText decoded = platform::DecodeOutsideText(read.Bytes);
    // The text is taken over even when decoding reports an error, but ExtractText looks at
    // errorText first and then drops the text.
    raw.text = std::move(decoded.Text);
    if (!decoded.ok())
        raw.errorText = decoded.Error;
    else if (raw.text.isEmpty())
        raw.errorText = emptyError;
    return raw;
}

frmTextExtract::RawText frmTextExtract::pdfText(const QString &path)
{
    const QString noText
            = u"This document is not a valid PDF file or contains protected or no text information."_s;
    // A copy, because KonvertierePDF works on the variable itself. After success it has to name
    // the extracted text file and no longer the document, since that file is read and then deleted
    // below.
    QString converted = path;
    DOSOutputs dos;
    if (!dos.KonvertierePDF(converted)) {
        RawText raw;
        // The most specific reason wins: a refusal by the converter, then a cancelled run, then
        // the general sentence.
        raw.errorText = !dos.refusal().isEmpty() ? dos.refusal()
                        : dos.lastEnd() == DOSOutputs::RunEnd::Cancelled
                                ? u"The text extraction was cancelled."_s
                                : noText;
        return raw;
    }
    RawText raw = plainText(converted, noText);
    // The text of an archived document does not stay in the temp folder.
    QFile::remove(converted);
    // Runs whether or not plainText found usable text, as the outcome is already held in raw.
    return raw;
}

frmTextExtract::RawText frmTextExtract::ReadRawText(const QString &path, const QString &extension)
{
    // A FIFO or a device is named, whatever its name says it holds; no reader or converter
    // gets it.
    if (QFileInfo::exists(path)) {
        if (QString why = platform::NotARegularFile(path); !why.isEmpty()) {
            RawText raw;
            raw.errorText = std::move(why);
            return raw;
        }
    }
    const QString e = extension.toLower();
    // From here on the extension alone decides; the content is not examined to find the type. The
    // lower-case form is used throughout, also in the error text of officeText.
    if (e == u"doc" || e == u"dot" || e == u"docx" || e == u"dotx") {
        setStatus(u"Analyze Word Document..."_s);
        return officeText(path, e);
    }
    if (e == u"rtf") {
        setStatus(u"Analyze Rich Text Document..."_s);
        return officeText(path, e);
    }
    if (e == u"htm" || e == u"html" || e == u"htx") {
        setStatus(u"Analyze Website..."_s);
        return officeText(path, e);
    }
    if (e == u"xls") {
        setStatus(u"Analyze Excel File..."_s);
        return workbookText(path);
    }
    if (e == u"txt") {
        setStatus(u"Analyze Text File..."_s);
        return plainText(path,
                         u"This document is not a valid text file or text does not contain any "
                         "information."_s);
    }
    // Whatever matched no branch above is treated as a PDF, so callers should ask IsIndexable
    // first.
    setStatus(u"Analyze Acrobat Document..."_s);
    return pdfText(path);
}

// An empty status function is allowed and just leaves the progress unreported.
QString frmTextExtract::CleanText(const QString &raw,
                                  const std::function<void(const QString &)> &status)
{
    if (status)
        status(u"Examination of stop words..."_s);
    QString text = raw.toLower();
    // Replaced by a blank and not removed, so that "end.Next" becomes two words and not one. The
    // bars from a workbook are not among these characters and stay.
    for (const QChar c : {u'.', u',', u';', u'\r', u'\n', u'\t'})
        text.replace(c, u' ');
    // One pass per length, as the status line shows; each pass halves every run of blanks.
    qsizetype before = 0;
    // The loop ends with a pass that changes nothing. For a, five blanks and b the lengths run 7,
    // 5, 4, 3 and 3 again. Blanks at either end shrink to one but are not trimmed away.
    do {
        before = text.size();
        if (status)
            status(u"Compression: "_s + QString::number(before));
        text.replace(u"  "_s, u" "_s);
    } while (text.size() != before);
    return text;
}

std::optional<QString> frmTextExtract::ExtractText(const QString &path, const QString &extension)
{
    const RawText raw = ReadRawText(path, extension);
    if (!raw.errorText.isEmpty()) {
        // The window stays on top of others, so it is hidden before the message could end up
        // behind it.
        hide();
        Global::ShowMsg(raw.errorText,
                        DatabaseMessages::vbExclamation,
                        raw.errorTitle.isEmpty() ? u"The indexing failed."_s : raw.errorTitle);
        return std::nullopt;
    }
    return CleanText(raw.text, [this](const QString &s) { setStatus(s); });
}

bool frmTextExtract::StoreText(ado::Connection &conn,
                               const QString &memoTable,
                               const QString &sArchID,
                               const QString &text)
{
    // A table name cannot be a bound parameter, so it is put into the SQL text, while ID and text
    // are bound. ON CONFLICT needs a unique index on ArchID; with it, indexing a document again
    // replaces its text and adds no second row.
    ado::Command
            upsert(conn,
                   u"INSERT INTO "_s + memoTable
                           + u"_ArchRaw(ArchID,ARaw) VALUES(?,?) ON CONFLICT (ArchID) DO UPDATE "
                             "SET ARaw=excluded.ARaw"_s);
    // Parameters are matched by position, so the order must be that of the two question marks.
    upsert.Append(ado::adGUID);
    upsert.Append(ado::adLongVarWChar);
    upsert.Parameters(0).Value = sArchID;
    upsert.Parameters(1).Value = text;
    int affected = 0;
    upsert.Execute(&affected);
    // One row is the right count for an insert as well as for an update.
    return affected == 1;
}

void frmTextExtract::Init(const QString &sArchID,
                          const QString &QuellDateiMitPfad,
                          const QString &sFileExt)
{
    // On failure ExtractText has already hidden the window and told the user, so nothing more is
    // said here.
    const std::optional<QString> text = ExtractText(QuellDateiMitPfad, sFileExt);
    if (!text)
        return;
    setStatus(u"Indexing..."_s);
    bool stored = false;
    try {
        // Without a connection the test stops before StoreText. That case, a row count other than
        // one and a std::exception from the database all lead to the same message below.
        stored = m_session.DB && StoreText(*m_session.DB, m_session.MemoTable, sArchID, *text);
    } catch (const std::exception &) {
        stored = false;
    }
    hide();
    if (!stored)
        Global::ShowMsg(u"The index value could not be saved."_s,
                        DatabaseMessages::vbExclamation,
                        u"Database access error."_s);
}

} // namespace qx
