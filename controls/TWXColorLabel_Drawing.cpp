// The markup label's drawing: word wrap into lines, printing part by part, automatic size.
#include "TWXColorLabel.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr qsizetype MaxParts = std::numeric_limits<qint16>::max();
// Extra width per part of an automatic width, twips.
constexpr qint32 PartPaddingTwips = 90;
// The automatic size ends at the size of the largest screens: a caption of a million
// characters must not ask for a surface of gigabytes.
constexpr qint32 MaxSizeTwips = 8192 * platform::TwipsPerPixel;
// Long texts are first measured by growing starts, from this length on: what does not fit is
// known without laying out the whole text.
constexpr qsizetype FirstMeasureChunk = 64;

QFont partFont(const QFont &base, const TextPart &part, bool allFlags)
{
    QFont f = base;
    f.setBold(part.Bold);
    f.setItalic(part.Italic);
    if (allFlags) {
        f.setUnderline(part.Underline);
        f.setStrikeOut(part.Strike);
    }
    return f;
}

// A line break inside a part is printed as a blank: the label's lines come from its tags.
QString printable(QStringView text)
{
    QString shown = text.toString();
    shown.replace(u'\r', u' ').replace(u'\n', u' ');
    return shown;
}

double textTwips(const QFontMetricsF &metrics, QStringView text)
{
    return metrics.horizontalAdvance(printable(text)) * platform::TwipsPerPixel;
}

// The start of text that is wider than limit twips, or all of it: what lies past it is never
// seen, so that a long text costs no more than its visible start.
QStringView startWiderThan(const QFontMetricsF &metrics, QStringView text, double limit)
{
    // Begins near the number of average characters that the limit holds.
    const double average = qMax(1.0, metrics.averageCharWidth() * platform::TwipsPerPixel);
    const auto estimate = qsizetype(qMin(limit / average, 1e9));
    for (qsizetype chunk = qMax(FirstMeasureChunk, estimate); chunk < text.size(); chunk *= 2) {
        if (textTwips(metrics, text.first(chunk)) > limit)
            return text.first(chunk);
    }
    return text;
}

// Whether text is at most room twips wide; width gets its width when it is.
bool fitsWithin(const QFontMetricsF &metrics, QStringView text, double room, double *width = nullptr)
{
    const QStringView start = startWiderThan(metrics, text, room);
    if (start.size() < text.size())
        return false;
    const double w = textTwips(metrics, text);
    if (width)
        *width = w;
    return w <= room;
}

struct Split
{
    QStringView head;
    qsizetype tailStart = 0; // in the split text; the tail runs to its end
    bool noRoom = false;
};

qsizetype skipBlanks(QStringView text, qsizetype from)
{
    while (from < text.size() && text[from] == u' ')
        ++from;
    return from;
}

