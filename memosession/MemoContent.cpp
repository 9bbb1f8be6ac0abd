/*
 * Converts memo content between its stored forms and what the editors and the search use. For text
 * memos, input fields are gathered from the document and the embedded windows, and either they or
 * the whole text become the plain-text copy. For code memos, BuildCodeMemoHeader joins the
 * settings into one string and ParseCodeMemoHeader takes it apart again; both the stored bytes and
 * the header of a content file pass through that parser. The field order in these two must stay
 * the same, as the text carries no field names.
 */
#include "MemoContent.h"

#include <platform/runtime/VBConvert.h>
#include <platform/runtime/Win1252.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextProperties.h>

#include <QMap>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoContent {

namespace {

const QString FieldSeparator = u"¿"_s;
const QString CodeTextSeparator = u"¬"_s;

// Input-field texts in text order; empty when the document has no input fields.
QStringList inputFieldTexts(const QTextDocument &document, bool *hasInputFields)
{
    using namespace platform::TextProperty;
    // The map sorts by id, so this list separately keeps the sequence in which the fields first
    // appear in the text.
    QList<int> order;
    QMap<int, QString> texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // intProperty() gives 0 where the property is missing, so 0 stands for text outside
            // any field.
            const int id = format.intProperty(FieldId);
            if (id == 0 || format.intProperty(FieldKind) != platform::TextControl::FieldInput)
                continue;
            if (!texts.contains(id))
                order.append(id);
            // One field can span several fragments, as a change of format starts a new one; the
            // pieces are joined under its id.
            texts[id] += fragment.text();
        }
    }
    *hasInputFields = !order.isEmpty();
    QStringList result;
    for (int id : std::as_const(order)) {
        QString text = texts.value(id);
        // Qt keeps a soft line break inside a block as U+2028; the copy gets a plain newline.
        text.replace(QChar::LineSeparator, u'\n');
        result.append(text);
    }
    return result;
}

const Failure DamagedHeader{QStringLiteral("The settings of the Code Memo are damaged."),
                            QStringLiteral("The memo opens without syntax colouring and with the "
                                           "default print settings. Its code is not affected.")};

// Far more than any whole number of 32 bits takes, with blanks.
constexpr qsizetype MaxNumberFieldLength = 32;

bool isPlainField(const QString &field)
{
    return field.size() <= MaxCodeMemoKeyLength
           && std::none_of(field.begin(), field.end(), [](QChar c) { return c.unicode() < 0x20; });
}

} // namespace

QString ListTypeName(int type)
{
    switch (type) {
    case TextMemo:
        return QStringLiteral("Text Memo");
    case FolderType:
        return QStringLiteral("Folder");
    case CodeMemo:
        return QStringLiteral("Code Memo");
    default:
        return QStringLiteral("Calculation Memo");
    }
}

bool IsNewMarker(int elementType, const QString &tag)
{
    switch (elementType) {
    case TextMemo:
        return tag.compare(NewDocMarker, Qt::CaseInsensitive) == 0;
    case CalcMemo:
        return tag.compare(NewCalcMarker, Qt::CaseInsensitive) == 0;
    case CodeMemo:
        return !tag.isEmpty();
    default:
        return false;
    }
}

int TextStorageFormat(int settingValue)
{
    return settingValue == platform::TextControl::FormatStorageUnicode
                   ? platform::TextControl::FormatStorageUnicode
                   : platform::TextControl::FormatStorageAnsi;
}

QString FormDocumentPlainText(const QStringList &fieldTexts)
{
    // The fields "Oak", "" and "Elm" give "¿Oak¿Elm¿"; with only empty fields no lone "¿" is left.
    QString text;
    for (const QString &field : fieldTexts) {
        if (!field.isEmpty())
            text += FormFieldMarker + field;
    }
    if (!text.isEmpty())
        text += FormFieldMarker;
    return text;
}

bool IsFormDocument(const platform::TextControl &editor)
{
    bool form = false;
    inputFieldTexts(*editor.document(), &form);
    return form || !editor.embeddedWindowIds().isEmpty();
}

