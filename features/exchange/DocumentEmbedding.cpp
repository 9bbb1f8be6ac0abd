#include "DocumentEmbedding.h"

#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalTempFolder.h>
#include <platform/office/OfficeConverter.h>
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

Loaded throughOffice(const office::Conversion &conversion, const QString &what)
{
    Loaded result;
    const QString program = Global::OfficeProgram();
    if (program.isEmpty() || !Global::EnsureTempFolder()) {
        result.Error = u"Word and RTF documents are imported through LibreOffice, which is not "
                       "installed on this system."_s;
        return result;
    }
    const office::ConversionResult converted = office::Converter(program, Global::TempFolder)
                                                       .convert(conversion);
    if (!converted.Ok) {
        result.Error = u"The document could not be converted:\r"_s + what + u"\r\r"_s
                       + converted.Error;
        return result;
    }
    result.Bytes = converted.Output;
    result.Format = TextControl::FormatHtml;
    return result;
}

// Whether a plain text fits a memo once the editor has gone on in a new paragraph past the
// longest one it keeps: Qt would lay out a text of more paragraphs or characters for minutes,
// and the memo could never be stored.
bool fitsAMemo(const QByteArray &bytes)
{
    namespace limits = platform::DocumentLimits;
    const QString text = QString::fromUtf8(bytes);
    if (text.size() > limits::MaxCharacters)
        return false;
    qint64 paragraphs = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        paragraphs += std::max<qint64>(1,
                                       (line.size() + limits::MaxParagraphLength - 1)
                                               / limits::MaxParagraphLength);
    }
    return paragraphs <= limits::MaxParagraphs && text.size() + paragraphs <= limits::MaxCharacters;
}

} // namespace

Loaded Read(const QString &path, int loadFormat)
{
    Loaded result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Error = u"The file could not be read:\r"_s + path;
        return result;
    }
    if (file.size() > MaxDocumentBytes) {
        result.Error = u"The file is too large to be imported:\r"_s + path;
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (loadFormat == TextControl::FormatText && !fitsAMemo(bytes)) {
        result.Error = u"The file is too large to be imported:\r"_s + path;
        return result;
    }
    if (loadFormat == TextControl::FormatText || loadFormat == TextControl::FormatHtml) {
        result.Bytes = bytes;
        result.Format = loadFormat;
        return result;
    }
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
        inserted = editor.insertFromMemory(scratch.saveToMemory(TextControl::FormatStorageUnicode));
    });
    return read && inserted;
}

} // namespace qx::DocumentEmbedding