// Breaks text at the last blank before which it still fits left twips. Widths grow with the
// text, so only the start that can fit is laid out, once, and the blank is found by halving.
Split splitToFit(const QFont &font, QStringView text, qint32 left)
{
    const qsizetype length = text.size();
    auto noRoom = [&] {
        const qsizetype first = text.indexOf(u' ');
        if (first < 0)
            return Split{{}, length, true};
        return Split{text.first(first), skipBlanks(text, first + 1), true};
    };
    // A blank past this start has a wider text before it than the room.
    const QStringView reach = startWiderThan(QFontMetricsF(font), text, left);
    QTextLayout layout(printable(reach), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    auto fits = [&](qsizetype count) {
        return count <= reach.size()
               && line.cursorToX(int(count)) * platform::TwipsPerPixel <= left;
    };
    QList<qsizetype> blanks;
    for (qsizetype i = 0; i < reach.size(); ++i) {
        if (text[i] == u' ')
            blanks.append(i);
    }
    qsizetype fitting = 0; // the blanks before which the text fits
    qsizetype above = blanks.size();
    while (fitting < above) {
        const qsizetype middle = (fitting + above) / 2;
        if (fits(blanks.at(middle)))
            fitting = middle + 1;
        else
            above = middle;
    }
    if (fitting == 0)
        return noRoom();
    const qsizetype p = blanks.at(fitting - 1);
    qsizetype q = text.indexOf(u' ', p + 1);
    if (q < 0)
        q = length;
    if (fits(q))
        return noRoom();
    QStringView head = text.first(p);
    while (!head.isEmpty() && head.back() == u' ')
        head.chop(1);
    return Split{head, skipBlanks(text, p + 1), false};
}

bool isBlank(QStringView text)
{
    for (QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

} // namespace

bool TWXColorLabel::WrapParts()
{
    const double room = widthTwips();
    const QFont base = font();
    // Widths depend only on bold and italic: one font and its measures for each of the four.
    std::array<QFont, 4> fonts;
    std::vector<QFontMetricsF> allMetrics;
    for (int style = 0; style < 4; ++style) {
        fonts[style] = base;
        fonts[style].setBold(style & 1);
        fonts[style].setItalic(style & 2);
        allMetrics.emplace_back(fonts[style]);
    }
    const auto styleOf = [](const TextPart &part) {
        return (part.Bold ? 1 : 0) + (part.Italic ? 2 : 0);
    };
    // The wrapped list is built in order: a split part's tail stays a view of its text until
    // it is placed, so that a long part is not copied once per line.
    QList<TextPart> wrapped;
    wrapped.reserve(m_TextParts.size());
    qsizetype taken = 0;
    TextPart current = m_TextParts.at(taken++);
    QString source = current.Text;
    qsizetype from = 0;
    double x = 0;
    auto place = [&](QStringView text) {
        TextPart done = current;
        done.Text = text.toString();
        wrapped.append(done);
    };
    auto takeNext = [&] {
        if (taken >= m_TextParts.size())
            return false;
        current = m_TextParts.at(taken++);
        source = current.Text;
        from = 0;
        return true;
    };
    bool complete = true;
    qsizetype lines = 0;
    const auto maxLines = qsizetype(MaxSizeTwips
                                    / (allMetrics[0].height() * platform::TwipsPerPixel))
                          + 1;
    for (;;) {
        const QFont &f = fonts[styleOf(current)];
        const QFontMetricsF &metrics = allMetrics[styleOf(current)];
        if (current.NewLine)
            x = 0;
        const QStringView text = QStringView(source).mid(from);
        double m = 0;
        if (fitsWithin(metrics, text, room - x, &m)) {
            x += m;
            place(text);
            if (!takeNext())
                break;
            continue;
        }
        const auto left = qint32(platform::vb::RoundHalfEven(room - x));
        const Split split = splitToFit(f, text, left);
        if (!isBlank(split.head)) {
            if (split.noRoom && !current.NewLine) {
                current.NewLine = true;
                continue;
            }
            // Lines below the tallest label cannot show: the rest is left unwrapped.
            if (wrapped.size() + 1 + (m_TextParts.size() - taken) >= MaxParts
                || ++lines > maxLines) {
                complete = false;
                break;
            }
            place(split.head);
            from += split.tailStart;
            current.NewLine = true;
            continue;
        }
        if (!current.NewLine) {
            current.NewLine = true;
            continue;
        }
        // Its first word is wider than a whole line: the part stays whole, cut at the edge.
        place(text);
        if (!takeNext())
            break;
        current.NewLine = true;
    }
    if (!complete) {
        // The list as far as it was wrapped, the rest as it was.
        place(QStringView(source).mid(from));
        wrapped.append(m_TextParts.mid(taken));
    }
    m_TextParts = std::move(wrapped);
    return complete;
}

std::array<QString, 3> TWXColorLabel::SplitPartToFit(qint16 Index, qint32 left) const
{
    if (Index < 1 || Index > m_TextParts.size())
        throw platform::ComError(9, u"Subscript out of range"_s, ProgID());
    const TextPart &part = m_TextParts.at(Index - 1);
    const Split split = splitToFit(partFont(font(), part, false), part.Text, left);
    return {split.head.toString(),
            part.Text.mid(split.tailStart),
            split.noRoom ? NoRoomFlag.toString() : QString()};
}

bool TWXColorLabel::InsertPartCopy(qint16 Index)
{
    if (Index < 1 || Index > m_TextParts.size())
        throw platform::ComError(9, u"Subscript out of range"_s, ProgID());
    if (m_TextParts.size() >= MaxParts)
        throw platform::ComError(6, u"Overflow"_s, ProgID());
    m_TextParts.insert(Index, m_TextParts.at(Index - 1));
    return true;
}

QString TWXColorLabel::LineSample() const
{
    QString sample;
    for (qsizetype i = 1; i < m_TextParts.size(); ++i) {
        if (m_TextParts.at(i).NewLine)
            sample += u"ABCD\r\n"_s;
    }
    return sample;
}

void TWXColorLabel::DrawCaption()
{
    const QFont base = font();
    platform::IgnoreErrors([&] { ParseCaption(); });
    if (m_Autosize) {
        qint32 w = 0;
        for (qsizetype i = 0; i < m_TextParts.size(); ++i) {
            const TextPart &part = m_TextParts.at(i);
            const QFontMetricsF metrics(partFont(base, part, true));
            const QStringView measured = startWiderThan(metrics, part.Text, MaxSizeTwips);
            const double partTwips = qMin(textTwips(metrics, measured), double(MaxSizeTwips));
            w = qMin(w + qint32(platform::vb::RoundHalfEven(partTwips)) + PartPaddingTwips,
                     MaxSizeTwips);
            m_ResizeLock = true;
            if (widthTwips() < w)
                setWidthTwips(w);
            if (i + 1 < m_TextParts.size() && m_TextParts.at(i + 1).NewLine)
                w = 0;
        }
    }
    m_ResizeLock = false;
    if (m_WordWrap || m_Autosize) {
        // One line per line break of the sample, and the line after the last one.
        const qsizetype lines = LineSample().count(u"\r\n"_s) + 1;
        const double lineTwips = QFontMetricsF(base).height() * platform::TwipsPerPixel;
        setHeightTwips(int(qMin(platform::vb::RoundHalfEven(double(lines) * lineTwips),
                                double(MaxSizeTwips))));
    }
    // Printed last, on the surface of the final size; a nested drawing of a height change
    // has printed the same parts already.
    platform::IgnoreErrors([&] {
        QPainter *p = beginSurface();
        Cls();
        const qreal right = width();
        const qreal bottom = height();
        QPointF at(0, 0);
        for (qsizetype i = 0; i < m_TextParts.size(); ++i) {
            const TextPart &part = m_TextParts.at(i);
            const QFont f = partFont(base, part, true);
            const QFontMetricsF metrics(f);
            // Only what can show is printed: the surface cuts off the rest anyway.
            if (at.x() < right && at.y() < bottom) {
                const QStringView shown = startWiderThan(metrics,
                                                         part.Text,
                                                         (right - at.x()) * platform::TwipsPerPixel);
                const QString text = printable(shown);
                p->setFont(f);
                p->setPen(resolve(quint32(part.Color)));
                p->drawText(QPointF(at.x(), at.y() + metrics.ascent()), text);
                at.rx() += metrics.horizontalAdvance(text);
            }
            if (i + 1 < m_TextParts.size() && m_TextParts.at(i + 1).NewLine)
                at = QPointF(0, at.y() + metrics.height());
        }
        endSurface();
    });
}

} // namespace qx
