/*
 * Turns documents from outside into a Loaded value and puts such a value into an open editor. Read
 * branches on the load format: plain text is decoded and measured, HTML passes on unchanged, and
 * the other formats go through throughOffice, which FromRtf uses too. A failure travels in
 * Loaded.Error, and InsertAtCaret answers false to such a value without showing the message, so
 * that is left to the caller.
 */
#include "DocumentEmbedding.h"

#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalTempFolder.h>
#include <platform/office/OfficeConverter.h>
#include <platform/runtime/OutsideFile.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/TextControl.h>

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx::DocumentEmbedding {

namespace {

namespace office = platform::office;
using platform::TextControl;

// The text in what only names the source in the error message; the conversion itself comes ready
// made from the caller.
Loaded throughOffice(const office::Conversion &conversion, const QString &what)
{
    Loaded result;
    const QString program = Global::OfficeProgram();
    if (program.isEmpty() || !Global::EnsureTempFolder()) {
        result.Error = u"Word and RTF documents are imported through LibreOffice, which is not "
                       "installed on this system."_s;
        return result;
    }
    // The converter is handed Global::TempFolder, so this must stay behind the EnsureTempFolder
    // test above.
    const office::ConversionResult converted = office::Converter(program, Global::TempFolder)
                                                       .convert(conversion);
    if (!converted.Ok) {
        result.Error = u"The document could not be converted:\r"_s + what + u"\r\r"_s
                       + converted.Error;
        return result;
    }
    result.Bytes = converted.Output;
    // The kind that was asked for (5, 9 or 13) is not kept: the bytes are HTML from here on and
    // must be loaded as HTML.
    result.Format = TextControl::FormatHtml;
    return result;
}

} // namespace

bool FitsAMemo(const QString &text)
{
    namespace limits = platform::DocumentLimits;
    // Settles an oversized text before the split below has to walk through it.
    if (text.size() > limits::MaxCharacters)
        return false;
    qint64 paragraphs = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // Rounds up, so a line one character past the limit counts as two paragraphs. An empty
        // line would give 0 and is raised to 1, as it still takes a paragraph.
        paragraphs += std::max<qint64>(1,
                                       (line.size() + limits::MaxParagraphLength - 1)
                                               / limits::MaxParagraphLength);
    }
    // Each paragraph costs one more character: "a\n\nb" has 4 characters and 3 paragraphs and is
    // measured as 7.
    return paragraphs <= limits::MaxParagraphs && text.size() + paragraphs <= limits::MaxCharacters;
}

Loaded Read(const QString &path, int loadFormat)
{
    Loaded result;
    const platform::OutsideRead read = platform::ReadOutsideFile(path, MaxDocumentBytes);
    if (!read.ok()) {
        result.Error = read.Error;
        return result;
    }
    const QByteArray &bytes = read.Bytes;
    if (loadFormat == TextControl::FormatText) {
        // The decoder of every text from outside: byte-order marks, then UTF-8, then
        // Windows-1252; a text that holds NUL is refused rather than cut.
        const platform::OutsideText decoded = platform::DecodeOutsideText(bytes);
        if (!decoded.ok()) {
            result.Error = u"The file cannot be imported:\r"_s + path + u"\r\r"_s + decoded.Error;
            return result;
        }
        if (!FitsAMemo(decoded.Text)) {
            result.Error = u"The file is too large to be imported:\r"_s + path;
            return result;
        }
        // The text goes on as UTF-8 whatever encoding the file had, so these are not the file's
        // own bytes.
        result.Bytes = decoded.Text.toUtf8();
        result.Format = loadFormat;
        return result;
    }
    if (loadFormat == TextControl::FormatHtml) {
        result.Bytes = bytes;
        result.Format = loadFormat;
        return result;
    }
    // The converter learns the kind from the file's suffix, not from loadFormat.
    return throughOffice(office::DocumentToHtml(bytes, QFileInfo(path).suffix()), path);
}

Loaded FromRtf(const QByteArray &rtf)
{
    if (rtf.size() > MaxDocumentBytes)
        return {{}, TextControl::FormatText, u"The dropped text is too large."_s};
    return throughOffice(office::RtfToHtml(rtf), u"Rich Text"_s);
}

bool InsertAtCaret(TextControl &editor, const Loaded &document)
{
    if (!document.Error.isEmpty())
        return false;
    TextControl scratch;
    bool inserted = false;
    const bool read = platform::Attempt([&] {
        scratch.loadFromMemory(document.Bytes, document.Format);
        // The editor is reached only here, once the scratch control has loaded the document and
        // saved it in the storage format.
        inserted = editor.insertFromMemory(scratch.saveToMemory(TextControl::FormatStorageUnicode));
    });
    return read && inserted;
}

} // namespace qx::DocumentEmbedding
