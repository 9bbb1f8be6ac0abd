// A run of text and inline tags, broken into lines, aligned and drawn.
#include "HtmlLayout.h"

#include <platform/runtime/VBConvert.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::html {

namespace {

// Halves go to the even neighbour, so 10.5 gives 10 and 11.5 gives 12.
qint32 rounded(double value)
{
    return qint32(platform::vb::RoundHalfEven(value));
}

// Replaced here and not before the text is split into words, so "a&nbsp;b" stays one word and
// cannot be broken across lines.
QString withBlanks(const QString &word)
{
    return QString(word).replace(u"&nbsp;"_s, u" "_s);
}

// True for the empty words that doubled blanks leave behind. A raw "&nbsp;" is not empty by this
// test, so it is still printed.
bool isEmptyWord(const QString &word)
{
    for (const QChar c : word) {
        if (c != u' ')
            return false;
    }
    return true;
}

} // namespace

// One line of a run as measured.
struct HtmlLayout::Line
{
    // Both ends of the range are inclusive. lastRecord can lie on an inline tag behind the last
    // word; lastWord then belongs to an earlier record.
    qint16 firstRecord = 0;
    qsizetype firstWord = 0;
    qint16 lastRecord = 0;
    qsizetype lastWord = 0;
    // A horizontal position, not a width: it starts at the line's left end and grows with each
    // word.
    qint32 rightEnd = 0;
    // Used while measuring to decide about blanks and fit; the drawing takes the words from the
    // records.
    QString text;
};

bool HtmlLayout::mblnIsInlineTag(qint32 tagCode)
{
    return IsInline(tagCode);
}

void HtmlLayout::mApplyDefaultFont()
{
    m_surface.setFontName(m_engine.DefaultFontName);
    m_surface.setFontSize(m_engine.DefaultFontSize);
    m_surface.setForeColor(m_engine.DefaultTextColor);
    m_surface.setBold(false);
    m_surface.setItalic(false);
    m_surface.setUnderline(false);
}

// Runs once while measuring and again while drawing, so that the words are drawn in the fonts they
// were measured in. It changes the surface and the pen, which is why mLayoutTextRun restores the
// starting style between the two.
void HtmlLayout::mApplyInlineTag(qint16 index, PenState &pen)
{
    const tHtmlElement &rec = m_engine.mElements()[index];
    switch (rec.lngTagCode) {
    case Bold:
    case BoldEnd:
        m_surface.setBold(rec.lngTagCode == Bold);
        break;
    case Italic:
    case ItalicEnd:
        m_surface.setItalic(rec.lngTagCode == Italic);
        break;
    case Underline:
    case UnderlineEnd:
        m_surface.setUnderline(rec.lngTagCode == Underline);
        break;
    case Font:
        // A setting the surface refuses is skipped; the others still apply.
        m_surface.setFontName(rec.strFontName);
        m_surface.setFontSize(rec.sngFontSize);
        m_surface.setForeColor(rec.lngColor);
        // Remembered so that the end of BIG or SMALL can return to this size; those two tags leave
        // the field alone.
        pen.FontSize = rec.sngFontSize;
        resetLineHeight(pen);
        resetIndentUnit(pen);
        break;
    case FontEnd:
        mApplyDefaultFont();
        pen.FontSize = m_engine.DefaultFontSize;
        break;
    case Big:
    case Small:
        m_surface.setFontSize(rec.sngFontSize);
        break;
    case BigEnd:
    case SmallEnd:
        m_surface.setFontSize(pen.FontSize);
        m_surface.setBold(false);
        resetLineHeight(pen);
        resetIndentUnit(pen);
        break;
    case Anchor: {
        // A HoverIdx of 0 means that no link is under the pointer.
        const bool hovered = m_engine.EnableAnchors && !rec.strHref.isEmpty()
                             && m_settings.HoverIdx != 0 && rec.intIndex == m_settings.HoverIdx;
        m_surface.setForeColor(hovered ? m_settings.LinkHoverColor : m_settings.LinkColor);
        // The underline is not switched on yet; drawWord does that at the link's first visible
        // word.
        pen.LinkPending = true;
        break;
    }
    case AnchorEnd:
        m_surface.setUnderline(false);
        m_surface.setForeColor(m_engine.DefaultTextColor);
        pen.LinkPending = false;
        break;
    default:
        break;
    }
}

