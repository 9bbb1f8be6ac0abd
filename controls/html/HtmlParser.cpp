// Cutting the document into records, and what each record learns from its tag or its text.
#include "HtmlEngine.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/VBConvert.h>
#include <platform/runtime/Win1252.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::html {

namespace {

// Document positions are 16-bit and 1-based; a position past this one ends the cutting.
constexpr qsizetype MaxPosition = 32767;
// Numeric character references up to this code are converted, or make the text unreadable when
// above 255; mstrDecodeText drops those from 1000 to 32767 without a trace.
constexpr qint16 HighestPlainReference = 999;

// The 1-based position of needle at or after the 1-based from; 0 when there is none.
qsizetype positionOf(const QString &text, QStringView needle, qsizetype from)
{
    if (from < 1)
        from = 1;
    if (from > text.size())
        return 0;
    // QString counts from 0, the positions here from 1: a needle at index 0 comes back as 1, which
    // keeps 0 free to mean "not found".
    const qsizetype found = text.indexOf(needle, from - 1);
    return found < 0 ? 0 : found + 1;
}

// positionOf for a search that only moves forward: the last answer holds for every start up to
// it, so a text of many "<" without ">" is searched once, not once per "<".
class ForwardSearch
{
public:
    ForwardSearch(const QString &text, QStringView needle)
        : m_text(text)
        , m_needle(needle)
    {}

