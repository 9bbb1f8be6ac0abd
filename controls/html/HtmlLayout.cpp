// The layout pass over the records, its block, list and heading rules, and the frame and
// background primitives.
#include "HtmlLayout.h"

#include "../CGradient.h"
#include "../OleColor.h"

#include <platform/runtime/VBConvert.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx::html {

namespace {

qint32 rounded(double value)
{
    return qint32(platform::vb::RoundHalfEven(value));
}

constexpr Colour White = 0xFFFFFFu;
constexpr Colour Black = 0;
constexpr qint16 DeepestList = PenState::ListLevels - 1;
// Well inside 32 bits, so that no later sum overflows.
constexpr qint32 LargestCoordinate = std::numeric_limits<qint32>::max() / 4;

// A picture's size in hundredths of a millimetre, from its own resolution (96 dpi when it
// names none).
double himetricWidth(const QImage &picture)
{
    // A picture 96 pixels wide at the fallback of 3780 gives 96 * 100000 / 3780, about 2540, which
    // is one inch. The test for above 0 also keeps a zero resolution out of the division.
    const int perMetre = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 3780;
    return picture.width() * 100000.0 / perMetre;
}

double himetricHeight(const QImage &picture)
{
    const int perMetre = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 3780;
    return picture.height() * 100000.0 / perMetre;
}

} // namespace

HtmlLayout::HtmlLayout(HtmlEngine &engine, DrawSurface &surface, LayoutSettings &settings)
    : m_engine(engine)
    , m_surface(surface)
    , m_settings(settings)
{}

// Measures with the font set on the surface at this moment, so a font change has to come before
// this call to count.
void HtmlLayout::resetLineHeight(PenState &pen)
{
    pen.LineHeight = rounded(m_surface.TextHeight(u"X"_s) + m_settings.DefaultSpacing);
}

void HtmlLayout::resetIndentUnit(PenState &pen)
{
    pen.IndentUnit = rounded(2 * m_surface.TextWidth(u"W"_s));
}

void HtmlLayout::lineBreak(PenState &pen)
{
    // The height of the finished line is used before the next one is measured. In the other order
    // a line made taller by a picture would be overlapped by what follows.
    pen.Y += pen.LineHeight;
    resetLineHeight(pen);
}

// The flag makes two soft breaks in a row move the pen once: the first breaks the line and sets
// it, the second only clears it. A third would break again.
void HtmlLayout::softBreak(PenState &pen)
{
    if (!pen.AfterBreak) {
        lineBreak(pen);
        pen.AfterBreak = true;
    } else {
        pen.AfterBreak = false;
    }
}

// Goes back to the alignment around the closed block: that of a DIV ancestor if there is one,
// otherwise that of the cell, otherwise centred inside CENTER. The DIV is asked for first and the
// cell only when none is found.
void HtmlLayout::paragraphEnd(tHtmlElement &rec, PenState &pen)
{
    pen.AlignRight = false;
    pen.AlignCenter = false;
    tHtmlElement block;
    if (m_engine.mblnFindAncestor(rec, block, Div) || m_engine.mblnFindAncestor(rec, block, Cell)) {
        pen.AlignRight = block.blnAlignRight;
        pen.AlignCenter = block.blnAlignCenter;
    } else if (m_engine.mblnFindAncestor(rec, block, Center)) {
        pen.AlignCenter = true;
    }
    pen.X = pen.LeftEdge + pen.ListIndent;
    pen.Indent = pen.X - pen.LeftEdge;
    rec.lngIndent = pen.Indent;
    softBreak(pen);
}

bool HtmlLayout::listItem(tHtmlElement &rec, PenState &pen)
{
    // A surplus closing list tag can leave the level at -1, which must not become an array index.
    if (pen.ListLevel < 0 || pen.ListLevel > DeepestList)
        return false;
    pen.X = pen.LeftEdge + pen.ListIndent;
    lineBreak(pen);
    rec.lngTop = pen.Y;
    rec.lngIndent = pen.ListIndent;
    auto &level = pen.aintLists[size_t(pen.ListLevel)];
    // Numbered level: the count is raised before use, so a list that starts at 0 gives its first
    // item number 1.
    if (level[0]) {
        ++level[1];
        rec.blnNumbered = true;
        rec.intItemNo = level[1];
    }
    m_surface.CurrentY = pen.Y;
    m_surface.CurrentX = pen.LeftEdge + rec.lngIndent;
    const QString marker = rec.blnNumbered ? QString::number(rec.intItemNo) + u". "_s
                                           : u"\u2022  "_s;
    m_surface.Print(marker);
    pen.X += rounded(m_surface.TextWidth(marker));
    // The record keeps the marker's indent, while the pen's indent moves behind the marker for the
    // text that follows. With a left edge of 4, a list indent of 30 and a marker 12 wide, X
    // becomes 46 and the indent 42.
    pen.Indent = pen.X - pen.LeftEdge;
    return true;
}