// Breaks the run starting at pen.Index into lines without drawing. On return pen.Index is the
// first record behind the run, or the record count at the end of the document. The styles passed
// on the way stay set on the surface and the pen.
void HtmlLayout::measureLines(
        PenState &pen, qint32 RightEdge, qint32 LeftEdge, qint32 RightGap, QList<Line> &lines)
{
    const QList<tHtmlElement> &records = m_engine.mElements();
    const auto count = qint16(records.size());
    const qint32 baseIndent = records[pen.Index].lngIndent;
    // Measured once, in the font the run starts with, and used for the blanks of all its lines.
    const qint32 blank = rounded(m_surface.TextWidth(u" "_s));
    qint16 r = pen.Index;
    qsizetype w = 0;
    bool done = false;
    // Moves the cursor past the record's words to the next word of the run; false at its end.
    const auto nextWordRecord = [&]() {
        for (;;) {
            ++r;
            w = 0;
            if (r >= count)
                return false;
            const tHtmlElement &next = records[r];
            if (!next.blnIsTag) {
                if (next.astrWords.isEmpty())
                    continue; // a run that could not be read has nothing to draw
                return true;
            }
            if (mblnIsInlineTag(next.lngTagCode) || next.lngTagCode == OtherTag) {
                mApplyInlineTag(r, pen);
                // Adds the tag to the current line, so the drawing reaches it there even if the
                // next word moves to a new line.
                if (!lines.isEmpty())
                    lines.last().lastRecord = r;
                continue;
            }
            if (next.lngTagCode == Script) {
                // Up to the closing SCRIPT; without one the run ends.
                while (r < count && !(records[r].blnIsTag && records[r].lngTagCode == ScriptEnd))
                    ++r;
                if (r >= count)
                    return false;
                continue;
            }
            // A tag that is not inline ends the run, and r stays on it for the caller.
            return false;
        }
    };
    // The loop below reads a word straight away, so the cursor must first stand on a record that
    // has one.
    if (records[r].astrWords.isEmpty() && !nextWordRecord())
        done = true;
    while (!done) {
        Line line;
        line.firstRecord = line.lastRecord = r;
        line.firstWord = line.lastWord = w;
        // The first line continues where the pen stands; the following ones begin at the run's
        // indent.
        line.rightEnd = lines.isEmpty() ? pen.X : baseIndent + LeftEdge;
        lines.append(line);
        Line &current = lines.last();
        for (;;) {
            const tHtmlElement &rec = records[r];
            const QString &word = rec.astrWords[w];
            // Words of different records get a blank between them unless the line already ends
            // with one or the record is marked as joined to the text before it.
            const bool separated = !current.text.isEmpty() && !current.text.endsWith(u' ')
                                   && !rec.blnNoBlankBefore;
            const QString separator = separated ? u" "_s : QString();
            // The first word of a line is taken whatever its width. A word wider than the space
            // thus gets a line to itself, and the loop moves on with every line.
            const bool fits = current.text.isEmpty()
                              || m_surface.TextWidth(separator + withBlanks(word))
                                                 + current.rightEnd + RightGap
                                         < RightEdge;
            if (!fits)
                break;
            current.lastRecord = r;
            current.lastWord = w;
            if (w > 0 || separated) {
                current.rightEnd += blank;
                current.text += u' ';
            }
            // With a blank of 5, "red" of 30 and "apple" of 50 at the start of a line at 10, the
            // right end goes from 40 over 45 to 95.
            current.rightEnd += rounded(m_surface.TextWidth(withBlanks(word)));
            current.text += word;
            if (w + 1 < rec.astrWords.size()) {
                ++w;
                continue;
            }
            // Applies the inline tags on the way, so the next word is measured in its own style.
            if (!nextWordRecord()) {
                done = true;
                break;
            }
        }
        Line &ended = lines.last();
        // A blank at the end of a line must not count, or right-aligned and centred lines would
        // sit too far left.
        if (ended.text.endsWith(u' '))
            ended.rightEnd -= blank;
    }
    pen.Index = qMin<qint16>(r, count);
}