    qsizetype from(qsizetype start)
    {
        start = qMax<qsizetype>(start, 1);
        // The remembered answer holds from the place the search began to the place it found: after
        // a search from 5 that found 20, a start of 12 gets 20 again and a start of 21 searches
        // anew. A remembered 0 holds for every later start.
        const bool known = m_searchedFrom > 0 && start >= m_searchedFrom
                           && (m_found == 0 || start <= m_found);
        if (!known) {
            m_searchedFrom = start;
            m_found = positionOf(m_text, m_needle, start);
        }
        return m_found;
    }

private:
    // Held by reference, so the text must outlive the search and stay unchanged while it runs.
    const QString &m_text;
    QStringView m_needle;
    // 0 means nothing has been searched yet, as from() raises every start to at least 1.
    qsizetype m_searchedFrom = 0;
    qsizetype m_found = 0;
};

// The characters from the 1-based position on.
QString mid(const QString &text, qsizetype position, qsizetype length)
{
    return text.mid(position - 1, length);
}

// Removes leading and trailing blanks only.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

// A missing result makes applyAttribute fail, which leaves the tag's remaining attributes
// unapplied.
std::optional<qint16> asInt16(const QString &value)
{
    return platform::vb::CInt(QVariant(value));
}

std::optional<qint32> asInt32(const QString &value)
{
    return platform::vb::CLng(QVariant(value));
}

std::optional<float> asNumber(const QString &value)
{
    const std::optional<double> number = platform::vb::ParseNumber(value);
    if (!number)
        return std::nullopt;
    return float(*number);
}

// A WIDTH or HEIGHT of a non-image tag: a percentage as a fraction, else pixels.
std::optional<float> extentOf(QString value, bool dropPixelUnit)
{
    // "50%" becomes 0.5. openTable takes a value above 1 as pixels and a value up to 1 as a share
    // of the free width, so one float field carries both kinds.
    if (value.contains(u'%')) {
        const std::optional<float> percent = asNumber(value.remove(u'%'));
        if (!percent)
            return std::nullopt;
        return float(double(*percent) / 100.0);
    }
    if (dropPixelUnit)
        value.remove(u"px"_s);
    return asNumber(value);
}

std::optional<int> hexPair(const QString &digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    if (!ok || digits.isEmpty())
        return std::nullopt;
    return value;
}

// Separates a number from a colour name for colourOf: "red" fails on its "r" and goes to the name
// table.
bool isHexNumber(const QString &digits)
{
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    for (const QChar c : digits) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

// Red from the first two digits, green from the third and fourth, blue from the last two.
std::optional<Colour> colourOfDigits(const QString &digits)
{
    // Fewer than three digits leave green empty and give no colour; of eight digits, the fifth and
    // sixth are ignored.
    const auto red = hexPair(digits.left(2));
    const auto green = hexPair(digits.mid(2, 2));
    const auto blue = hexPair(digits.right(2));
    if (!red || !green || !blue)
        return std::nullopt;
    // Red takes the lowest byte: "FF8000" gives 255 + 256 * 128 + 0 = 33023.
    return Colour(*red) + 256u * Colour(*green) + 65536u * Colour(*blue);
}

} // namespace

// Keeps intIndex equal to the record's place in m_elements; the anchor list and the table layout
// find records by that number. A full list refuses the record, and the cutting stops there.
bool HtmlEngine::appendRecord(tHtmlElement record)
{
    if (m_elements.size() >= MaxElements)
        return false;
    record.intIndex = qint16(m_elements.size());
    m_elements.append(std::move(record));
    return true;
}

// Fills in the raw text and the blank flag of the records; tag codes, attributes and words come
// later from mClassifyElements. Text before the first "<" makes no record, and neither does text
// behind the last tag.
void HtmlEngine::mTokenize()
{
    m_elements.clear();
    const QString &text = mstrText;
    const qsizetype length = text.size();
    qsizetype start = 1;
    qsizetype end = 0;
    bool glue = false;
    // A position past the 16-bit range ends the cutting, keeping what was cut.
    const auto inRange = [](qsizetype position) {
        return position <= MaxPosition;
    };
    ForwardSearch nextOpen(text, u"<");
    ForwardSearch nextClose(text, u">");
    ForwardSearch nextCommentEnd(text, u"-->");
    while (end < length) {
        start = nextOpen.from(start);
        if (start == 0 || !inRange(start))
            return;
        if (mid(text, start, 4) == u"<!--"_s) {
            const qsizetype close = nextCommentEnd.from(start);
            if (close == 0)
                return;
            // The found position is that of the first "-", so the closing ">" lies two further on.
            // A comment thus becomes one record, whatever tags it contains.
            end = close + 2;
        } else {
            end = nextClose.from(start);
        }
        if (!inRange(end))
            return;
        if (end > 0) {
            tHtmlElement tag;
            tag.strText = mid(text, start, end - start + 1);
            if (!appendRecord(std::move(tag)))
                return;
            // Remembers whether the character just before this tag was something other than a
            // blank; the text run after the tag then joins the preceding text without a gap. In
            // 1-based terms that character is at start - 1, hence index start - 2.
            if (start > 1)
                glue = text[start - 2] != u' ';
            start = end + 1;
        } else {
            // A "<" without a later ">" is stepped over, and what follows it is cut as text.
            start = start + 1;
        }
        if (!inRange(start))
            return;
        // The next "<" ends the text run. If it stands right at start, two tags touch and the loop
        // goes on without a text record.
        end = nextOpen.from(start);
        if (!inRange(end))
            return;
        if (end > 0 && end > start) {
            const QString run = mid(text, start, end - start);
            // Line breaks and tabs do not count as blanks here, so a line break between two tags
            // makes a text record of its own.
            const bool blanksOnly = std::all_of(run.cbegin(), run.cend(), [](QChar c) {
                return c == u' ';
            });
            if (blanksOnly) {
                // The skipped blanks are not forgotten: the next tag finds a blank before its "<"
                // and clears glue for the text after it.
                start = end;
                continue;
            }
            tHtmlElement textRun;
            textRun.strText = run;
            textRun.blnNoBlankBefore = glue;
            if (!appendRecord(std::move(textRun)))
                return;
            start = end;
        } else if (end == 0) {
            // No further "<" exists, so this ends the loop.
            end = length;
        }
    }
}

bool HtmlEngine::mblnIsTag(const QString &token)
{
    // Text records are cut between two "<" and contain none themselves, so for the records of
    // mTokenize this test separates the two kinds.
    return token.startsWith(u'<') && token.endsWith(u'>');
}

QString HtmlEngine::mstrTagID(const QString &strTag)
{
    // The name ends at the first blank, which is cut along with it and trimmed off again: in a tag
    // "td width=5" the blank is at index 3 and the three characters from index 1 are "td ".
    // Closing tags keep their slash, as in "/TD".
    const qsizetype blank = strTag.indexOf(u' ');
    QString name;
    if (blank >= 0) {
        name = strTag.mid(1, blank);
    } else {
        const QString trimmed = trimBlanks(strTag);
        // mClassifyElement passes tokens with both angle brackets, thus at least two characters
        // long; the exception concerns other callers with a shorter token.
        if (trimmed.size() < 2)
            throw platform::ComError(5, u"Invalid procedure call or argument"_s, u"TWXHTML"_s);
        name = trimmed.mid(1, trimmed.size() - 2);
    }
    return trimBlanks(name).toUpper();
}

// Fills m_attrNames and m_attrValues in step, one value for each name, and returns their count.
// For td width="50" bgcolor=red the lists become WIDTH, BGCOLOR and 50, red. Both lists are
// overwritten by the next call.
qint16 HtmlEngine::mintExtractTagAttributes(const QString &strTag)
{
    m_attrNames.clear();
    m_attrValues.clear();
    qint16 count = 0;
    qsizetype pos = positionOf(strTag, u" ", 1);
    if (pos == 0)
        return 0;
    for (;;) {
        if (positionOf(strTag, u"=", pos) == 0)
            return count;
        qsizetype eq = positionOf(strTag, u"=", pos + 1);
        if (eq == 0)
            return count;
        // Names are stored in upper case because applyAttribute compares them with upper-case
        // literals.
        m_attrNames.append(trimBlanks(mid(strTag, pos, eq - pos).toUpper()).remove(u'\t'));
        QChar delimiter = u' ';
        ++eq;
        // Blanks between "=" and the value are passed over, so the quote test looks at the value's
        // first character.
        while (eq <= strTag.size() && strTag[eq - 1] == u' ')
            ++eq;
        if (eq <= strTag.size() && (strTag[eq - 1] == u'\'' || strTag[eq - 1] == u'"'))
            delimiter = strTag[eq - 1];
        // The search begins one character behind the value's start; otherwise an opening quote
        // would be taken for the closing one.
        qsizetype end = positionOf(strTag, QStringView(&delimiter, 1), eq + 1);
        // A last value without a closing delimiter reaches to the end of the tag; the length end -
        // eq leaves out the final ">".
        if (end == 0)
            end = strTag.size();
        QString value = trimBlanks(mid(strTag, eq, end - eq));
        // Drops the opening quote. For an unquoted value the delimiter is a blank, which trimming
        // has already removed.
        if (value.startsWith(delimiter))
            value.remove(0, 1);
        m_attrValues.append(value);
        pos = end + 1;
        ++count;
    }
}

// Resolves decimal references such as "&#65;", which becomes "A". Named ones stay as they are;
// "&nbsp;" is replaced when a word is measured or drawn. No result means the text cannot be
// represented, and callers must handle that.
std::optional<QString> HtmlEngine::mstrDecodeText(const QString &text)
{
    QString result;
    if (text.contains(u"&#"_s)) {
        result.reserve(text.size());
        qsizetype i = 0;
        while (i < text.size()) {
            // Without a semicolon somewhere behind it, "&#" is ordinary text and is copied.
            if (text.mid(i, 2) == u"&#"_s && text.indexOf(u';', i) >= 0) {
                qsizetype j = i + 2;
                qint32 code = 0;
                while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) {
                    code = code * 10 + (text[j].unicode() - u'0');
                    // Checked at every digit, so a long row of digits cannot overflow the 32-bit
                    // code either.
                    if (code > 32767)
                        return std::nullopt; // the 16-bit code overflows
                    ++j;
                }
                if (code <= HighestPlainReference) {
                    if (code > 255)
                        return std::nullopt; // the code page has no such character
                    result += platform::Win1252Char(code);
                }
                // Also passes the character that stopped the digits, which is normally the
                // semicolon.
                i = j + 1;
            } else {
                result += text[i];
                ++i;
            }
        }
    } else {
        result = text;
    }
    // The pair goes first so that it yields one blank; replacing the line feed first would leave
    // the carriage return in the text.
    result.replace(u"\r\n"_s, u" "_s);
    result.replace(u'\n', u' ');
    result.replace(u'\t', u' ');
    return result;
}