// Moves the pen and changes the surface's font and colours for one tag. The loop has already
// stored the pen's position in the record, so a case writes the record's top or indent only where
// its own differs.
bool HtmlLayout::applyTag(tHtmlElement &rec, PenState &pen, bool secondPass)
{
    switch (rec.lngTagCode) {
    case Table:
    case TableEnd:
    case Row:
    case RowEnd:
    case Cell:
    case CellEnd:
        return tableTag(rec, pen, secondPass);
    case Anchor:
        anchorTag(rec, pen);
        break;
    case AnchorEnd:
        anchorEnd(pen);
        break;
    case Image:
        image(rec, pen, secondPass);
        break;
    case Bold:
    case BoldEnd:
    case Italic:
    case ItalicEnd:
    case Underline:
    case UnderlineEnd:
    case Big:
    case Small:
        mApplyInlineTag(rec.intIndex, pen); // the same as inside a run
        break;
    case Paragraph:
    case Div:
        pen.X = pen.LeftEdge + pen.ListIndent;
        pen.Y += pen.LineHeight;
        pen.Indent = pen.X - pen.LeftEdge;
        rec.lngIndent = pen.Indent;
        resetLineHeight(pen);
        pen.AlignRight = rec.blnAlignRight;
        pen.AlignCenter = rec.blnAlignCenter;
        if (m_surface.ScaleWidth() == pen.RightEdge)
            pen.RightEdge = m_surface.ScaleWidth() - m_settings.DefaultPadding - 3;
        break;
    case ParagraphEnd:
    case DivEnd:
        paragraphEnd(rec, pen);
        break;
    case LineBreak:
        pen.X = pen.LeftEdge + pen.ListIndent;
        lineBreak(pen);
        pen.Indent = pen.X - pen.LeftEdge;
        rec.lngIndent = pen.Indent;
        pen.AfterBreak = true;
        break;
    case Rule:
        // A rule ignores the list indent, and the pen then moves down by the spacing plus the line
        // itself, not by a line height.
        pen.X = pen.LeftEdge;
        rec.lngTop = pen.Y;
        m_surface.Line(pen.LeftEdge, pen.Y, pen.RightEdge - m_settings.DefaultPadding, pen.Y, Black);
        pen.Y += m_settings.DefaultSpacing + 1;
        break;
    case List:
    case OrderedList: {
        if (pen.ListLevel < 0 || pen.ListLevel >= DeepestList)
            return false; // a 17th level, or one below the first, ends the pass
        ++pen.ListLevel;
        // The entry may still hold the count of an earlier list at this depth, so a numbered list
        // starts it again. A bulleted list can leave it, because the count is read only while the
        // first value is set.
        auto &level = pen.aintLists[size_t(pen.ListLevel)];
        level[0] = rec.lngTagCode == OrderedList;
        if (rec.lngTagCode == OrderedList)
            level[1] = 0;
        pen.ListIndent += pen.IndentUnit;
        // Text directly in the list stands one unit further in than its markers: with a unit of
        // 20, the second level has a list indent of 40 and a text indent of 60.
        pen.Indent = pen.ListIndent + pen.IndentUnit;
        rec.lngIndent = pen.Indent;
        // Only the outermost list breaks the line here; the items of a nested one begin with a
        // line break of their own.
        if (pen.ListLevel == 1 && !pen.AfterBreak) {
            lineBreak(pen);
            pen.AfterBreak = true;
        } else {
            pen.AfterBreak = false;
        }
        break;
    }
    case ListEnd:
    case OrderedListEnd:
        if (pen.ListLevel < 0 || pen.ListLevel > DeepestList)
            return false;
        pen.aintLists[size_t(pen.ListLevel)][0] = false;
        --pen.ListLevel; // may go below 0: the next list tag ends the pass
        // A heading or font tag inside the list may have changed the unit since it was added, so
        // the subtraction can overshoot; the indent stops at 0.
        pen.ListIndent = qMax(0, pen.ListIndent - pen.IndentUnit);
        pen.Indent = pen.ListIndent;
        rec.lngIndent = pen.ListIndent;
        if (pen.ListLevel == 0 && !pen.AfterBreak) {
            lineBreak(pen);
            pen.AfterBreak = true;
        } else {
            pen.AfterBreak = false;
        }
        break;
    case ListItem:
        return listItem(rec, pen);
    case Font:
        m_surface.setFontName(rec.strFontName);
        m_surface.setFontSize(rec.sngFontSize);
        m_surface.setForeColor(rec.lngColor);
        // Remembered so that the end of a heading, BIG or SMALL can return to this size and not to
        // the default.
        pen.FontSize = rec.sngFontSize;
        break;
    case FontEnd:
        mApplyDefaultFont();
        pen.FontSize = m_engine.DefaultFontSize;
        resetLineHeight(pen);
        resetIndentUnit(pen);
        break;
    case Blockquote:
        // Leaves a blank line above the quotation by moving down twice, or once when a break has
        // just been made.
        pen.Y += pen.LineHeight;
        if (!pen.AfterBreak)
            lineBreak(pen);
        pen.X = pen.LeftEdge + pen.IndentUnit;
        pen.ListIndent += pen.IndentUnit;
        pen.Indent = pen.ListIndent;
        rec.lngIndent = pen.Indent;
        break;
    case BlockquoteEnd:
        lineBreak(pen);
        pen.X -= pen.IndentUnit;
        pen.ListIndent -= pen.IndentUnit;
        pen.Indent = pen.ListIndent;
        rec.lngIndent = pen.Indent;
        break;
    case Heading:
        pen.X = pen.LeftEdge + pen.ListIndent;
        // Size and weight are set before measuring, so that the line height and indent unit are
        // those of the heading's font.
        m_surface.setFontSize(rec.sngFontSize);
        m_surface.setBold(true);
        resetLineHeight(pen);
        resetIndentUnit(pen);
        // A heading at the top of the page or in a table gets no extra line above it.
        if (m_surface.CurrentY > m_settings.DefaultPadding && !pen.InTable)
            lineBreak(pen);
        break;
    case HeadingEnd:
    case BigEnd:
    case SmallEnd:
        pen.X = pen.LeftEdge + pen.ListIndent;
        // The break comes while the heading's line height still holds. It measures the next line
        // with the old font, hence the second measurement once size and weight are back.
        lineBreak(pen);
        m_surface.setFontSize(pen.FontSize);
        m_surface.setBold(false);
        resetLineHeight(pen);
        resetIndentUnit(pen);
        break;
    case Center:
    case CenterEnd:
        pen.AlignCenter = rec.lngTagCode == Center;
        break;
    case Script:
    case Style:
        pen.HideText = true;
        break;
    case FormEnd:
    case ScriptEnd:
    case StyleEnd:
        pen.HideText = false;
        break;
    default:
        break; // draws nothing
    }
    return true;
}

