// The markup label's tag parser: the caption becomes an ordered list of styled text parts.
#include "TWXColorLabel.h"

#include "OleColor.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/VBConvert.h>

#include <QLocale>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// Positions and part indexes of the markup are 16-bit.
constexpr qsizetype MaxPosition = std::numeric_limits<qint16>::max();
constexpr qsizetype MaxParts = std::numeric_limits<qint16>::max();
// Only candidates shorter than this can be tags; longer ones are never lower-cased.
constexpr qsizetype MaxTagLength = 20;

bool isBlank(QStringView text)
{
    for (QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

TagInfo tag(qint32 kind, const QString &value, qsizetype start, qsizetype end)
{
    return TagInfo{kind, value, qint16(start + 1), qint16(end + 1)};
}

// Sets the attribute the tag stands for; false for a colour number that is no 32-bit integer.
bool applyTag(TextPart &part, const TagInfo &info, qint32 baseColor)
{
    switch (info.Kind) {
    case TagInfo::BoldTag:
        part.Bold = info.Value == u"True";
        return true;
    case TagInfo::ItalicTag:
        part.Italic = info.Value == u"True";
        return true;
    case TagInfo::UnderlineTag:
        part.Underline = info.Value == u"True";
        return true;
    case TagInfo::StrikeTag:
        part.Strike = info.Value == u"True";
        return true;
    case TagInfo::ColorTag: {
        if (info.Value == u"-1") {
            part.Color = baseColor;
            return true;
        }
        const double number = platform::vb::RoundHalfEven(QLocale::c().toDouble(info.Value));
        if (!(number >= std::numeric_limits<qint32>::min()
              && number <= std::numeric_limits<qint32>::max()))
            return false;
        part.Color = qint32(number);
        return true;
    }
    case TagInfo::BreakTag:
        part.NewLine = true;
        return true;
    default:
        return true;
    }
}

} // namespace

std::optional<TagInfo> TWXColorLabel::FindTag(QStringView text)
{
    static const struct
    {
        QStringView tag;
        qint32 kind;
        QStringView value;
    } fixedTags[] = {
            {u"<b>", TagInfo::BoldTag, u"True"},
            {u"</b>", TagInfo::BoldTag, u"False"},
            {u"<i>", TagInfo::ItalicTag, u"True"},
            {u"</i>", TagInfo::ItalicTag, u"False"},
            {u"<u>", TagInfo::UnderlineTag, u"True"},
            {u"</u>", TagInfo::UnderlineTag, u"False"},
            {u"<s>", TagInfo::StrikeTag, u"True"},
            {u"</s>", TagInfo::StrikeTag, u"False"},
            {u"<br>", TagInfo::BreakTag, u""},
            {u"</c>", TagInfo::ColorTag, u"-1"},
    };
    qsizetype p = -1;
    qsizetype e = -1;
    for (;;) {
        p = text.indexOf(u'<', p + 1);
        if (p < 0)
            return TagInfo{};
        if (p >= MaxPosition)
            return std::nullopt;
        // The first ">" at or after an earlier "<" is also the first one after this "<", as
        // long as this one stands before it: every text is scanned once.
        if (e < p) {
            e = text.indexOf(u'>', p);
            if (e < 0)
                return TagInfo{};
            if (e >= MaxPosition)
                return std::nullopt;
        }
        const qsizetype length = e - p + 1;
        if (length >= MaxTagLength)
            continue;
        const QString candidate = text.mid(p, length).toString().toLower();
        for (const auto &fixed : fixedTags) {
            if (candidate == fixed.tag)
                return tag(fixed.kind, fixed.value.toString(), p, e);
        }
        if (candidate.startsWith(u"<c")) {
            const double number = platform::vb::Val(candidate.mid(2, length - 3));
            return tag(TagInfo::ColorTag, platform::vb::CStr(number), p, e);
        }
    }
}

TagInfo TWXColorLabel::FindNextTag(qint16 Index) const
{
    if (Index < 1 || Index > m_TextParts.size())
        throw platform::ComError(9, u"Subscript out of range"_s, ProgID());
    const auto found = FindTag(m_TextParts.at(Index - 1).Text);
    if (!found)
        throw platform::ComError(6, u"Overflow"_s, ProgID());
    return *found;
}

qint32 TWXColorLabel::baseColor() const
{
    if (!OleColor::isSystemColor(m_ForeColor))
        return qint32(m_ForeColor);
    return qint32(OleColor::fromColor(resolve(m_ForeColor)));
}

bool TWXColorLabel::ParseCaption()
{
    const qint32 base = baseColor();
    const QFont f = font();
    QList<TextPart> parts{
            TextPart{{}, f.bold(), f.italic(), f.underline(), f.strikeOut(), true, base}};
    // The part being split is always the last one, and its text is the rest of the caption
    // from `rest` on: it is cut out only once the parse ends, so that no tag copies the rest.
    const QStringView caption(m_Caption);
    qsizetype rest = 0;
    bool complete = true;
    std::optional<TagInfo> next = FindTag(caption.mid(rest));
    while (next && next->Kind != TagInfo::NoTag) {
        const TagInfo info = *next;
        const QStringView before = caption.mid(rest, info.StartPos - 1);
        const qsizetype after = rest + info.EndPos;
        if (isBlank(before) && info.Kind != TagInfo::BreakTag) {
            // Blanks before a tag at the start of a part belong to the part before.
            if (parts.size() > 1)
                parts[parts.size() - 2].Text += before;
            rest = after;
            if (!applyTag(parts.last(), info, base)) {
                complete = false;
                break;
            }
        } else {
            parts.last().Text = before.toString();
            if (isBlank(caption.mid(after))) {
                rest = -1;
                break;
            }
            TextPart added = parts.last();
            added.NewLine = false;
            parts.append(added);
            rest = after;
            if (!applyTag(parts.last(), info, base) || parts.size() >= MaxParts) {
                complete = false;
                break;
            }
        }
        next = FindTag(caption.mid(rest));
    }
    if (!next)
        complete = false;
    if (rest >= 0)
        parts.last().Text = caption.mid(rest).toString();
    m_TextParts = std::move(parts);
    if (!complete)
        return false;
    if (m_WordWrap)
        WrapParts();
    return true;
}

} // namespace qx