// Sets the defaults of the tag's kind first and applies the attributes last, so that a given
// attribute overrides its default.
void HtmlEngine::mClassifyElement(tHtmlElement &rec)
{
    if (mblnIsTag(rec.strText)) {
        rec.blnIsTag = true;
        const QString name = mstrTagID(rec.strText);
        rec.lngTagCode = TagCodeOf(name);
        switch (rec.lngTagCode) {
        case Body:
            m_bodyIndex = rec.intIndex;
            break;
        case Table:
            rec.intCellSpacing = 2;
            rec.intCellPadding = 2;
            // A fraction, not a pixel: without a WIDTH the table takes the whole free width.
            rec.sngWidth = 1.0f;
            break;
        case Cell:
            rec.intColSpan = 1;
            rec.sngWidth = 1.0f;
            // openCell reads 3 as top and 4 as middle; other values put the content at the bottom.
            rec.lngVAlign = 3;
            rec.lngBgColor = BackColor;
            break;
        case Font:
            // A FONT tag that leaves out an attribute gets the default for it, not the value of a
            // surrounding FONT.
            rec.strFontName = DefaultFontName;
            rec.lngColor = DefaultTextColor;
            rec.sngFontSize = DefaultFontSize;
            break;
        case Anchor:
            rec.lngTop = rec.lngLeft = rec.lngBottom = rec.lngRight = -1;
            break;
        case Image:
            rec.intHSpace = 2;
            rec.intVSpace = 2;
            break;
        case Heading: {
            // The digit of the name gives the level: H1 is 6 * 1.2 = 7.2 above the default size,
            // H6 is 1.2 above it.
            const int level = name.mid(1, 1).toInt();
            rec.sngFontSize = float((7 - level) * 1.2 + double(DefaultFontSize));
            break;
        }
        case Big:
            rec.sngFontSize = DefaultFontSize + 1;
            break;
        case Small:
            rec.sngFontSize = DefaultFontSize - 1;
            break;
        default:
            break;
        }
        mApplyAttributes(rec);
        return;
    }
    rec.lngTagCode = TextRun;
    const std::optional<QString> decoded = mstrDecodeText(rec.strText);
    if (!decoded)
        return; // a run that cannot be decoded gets no words and shows nothing
    // Splitting keeps empty parts: "a  b" with two blanks gives "a", "" and "b", and a leading
    // blank gives an empty first word. The line breaking and drawing count on such empty words.
    rec.astrWords = decoded->split(u' ');
}