// Either pass clears the surface and draws again with a fresh pen. What carries over is the
// document width and what the tags wrote into the records, such as picture sizes and slots.
void HtmlLayout::mLayoutDocument(bool SecondPass)
{
    QList<tHtmlElement> &records = m_engine.mElements();
    // 1. and 2.
    if (m_settings.Gradient) {
        m_surface.Cls();
        CGradient gradient;
        gradient.setAngle(m_settings.GradientAngle);
        gradient.setColor1(int(m_engine.BackColor));
        gradient.setColor2(int(m_settings.BackColor2));
        const QSize size(m_surface.ScaleWidth(), m_surface.ScaleHeight());
        m_surface.paint([&](QPainter &painter) { gradient.Draw(painter, size); });
    } else {
        m_surface.setBackColor(m_engine.mlngCurBackColor());
        m_surface.Cls();
    }
    // 3.
    if (!SecondPass)
        mlngDocWidth = m_settings.ViewPort.width();
    // The height is found anew in both passes. The width is not, since pictures widen it in the
    // first pass only.
    mlngDocHeight = m_settings.ViewPort.height();
    // 4. and 5.
    PenState pen;
    // The font comes first, because the two measurements below are taken with it.
    mApplyDefaultFont();
    pen.FontSize = m_engine.DefaultFontSize;
    resetLineHeight(pen);
    resetIndentUnit(pen);
    // 6.
    pen.LeftEdge = m_settings.DefaultPadding;
    pen.RightEdge = m_surface.ScaleWidth() - m_settings.DefaultPadding - 5;
    pen.X = pen.LeftEdge;
    pen.Y = m_settings.DefaultPadding;
    // 7.
    if (!m_engine.mstrBackgroundSrc().isEmpty())
        mTileBackground(0);
    // 8.
    pen.Index = 1;
    // Without a BODY record the index runs to the end, and nothing but the background is drawn.
    while (pen.Index < records.size() && records[pen.Index].lngTagCode != Body)
        ++pen.Index;

    while (pen.Index < records.size()) {
        tHtmlElement &rec = records[pen.Index];
        rec.lngTop = pen.Y;
        rec.lngIndent = 0;
        rec.lngLeft = pen.X;
        // A cell keeps its own centring and does not take over the pen's. For the other records
        // the flag is only ever added to here, so it stays set for the next pass.
        if (rec.lngTagCode != Cell)
            rec.blnAlignCenter = rec.blnAlignCenter || pen.AlignCenter;
        if (!rec.blnIsTag) {
            if (pen.HideText || rec.astrWords.isEmpty()) {
                ++pen.Index;
            } else {
                rec.lngIndent = pen.Indent;
                // In a cell the text keeps half the cell spacing off both edges.
                const qint32 half = pen.InTable && pen.TableDepth > 0 ? pen.table().Spacing / 2 : 0;
                // The run moves the index past the records it has used, so this branch must not
                // advance it as the others do.
                mLayoutTextRun(pen,
                               pen.AlignRight,
                               pen.AlignCenter,
                               pen.RightEdge,
                               pen.LeftEdge + half,
                               pen.InTable ? half : m_settings.DefaultSpacing);
            }
        } else {
            if (!applyTag(rec, pen, SecondPass))
                return; // what was drawn stays
            if (rec.lngTagCode != CommentOpen) {
                // Taken after the tag has acted, so the box reaches down to the line the tag left
                // the pen on.
                rec.lngBottom = pen.Y + pen.LineHeight + m_settings.DefaultSpacing;
                rec.lngRight = pen.AnchorRight;
            }
            ++pen.Index;
        }
        // The height grows once the pen is within 10 of the end: at a height of 300 and a line
        // height of 20, Y 290 changes nothing and Y 291 makes it 311.
        if (pen.Y > mlngDocHeight - 10)
            mlngDocHeight = pen.Y + pen.LineHeight;
        // Checked after each step, so that a very long or wide document ends the pass before the
        // sums can overflow.
        if (pen.Y > LargestCoordinate || qAbs(pen.X) > LargestCoordinate)
            return;
    }
}

