/*
 * Fills a target's background with copies of one picture, working in the target's scale units.
 * Init measures the tile, Resize notes which sides have outgrown the size at the last Paint, and
 * Paint turns that note into start edges for TileArea, which walks the whole grid from the scale
 * origin and paints the tiles that reach them. Until Init has run the tile size is 0 and TileArea
 * paints nothing.
 */
#include "clsTilePicture.h"

#include "TWQXkit2.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/VBConvert.h>

#include <QImage>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// A length passed through text in the user's number format and read back by a parser that
// knows only the point: where the format writes a decimal comma the fraction is lost.
float throughUserText(double value)
{
    QLocale locale;
    // A group separator would end the number early: 1234.5 written as "1,234.5" would be read back
    // as 1.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return float(platform::vb::Val(locale.toString(value, 'g', 7)));
}

double himetricOf(int pixels, int dotsPerMeter)
{
    // 1 m = 100000 hundredths of a millimetre; pictures without a resolution count as 96 dpi.
    const double perMeter = dotsPerMeter > 0 ? dotsPerMeter : 96 / 0.0254;
    // 96 pixels without a resolution give 96 * 100000 / 3779.53, about 2540, which is one inch.
    return pixels * 100000.0 / perMeter;
}

} // namespace

QString clsTilePicture::ProgID()
{
    return TWQXkit2::ProgID(u"clsTilePicture"_s);
}

double clsTilePicture::HimetricWidth(const QPixmap &picture)
{
    return himetricOf(picture.width(), picture.toImage().dotsPerMeterX());
}

double clsTilePicture::HimetricHeight(const QPixmap &picture)
{
    return himetricOf(picture.height(), picture.toImage().dotsPerMeterY());
}

void clsTilePicture::setObject(TileTarget *target)
{
    if (!target) {
        mObject = nullptr;
        return;
    }
    switch (target->TargetKind()) {
    case TileTarget::Kind::Form:
    case TileTarget::Kind::PictureBox:
    case TileTarget::Kind::UserControl:
    case TileTarget::Kind::UserDocument:
    case TileTarget::Kind::PropertyPage:
        mObject = target;
        return;
    case TileTarget::Kind::MDIForm:
    case TileTarget::Kind::Other:
        break;
    }
    throw platform::ComError(380, u"Invalid property value"_s);
}

TileTarget &clsTilePicture::target() const
{
    if (!mObject)
        throw platform::ComError(91, u"Object variable or With block variable not set"_s);
    return *mObject;
}

void clsTilePicture::Init(TileTarget *target, const QPixmap &picture)
{
    setObject(target);
    // The target comes first because its picture and scale are read here. With a null target,
    // setObject clears the old one and target() then raises error 91.
    mPicture = picture.isNull() ? this->target().Picture() : picture;
    mTileWidth = throughUserText(this->target().ScaleX(HimetricWidth(mPicture)));
    mTileHeight = throughUserText(this->target().ScaleY(HimetricHeight(mPicture)));
}

void clsTilePicture::Resize()
{
    mRepaintKind = 0;
    if (!mObject)
        return;
    // 1 marks a gained width, 2 a gained height, 3 both. The comparison is with the last painted
    // size, so growth spread over several calls before one Paint still counts. A target that only
    // shrank leaves 0, which Paint takes as a full repaint.
    if (mObject->ScaleWidth() > mLastWidth)
        mRepaintKind = 1;
    if (mObject->ScaleHeight() > mLastHeight)
        mRepaintKind |= 2;
}

void clsTilePicture::Paint()
{
    TileTarget &t = target();
    switch (mRepaintKind) {
    case 0:
        TileArea(t.ScaleLeft(), t.ScaleTop(), 0, 0);
        break;
    case 1:
        // The -1 takes the y test out of play. With tiles 100 wide from 0, an old width of 250 and
        // a new one of 400, the columns at 200, 300 and 400 are painted.
        TileArea(mLastWidth, t.ScaleTop(), 0, -1);
        break;
    case 2:
        TileArea(t.ScaleLeft(), mLastHeight, -1, 0);
        break;
    case 3:
        TileArea(mLastWidth, mLastHeight, 0, 0);
        break;
    default:
        break;
    }
    // Stored only after tiling, since the cases above need the old size as their start edge.
    mLastWidth = t.ScaleWidth();
    mLastHeight = t.ScaleHeight();
    mRepaintKind = 0;
}

void clsTilePicture::TileArea(float xFrom, float yFrom, float widthMode, float heightMode)
{
    TileTarget &t = target();
    if (mTileWidth < 1 || mTileHeight < 1)
        return;
    const float left = t.ScaleLeft();
    const float top = t.ScaleTop();
    float right = 0, bottom = 0;
    if (widthMode == 0) {
        right = t.ScaleWidth() + left;
    } else if (widthMode < 0) {
        // Only tiles from the right edge on pass the x test: the y test decides alone.
        right = t.ScaleWidth() + left + mTileWidth;
        xFrom = right;
    } else {
        right = xFrom + widthMode;
    }
    if (heightMode == 0) {
        bottom = t.ScaleHeight() + top;
    } else if (heightMode < 0) {
        bottom = t.ScaleHeight() + top + mTileHeight;
        yFrom = bottom;
    } else {
        bottom = yFrom + heightMode;
    }

    float y = top;
    do {
        float x = left;
        do {
            // Either test is enough, so when both sides grew the painted tiles form an L along the
            // right and the bottom.
            if (x + mTileWidth >= xFrom || y + mTileHeight >= yFrom)
                t.PaintPicture(mPicture, x, y, mTileWidth, mTileHeight);
            // A step lost in the float's precision would never end the row.
            const float nextX = x + mTileWidth;
            // At 16777216, for example, adding 1 to a float rounds back to the same value.
            if (nextX <= x)
                break;
            x = nextX;
        } while (x <= right);
        const float nextY = y + mTileHeight;
        if (nextY <= y)
            break;
        y = nextY;
    } while (y <= bottom);
}

} // namespace qx