// Document order matters: a TEXT attribute changes DefaultTextColor, which FONT tags classified
// later take as their starting colour.
void HtmlEngine::mClassifyElements()
{
    for (tHtmlElement &rec : m_elements)
        mClassifyElement(rec);
}

void HtmlEngine::mApplyAttributes(tHtmlElement &rec)
{
    if (mintExtractTagAttributes(rec.strText) < 1)
        return;
    // A value that cannot be read ends the step: the attributes behind it are not applied.
    const QStringList names = m_attrNames;
    const QStringList values = m_attrValues;
    for (qsizetype k = 0; k < names.size(); ++k) {
        if (!applyAttribute(rec, names[k], values.value(k)))
            return;
    }
}

// False means an unreadable value and stops the caller's loop. Unknown names and unknown ALIGN or
// VALIGN values return true and change nothing.
bool HtmlEngine::applyAttribute(tHtmlElement &rec, const QString &name, const QString &value)
{
    // Leaves the field at its default when the value cannot be read.
    const auto store16 = [&](qint16 &field) {
        const auto number = asInt16(value);
        if (number)
            field = *number;
        return number.has_value();
    };
    if (name == u"ALIGN") {
        const QString align = value.toUpper();
        if (align == u"CENTER")
            rec.blnAlignCenter = true;
        else if (align == u"RIGHT")
            rec.blnAlignRight = true;
    } else if (name == u"ALT") {
        const auto decoded = mstrDecodeText(value);
        if (!decoded)
            return false;
        rec.strAlt = *decoded;
    } else if (name == u"BACKGROUND") {
        m_backgroundSource = value;
    } else if (name == u"BGCOLOR") {
        const auto colour = colourOf(value);
        if (!colour)
            return false;
        // The body's colour belongs to the whole document and goes to the engine. Other tags keep
        // their own, with a flag, since a cell's lngBgColor is already set by default and does not
        // show whether a colour was given.
        if (rec.lngTagCode == Body) {
            m_currentBackColor = *colour;
        } else {
            rec.lngBgColor = *colour;
            rec.blnHasBgColor = true;
        }
    } else if (name == u"BORDER") {
        return store16(rec.intBorder);
    } else if (name == u"CELLPADDING") {
        return store16(rec.intCellPadding);
    } else if (name == u"CELLSPACING") {
        return store16(rec.intCellSpacing);
    } else if (name == u"COLOR") {
        const auto colour = colourOf(value);
        if (!colour)
            return false;
        rec.lngColor = *colour;
    } else if (name == u"COLSPAN") {
        return store16(rec.intColSpan);
    } else if (name == u"FACE") {
        // Of a list of fonts the first is taken: "Arial,Helvetica" gives "Arial".
        const qsizetype comma = value.indexOf(u',');
        rec.strFontName = comma >= 1 ? value.left(comma) : value;
    } else if (name == u"HEIGHT") {
        if (rec.lngTagCode == Image) {
            const auto height = asInt32(value);
            if (!height)
                return false;
            rec.lngImgHeight = *height;
        } else {
            const auto height = extentOf(value, /*dropPixelUnit*/ false);
            if (!height)
                return false;
            rec.sngHeight = *height;
        }
    } else if (name == u"HREF") {
        const auto decoded = mstrDecodeText(value);
        if (!decoded)
            return false;
        rec.strHref = *decoded;
    } else if (name == u"HSPACE") {
        return store16(rec.intHSpace);
    } else if (name == u"ID" || name == u"NAME") {
        rec.strID = value;
    } else if (name == u"SIZE") {
        // A signed size counts steps from the default, an unsigned one from 3: "+2" and "5" both
        // give the default plus 2.4. Unlike other numbers, an unreadable size is passed over and
        // the next attributes still apply.
        if (const auto size = platform::vb::ParseNumber(value)) {
            const bool relative = value.startsWith(u'+') || value.startsWith(u'-');
            const double steps = relative ? *size : double(float(*size - 3));
            rec.sngFontSize = float(steps * 1.2 + double(DefaultFontSize));
        }
    } else if (name == u"SRC") {
        const auto decoded = mstrDecodeText(value);
        if (!decoded)
            return false;
        rec.strSrc = *decoded;
    } else if (name == u"TEXT") {
        const auto colour = colourOf(value);
        if (!colour)
            return false;
        // Engine-wide, not per record: mApplyDefaultFont and the end of a link use this colour
        // too.
        DefaultTextColor = *colour;
    } else if (name == u"TITLE") {
        rec.strTitle = value;
    } else if (name == u"VALIGN") {
        const QString align = value.toUpper();
        if (align == u"CENTER")
            rec.lngVAlign = 4;
        else if (align == u"BOTTOM")
            rec.lngVAlign = 5;
    } else if (name == u"VSPACE") {
        return store16(rec.intVSpace);
    } else if (name == u"WIDTH") {
        if (rec.lngTagCode == Image) {
            const auto width = asInt32(value);
            if (!width)
                return false;
            rec.lngImgWidth = *width;
        } else {
            const auto width = extentOf(value, /*dropPixelUnit*/ true);
            if (!width)
                return false;
            rec.sngWidth = *width;
        }
    }
    return true;
}