void HtmlLayout::mDrawBevel(bool Sunken, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom)
{
    // White edges would vanish on a white surface, so the button face colour stands in for them
    // there.
    const Colour light = m_surface.BackColor() == White ? OleColor::ButtonFace : White;
    const Colour dark = OleColor::ButtonShadow;
    const Colour topLeft = Sunken ? dark : light;
    const Colour bottomRight = Sunken ? light : dark;
    m_surface.Line(Left, Top, Right, Top, topLeft);
    m_surface.Line(Left, Top, Left, Bottom, topLeft);
    m_surface.Line(Right, Top, Right, Bottom, bottomRight);
    m_surface.Line(Left, Bottom, Right + 1, Bottom, bottomRight);
}

QSize HtmlLayout::tileCounts(QSize surface, QSize tile)
{
    // These are last indexes counted from 0, not numbers of tiles. A surface of 100 by 100 with
    // tiles of 30 gives 3 and 4: columns 0 to 3 cover 120, and the extra row fills the gap when
    // the tiles are shifted up. The tile's sides must be above 0.
    return {rounded(double(surface.width()) / tile.width()),
            rounded(double(surface.height()) / tile.height() + 1)};
}

void HtmlLayout::mTileBackground(qint32 YOffset)
{
    QImage picture;
    if (LoadImage) {
        QString source = m_engine.mstrBackgroundSrc();
        // The host may change the source it is given, so the result is handed back to the engine.
        LoadImage(source, picture);
        m_engine.setBackgroundSource(source);
    }
    if (picture.isNull())
        return;
    // The size follows the picture's resolution: twice the dots per metre make a tile half as
    // large.
    const int width = rounded(DrawSurface::HimetricToPixels(himetricWidth(picture)));
    const int height = rounded(DrawSurface::HimetricToPixels(himetricHeight(picture)));
    if (width <= 0 || height <= 0)
        return; // nothing to tile with
    const QSize last = tileCounts({m_surface.ScaleWidth(), m_surface.ScaleHeight()},
                                  {width, height});
    // Whole tiles drop out of the offset: 250 with tiles 100 high leaves 50, and row 0 starts at
    // -50.
    const int shift = YOffset % height;
    // Only the tiles that reach into the drawn window: a large page has millions.
    const QRect window = m_surface.window();
    // Row r starts at r * height - shift, so the shift is added back before dividing. With height
    // 100 and shift 50, a window top of 120 falls in row 1, which covers 50 to 149.
    const int firstRow = qMax(0, (window.top() + shift) / height);
    const int lastRow = qMin(last.height(), (window.bottom() + shift) / height);
    const int firstColumn = qMax(0, window.left() / width);
    const int lastColumn = qMin(last.width(), window.right() / width);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c)
            m_surface.PaintPicture(picture, c * width, r * height - shift, width, height);
    }
}

} // namespace qx::html