// Draws one word at the pen and moves the pen behind it. blankDrawn is shared by the words of the
// run and keeps empty words from adding a second blank.
void HtmlLayout::drawWord(const tHtmlElement &rec,
                          qsizetype word,
                          const Line &line,
                          PenState &pen,
                          bool AlignRight,
                          bool AlignCenter,
                          qint32 RightEdge,
                          qint32 LeftEdge,
                          qint32 RightGap,
                          qint32 indent,
                          bool &blankDrawn)
{
    QList<tHtmlElement> &records = m_engine.mElements();
    const QString &raw = rec.astrWords[word];
    m_surface.CurrentX = pen.X;
    m_surface.CurrentY = pen.Y;
    // At the left start of a line no blank is due, nor before the first word of a record joined to
    // the text before it.
    if (pen.X > indent + LeftEdge && !(rec.blnNoBlankBefore && word == 0)) {
        if (pen.LinkPending) {
            // The blank before a link is passed over, so its underline starts at the letter.
            if (!blankDrawn) {
                m_surface.CurrentX += m_surface.TextWidth(u" "_s);
                blankDrawn = true;
            }
        } else if (!isEmptyWord(raw) && !blankDrawn) {
            // An aligned line starts elsewhere than at the indent, so its start is worked out
            // again and compared with the pen, with one pixel of tolerance. There, too, the blank
            // is left out.
            const bool alignedStart = (AlignRight
                                       && !(pen.X - 1
                                            > RightEdge - (line.rightEnd - LeftEdge) - RightGap))
                                      || (AlignCenter
                                          && !((RightEdge - line.rightEnd) / 2.0 + LeftEdge
                                               < pen.X - 1));
            if (!alignedStart) {
                m_surface.Print(u" "_s);
                blankDrawn = true;
            }
        }
    }
    // Repeated until the link's first visible word, so the link's left side follows the pen to
    // that word.
    if (pen.LinkPending && m_engine.EnableAnchors && pen.OpenAnchor >= 0
        && pen.OpenAnchor < records.size())
        records[pen.OpenAnchor].lngLeft = pen.X;
    if (!isEmptyWord(raw)) {
        if (pen.LinkPending) {
            m_surface.setUnderline(m_settings.UnderlineLinks);
            pen.LinkPending = false;
        }
        m_surface.Print(withBlanks(raw));
        // The next word needs a blank of its own again.
        blankDrawn = false;
    }
    pen.X = rounded(m_surface.CurrentX);
    // Follows the end of the latest word; the closing anchor tag takes it as the link's right
    // side.
    if (pen.OpenAnchor >= 0)
        pen.AnchorRight = pen.X;
}