// A hex number that is too short gives no colour and so stops the tag's attributes, whereas an
// unknown name gives black.
std::optional<Colour> HtmlEngine::colourOf(const QString &value)
{
    const QString digits = QString(value).remove(u'#');
    if (isHexNumber(digits))
        return colourOfDigits(digits);
    return mlngColorFromName(value);
}

Colour HtmlEngine::mlngColorFromName(const QString &name)
{
    // The digits stand as red, green, blue and pass through colourOfDigits, which puts red lowest:
    // navy becomes 65536 * 128 = 8388608.
    static const std::pair<const char16_t *, const char16_t *> names[] = {
            {u"black", u"000000"},
            {u"green", u"008000"},
            {u"silver", u"C0C0C0"},
            {u"lime", u"00FF00"},
            {u"gray", u"808080"},
            {u"olive", u"808000"},
            {u"white", u"FFFFFF"},
            {u"yellow", u"FFFF00"},
            {u"maroon", u"800000"},
            {u"navy", u"000080"},
            {u"red", u"FF0000"},
            {u"blue", u"0000FF"},
            {u"purple", u"800080"},
            {u"teal", u"008080"},
            {u"fuchsia", u"FF00FF"},
            {u"aqua", u"00FFFF"},
    };
    const QString lower = name.toLower();
    for (const auto &[colourName, digits] : names) {
        if (lower == QStringView(colourName))
            return colourOfDigits(QString::fromUtf16(digits)).value_or(0);
    }
    return 0;
}

// Needs the tag codes, so it must run after mClassifyElements. The old list is emptied even when
// anchors are switched off.
void HtmlEngine::mCollectAnchors()
{
    m_anchors.clear();
    if (!EnableAnchors)
        return;
    for (const tHtmlElement &rec : std::as_const(m_elements)) {
        if (rec.lngTagCode == Anchor)
            m_anchors.append(rec.intIndex);
    }
}

} // namespace qx::html