QString TextMemoPlainText(const platform::TextControl &editor)
{
    bool form = false;
    // Input fields of the text first, then the embedded ones: a form has one kind or the other.
    const QStringList fields = inputFieldTexts(*editor.document(), &form)
                               + editor.embeddedTexts();
    // Decided by the presence of fields, not by their texts: a form that is not filled in yet
    // yields an empty copy, not the whole text around its fields.
    if (form || !editor.embeddedWindowIds().isEmpty())
        return FormDocumentPlainText(fields);
    return editor.plainTextExport();
}

QString BuildCodeMemoHeader(const CodeMemoHeader &h)
{
    const QStringList fields{h.SyntaxKey,
                             h.Suffix,
                             QString::number(h.BottomMargin),
                             QString::number(h.LeftMargin),
                             QString::number(h.RightMargin),
                             QString::number(h.TopMargin),
                             h.Landscape ? u"1"_s : u"0"_s,
                             h.NoColorPrint ? u"1"_s : u"0"_s,
                             QString::number(h.Contrast)};
    // Eight separators between the fields and ten behind them make 19 parts when split; the parser
    // reads the first nine.
    return fields.join(FieldSeparator) + FieldSeparator.repeated(10);
}

QByteArray CodeMemoHeaderBytes(const CodeMemoHeader &header)
{
    return BuildCodeMemoHeader(header).toUtf8();
}

Result<CodeMemoHeader> ParseCodeMemoHeader(const QString &text)
{
    if (text.size() > MaxCodeMemoHeaderLength)
        return DamagedHeader;
    // An empty text still splits into one empty part, so it parses to the defaults with no key or
    // suffix.
    const QStringList f = text.split(FieldSeparator);
    CodeMemoHeader h;
    h.SyntaxKey = f.value(0);
    h.Suffix = f.value(1);
    if (!isPlainField(h.SyntaxKey) || !isPlainField(h.Suffix))
        return DamagedHeader;
    bool fits = true;
    const auto number = [&](int index, int &target) {
        // A missing field keeps its default, while a present but empty one reads as 0: "a¿b¿500"
        // sets BottomMargin to 500 and leaves LeftMargin at 1000, but "a¿b¿500¿" makes LeftMargin
        // 0.
        if (index >= f.size())
            return;
        if (f.at(index).size() > MaxNumberFieldLength) {
            fits = false;
            return;
        }
        const std::optional<qint32> value = platform::vb::CLng(platform::vb::Val(f.at(index)));
        if (value)
            target = *value;
        else
            fits = false;
    };
    number(2, h.BottomMargin);
    number(3, h.LeftMargin);
    number(4, h.RightMargin);
    number(5, h.TopMargin);
    // number() writes to an int, so each flag takes a detour through one, seeded with its default
    // in case the field is missing; any nonzero number, such as -1, switches it on.
    int flag = h.Landscape ? 1 : 0;
    number(6, flag);
    h.Landscape = flag != 0;
    flag = h.NoColorPrint ? 1 : 0;
    number(7, flag);
    h.NoColorPrint = flag != 0;
    number(8, h.Contrast);
    if (!fits)
        return DamagedHeader;
    return h;
}

Result<CodeMemoHeader> ReadCodeMemoHeader(const QByteArray &stored)
{
    if (stored.size() > MaxCodeMemoHeaderLength * 4) // UTF-8 takes at most four bytes a character
        return DamagedHeader;
    QStringDecoder decode(QStringDecoder::Utf8);
    // The decoding runs on this conversion to QString, so hasError() means something only after
    // it.
    const QString text = decode(stored);
    if (decode.hasError())
        return DamagedHeader;
    return ParseCodeMemoHeader(text);
}

CodeContentFile ReadCodeContentFile(const QByteArray &bytes)
{
    const QString text = platform::FromUtf8OrWin1252(bytes);
    // For example, "a¿b¬x¬y" gives the header "a¿b" and the code "x¬y".
    const qsizetype marker = text.indexOf(CodeTextSeparator);
    if (marker < 0)
        return {std::nullopt, text};
    CodeContentFile file;
    file.Code = text.mid(marker + 1);
    if (Result<CodeMemoHeader> header = ParseCodeMemoHeader(text.left(marker)))
        file.Header = *header;
    return file;
}

} // namespace qx::MemoContent
