// The markup label's drawing: word wrap into lines, printing part by part, automatic size.
#include "TWXColorLabel.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBConvert.h>

#include <QFontMetricsF>
#include <QPainter>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr qsizetype MaxParts = std::numeric_limits<qint16>::max();
// Extra width per part of an automatic width, twips.
constexpr qint32 PartPaddingTwips = 90;
// Texts longer than this are first measured by their start: what does not fit is known
// without laying out the whole text.
constexpr qsizetype MeasureChunk = 1024;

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

// Whether text is at most room twips wide; width gets its width when it is.
bool fitsWithin(const QFontMetricsF &metrics, QStringView text, double room, double *width = nullptr)
{
    if (text.size() > MeasureChunk && textTwips(metrics, text.first(MeasureChunk)) > room)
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

// Breaks text at the last blank before which it still fits left twips; widths grow with the
// text, so the search ends at the first word that no longer fits.
Split splitToFit(const QFontMetricsF &metrics, QStringView text, qint32 left)
{
    const qsizetype length = text.size();
    auto nextBlank = [&](qsizetype from) {
        const qsizetype at = text.indexOf(u' ', from);
        return at < 0 ? length : at;
    };
    auto noRoom = [&] {
        const qsizetype first = text.indexOf(u' ');
        if (first < 0)
            return Split{{}, length, true};
        return Split{text.first(first), skipBlanks(text, first + 1), true};
    };
    qsizetype p = nextBlank(0);
    while (p < length) {
        const qsizetype q = nextBlank(p + 1);
        if (!fitsWithin(metrics, text.first(p), left))
            break;
        if (!fitsWithin(metrics, text.first(q), left)) {
            QStringView head = text.first(p);
            while (!head.isEmpty() && head.back() == u' ')
                head.chop(1);
            return Split{head, skipBlanks(text, p + 1), false};
        }
        p = q;
    }
    return noRoom();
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
    // The wrapped list is built in order: a split part's tail stays a view of its text until
    // it is placed, so that a long part is not copied once per line.
    QList<TextPart> wrapped;
    wrapped.reserve(m_TextParts.size());
    qsizetype taken = 0;
    TextPart piece = m_TextParts.at(taken++);
    QString source = piece.Text;
    qsizetype from = 0;
    double x = 0;
    auto place = [&](QStringView text) {
        TextPart done = piece;
        done.Text = text.toString();
        wrapped.append(done);
    };
    auto takeNext = [&] {
        if (taken >= m_TextParts.size())
            return false;
        piece = m_TextParts.at(taken++);
        source = piece.Text;
        from = 0;
        return true;
    };
    bool complete = true;
    for (;;) {
        const QFontMetricsF metrics(partFont(base, piece, false));
        if (piece.NewLine)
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
        const Split split = splitToFit(metrics, text, left);
        if (!isBlank(split.head)) {
            if (split.noRoom && !piece.NewLine) {
                piece.NewLine = true;
                continue;
            }
            if (wrapped.size() + 1 + (m_TextParts.size() - taken) >= MaxParts) {
                complete = false;
                break;
            }
            place(split.head);
            from += split.tailStart;
            piece.NewLine = true;
            continue;
        }
        if (!piece.NewLine) {
            piece.NewLine = true;
            continue;
        }
        // Not even a first word fits a whole line: the part runs past the right edge.
        place(text);
        if (!takeNext())
            break;
        piece.NewLine = true;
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
    const QFontMetricsF metrics(partFont(font(), part, false));
    const Split split = splitToFit(metrics, part.Text, left);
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
            w += qint32(platform::vb::RoundHalfEven(textTwips(metrics, part.Text)))
                 + PartPaddingTwips;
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
        setHeightTwips(int(platform::vb::RoundHalfEven(double(lines) * lineTwips)));
    }
    // Printed last, on the surface of the final size; a nested drawing of a height change
    // has printed the same parts already.
    platform::IgnoreErrors([&] {
        QPainter *p = beginSurface();
        Cls();
        QPointF at(0, 0);
        for (qsizetype i = 0; i < m_TextParts.size(); ++i) {
            const TextPart &part = m_TextParts.at(i);
            const QFont f = partFont(base, part, true);
            const QFontMetricsF metrics(f);
            const QString text = printable(part.Text);
            p->setFont(f);
            p->setPen(resolve(quint32(part.Color)));
            p->drawText(QPointF(at.x(), at.y() + metrics.ascent()), text);
            at.rx() += metrics.horizontalAdvance(text);
            if (i + 1 < m_TextParts.size() && m_TextParts.at(i + 1).NewLine)
                at = QPointF(0, at.y() + metrics.height());
        }
        endSurface();
    });
}

} // namespace qx