// Works in two steps: measureLines finds the line breaks, then the lines are placed by their
// alignment and drawn word by word. Along the way the records receive the positions they occupy.
void HtmlLayout::mLayoutTextRun(PenState &pen,
                                bool AlignRight,
                                bool AlignCenter,
                                qint32 RightEdge,
                                qint32 LeftEdge,
                                qint32 RightGap)
{
    QList<tHtmlElement> &records = m_engine.mElements();
    const auto count = qint16(records.size());
    const QFont savedFont = m_surface.font();
    const Colour savedColour = m_surface.ForeColor();
    const bool savedLinkPending = pen.LinkPending;
    const qint32 baseIndent = records[pen.Index].lngIndent;

    QList<Line> lines;
    measureLines(pen, RightEdge, LeftEdge, RightGap, lines);
    // The drawing starts with the style the run began with; the line height and indent unit
    // the measuring left stay.
    pen.LinkPending = savedLinkPending;
    m_surface.setFont(savedFont);
    m_surface.setForeColor(savedColour);

    bool blankDrawn = false;
    qint32 indent = baseIndent;
    const qint32 spacing = m_settings.DefaultSpacing;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const Line &line = lines[k];
        // When the pen is already inside a line, the first line of the run goes on from there and
        // its alignment is not applied.
        if (k == 0 && pen.X != LeftEdge && pen.X != LeftEdge - RightGap) {
            indent = records[line.firstRecord].lngIndent - RightGap;
        } else if (AlignRight) {
            // With edges 0 and 600, no gap and a right end of 200, the line starts at 400;
            // centred, it would start at 200.
            pen.X = RightEdge - (line.rightEnd - LeftEdge) - RightGap;
        } else if (AlignCenter) {
            pen.X = rounded((RightEdge - line.rightEnd) / 2.0) + LeftEdge;
        } else {
            pen.X = indent + LeftEdge;
        }
        qint16 walk = line.firstRecord;
        while (walk <= line.lastRecord) {
            // Tags between the words are handled first, so their style is in force for the next
            // word. They take up no width, hence the same left and right.
            while (walk <= line.lastRecord && records[walk].blnIsTag) {
                tHtmlElement &tag = records[walk];
                tag.lngLeft = pen.X;
                tag.lngTop = pen.Y;
                tag.lngIndent = pen.Indent;
                tag.lngBottom = pen.Y + pen.LineHeight + spacing;
                tag.lngRight = pen.X;
                const qint32 code = tag.lngTagCode;
                if (code == Script) {
                    while (walk < count
                           && !(records[walk].blnIsTag && records[walk].lngTagCode == ScriptEnd))
                        ++walk;
                } else if (code != OtherTag && mblnIsInlineTag(code)) {
                    mApplyInlineTag(walk, pen);
                }
                if (m_engine.EnableAnchors && code == Anchor) {
                    // Kept in the pen, not in this loop, so a link may run on over several lines
                    // until its closing tag.
                    pen.OpenAnchor = walk;
                    pen.AnchorRight = pen.X;
                    tag.lngLeft = pen.X;
                } else if (m_engine.EnableAnchors && code == AnchorEnd && pen.OpenAnchor >= 0) {
                    tHtmlElement &anchor = records[pen.OpenAnchor];
                    anchor.lngBottom = pen.Y + pen.LineHeight + spacing;
                    anchor.lngRight = pen.AnchorRight;
                    pen.OpenAnchor = -1;
                }
                ++walk;
            }
            if (walk <= line.lastRecord && !records[walk].blnIsTag) {
                const tHtmlElement &rec = records[walk];
                // A record broken across lines is drawn in parts: with "one two three" broken
                // after "two", the first line draws words 0 and 1, the next word 2. If the line's
                // last record is a tag, the text before it is drawn to its end.
                const qsizetype from = walk == line.firstRecord ? line.firstWord : 0;
                const qsizetype to = walk == line.lastRecord ? line.lastWord
                                                             : rec.astrWords.size() - 1;
                for (qsizetype word = from; word <= to && word < rec.astrWords.size(); ++word)
                    drawWord(rec,
                             word,
                             line,
                             pen,
                             AlignRight,
                             AlignCenter,
                             RightEdge,
                             LeftEdge,
                             RightGap,
                             indent,
                             blankDrawn);
            }
            // Behind tags at the end of a line, walk is already past the line, so it has to be
            // checked against the record count.
            if (walk < count && records[walk].lngTagCode != CommentOpen) {
                records[walk].lngBottom = pen.Y + 2 * pen.LineHeight + spacing;
                records[walk].lngRight = pen.X;
            }
            ++walk;
        }
        pen.Y += pen.LineHeight;
        m_surface.CurrentY = pen.Y;
        pen.X = indent + LeftEdge;
    }
    // Takes back the last advance and leaves the pen at the top of the last line; closeCell relies
    // on this when it adds one line height.
    pen.Y -= pen.LineHeight;
    pen.AfterBreak = false;
}

} // namespace qx::html
