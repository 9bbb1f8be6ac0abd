// Links and pictures met by the layout loop itself.
#include "HtmlLayout.h"

#include <platform/runtime/VBConvert.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::html {

namespace {

qint32 rounded(double value)
{
    return qint32(platform::vb::RoundHalfEven(value));
}

// A picture's size in hundredths of a millimetre, from its own resolution (96 dpi when it
// names none).
double himetric(int pixels, int dotsPerMetre)
{
    return pixels * 100000.0 / (dotsPerMetre > 0 ? dotsPerMetre : 3780);
}

} // namespace

// Without a target the anchor keeps the text colour, but it is still noted as open so that its
// closing tag can complete its box.
void HtmlLayout::anchorTag(tHtmlElement &rec, PenState &pen)
{
    if (!m_engine.EnableAnchors)
        return;
    if (!rec.strHref.isEmpty()) {
        // 0 means that no link is hovered, so it must not match a record's index.
        const bool hovered = m_settings.HoverIdx != 0 && m_settings.HoverIdx == rec.intIndex;
        m_surface.setForeColor(hovered ? m_settings.LinkHoverColor : m_settings.LinkColor);
        pen.LinkPending = true;
    }
    pen.OpenAnchor = rec.intIndex;
    pen.AnchorRight = pen.X;
}

void HtmlLayout::anchorEnd(PenState &pen)
{
    if (!m_engine.EnableAnchors)
        return;
    m_surface.setUnderline(false);
    pen.LinkPending = false;
    m_surface.setForeColor(m_engine.DefaultTextColor);
    QList<tHtmlElement> &records = m_engine.mElements();
    // With no anchor open the index is -1, and a stray closing tag only resets the colours.
    if (pen.OpenAnchor >= 0 && pen.OpenAnchor < records.size()) {
        tHtmlElement &anchor = records[pen.OpenAnchor];
        // The box belongs to the opening record, whose top and left the loop stored when it met
        // the tag. At Y 50 with spacing 4 and line height 20, its bottom is 66.
        anchor.lngBottom = pen.Y - m_settings.DefaultSpacing + pen.LineHeight;
        anchor.lngRight = pen.AnchorRight;
        pen.OpenAnchor = -1;
    }
}

// Keeps one scaled copy per slot and renews it when the host's picture or the wanted size changes.
// The slot must exist in the list. The result refers into the hash, which a call for another slot
// may rearrange, so it has to be used at once.
const QImage &HtmlLayout::shownPicture(qint32 slot, QSize size)
{
    const QImage &source = mImages[slot];
    ShownPicture &shown = m_shownImages[slot];
    if (shown.source != source.cacheKey() || shown.picture.size() != size) {
        shown.source = source.cacheKey();
        shown.picture = source.size() == size
                                ? source
                                : source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return shown.picture;
}

void HtmlLayout::image(tHtmlElement &rec, PenState &pen, bool secondPass)
{
    // 1. and 2.: the host is asked once per record.
    if (rec.lngImageSlot == 0) {
        // The slot is taken before the host is asked and stays taken if no picture comes, so a
        // failed source is not requested again in the next pass.
        const auto slot = qint32(mImages.size());
        rec.lngImageSlot = slot;
        mImages.append(QImage());
        QString source = rec.strSrc;
        if (LoadImage)
            LoadImage(source, mImages[slot]);
        const QImage &picture = mImages[slot];
        // A size already in the record wins; a side that is 0 is filled from the picture, each on
        // its own.
        if (!picture.isNull()) {
            if (rec.lngImgWidth == 0)
                rec.lngImgWidth = rounded(DrawSurface::HimetricToPixels(
                        himetric(picture.width(), picture.dotsPerMeterX())));
            if (rec.lngImgHeight == 0)
                rec.lngImgHeight = rounded(DrawSurface::HimetricToPixels(
                        himetric(picture.height(), picture.dotsPerMeterY())));
        } else {
            // The border makes a frame visible where the picture is missing.
            rec.intBorder = 1;
        }
    }
    // Placed alike in every pass: the break, the centring, the space before and the frame.
    if (pen.Y > m_settings.DefaultPadding && !pen.InTable && !pen.AfterBreak) {
        pen.Y += pen.LineHeight;
        rec.lngTop = pen.Y;
        resetLineHeight(pen);
    }
    if (pen.AlignCenter || rec.blnAlignCenter) {
        rec.blnAlignCenter = true;
        // Between edges 4 and 204 a picture 100 wide starts at 54. One wider than the room would
        // start left of the edge and is held there.
        pen.X = qMax(pen.LeftEdge,
                     (pen.RightEdge - pen.LeftEdge - rec.lngImgWidth) / 2 + pen.LeftEdge);
    }
    pen.X += rec.intHSpace;
    if (rec.intBorder > 0) {
        mDrawBevel(true,
                   pen.X,
                   pen.Y + rec.intVSpace,
                   pen.X + rec.lngImgWidth + rec.intBorder,
                   pen.Y + rec.intVSpace + rec.lngImgHeight + rec.intBorder);
        pen.X += rec.intBorder;
    }
    // 3. to 7.
    const QRect box(pen.X, pen.Y + rec.intVSpace, rec.lngImgWidth, rec.lngImgHeight);
    // Visibility is tested before the scaled copy is requested, so pictures outside the window
    // cost no scaling.
    if (rec.lngImageSlot > 0 && rec.lngImageSlot < mImages.size()
        && !mImages[rec.lngImageSlot].isNull() && !box.isEmpty() && m_surface.shows(box))
        m_surface.PaintPicture(shownPicture(rec.lngImageSlot, box.size()),
                               box.x(),
                               box.y(),
                               box.width(),
                               box.height());
    // The space and border on the left are already passed; these are the ones on the right. A
    // width of 100, border 1 and space 5 move the pen by 112 in all.
    pen.X += rec.lngImgWidth + rec.intBorder + rec.intHSpace;
    // The line only grows, so the next break clears the tallest picture on it.
    const qint32 pictureLine = rec.lngImgHeight + rec.intBorder + rec.intVSpace;
    if (pen.LineHeight < pictureLine)
        pen.LineHeight = pictureLine;
    pen.AnchorRight = pen.X;
    if (!secondPass && m_settings.EnableScroll != 0
        && mlngDocWidth < pen.X + m_settings.DefaultPadding)
        mlngDocWidth = pen.X + m_settings.DefaultPadding;
}

} // namespace qx::html
