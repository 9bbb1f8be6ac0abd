// The caption frame's painting: caption bar, borders, title, background tiles and the
// caption picture with its bullet.
#include "TWXFrame.h"

#include "OleColor.h"
#include "PathCompaction.h"

#include <platform/runtime/Trap.h>

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The high bit marks an index into the system colours instead of an RGB value; resolve() turns it
// into the colour that is painted.
constexpr quint32 ButtonHighlight = 0x80000014u;
constexpr quint32 DarkShadow3D = 0x80000015u;
constexpr quint32 Light3D = 0x80000016u;

// Rectangles as (left, top, right, bottom), right and bottom outside; an empty or inverted
// one fills nothing.
QRect ltrb(int left, int top, int right, int bottom)
{
    // QRect takes a width and a height, so the outside edges are converted here. Its right() and
    // bottom() then name the last pixel inside: ltrb(0, 0, 10, 5) has right() 9 and bottom() 4.
    return QRect(left, top, right - left, bottom - top);
}

// Callers rely on the size test: a CaptionY of 4 turns a one-row line of the lined caption into a
// rectangle of height -3, which must leave no mark.
void fill(QPainter &p, const QRect &r, const QColor &c)
{
    if (r.width() > 0 && r.height() > 0)
        p.fillRect(r, c);
}

// A one-pixel line inside r.
void frameRect(QPainter &p, const QRect &r, const QColor &c)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // right() and bottom() are the last pixels inside, so 1 is added to get back to outside edges.
    // For ltrb(0, 0, 10, 5) the bottom line fills row 4 from x = 0 to 9.
    fill(p, ltrb(r.left(), r.top(), r.right() + 1, r.top() + 1), c);
    fill(p, ltrb(r.left(), r.bottom(), r.right() + 1, r.bottom() + 1), c);
    fill(p, ltrb(r.left(), r.top(), r.left() + 1, r.bottom() + 1), c);
    fill(p, ltrb(r.right(), r.top(), r.right() + 1, r.bottom() + 1), c);
}

// One edge of a three-dimensional border: top and left in one colour, bottom and right in
// the other.
void edge(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    fill(p, ltrb(r.left(), r.top(), r.right() + 1, r.top() + 1), topLeft);
    fill(p, ltrb(r.left(), r.top(), r.left() + 1, r.bottom() + 1), topLeft);
    // The bottom and right lines are laid last, so the bottom left and top right corner pixels
    // take the bottomRight colour.
    fill(p, ltrb(r.left(), r.bottom(), r.right() + 1, r.bottom() + 1), bottomRight);
    fill(p, ltrb(r.right(), r.top(), r.right() + 1, r.bottom() + 1), bottomRight);
}

int roundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5
    // gives 2 and 3.5 gives 4, where qRound would give 3 and 4.
    return int(std::nearbyint(v));
}

// Turns nine rows of nine characters into a grey picture. Each row must hold at least nine
// characters, because the loop reads them without a length check.
QImage bulletFromRows(const std::array<const char *, 9> &rows)
{
    QImage image(9, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            int level = 0;
            switch (rows[y][x]) {
            case '.':
                level = 255;
                break;
            case 'a':
                level = 214;
                break;
            case 'b':
                level = 222;
                break;
            case 'c':
                level = 231;
                break;
            case 'd':
                level = 239;
                break;
            case 'e':
                level = 247;
                break;
            // A character without a case of its own, such as the X of the outlines, keeps level 0
            // and comes out black.
            default:
                break;
            }
            image.setPixel(x, y, qRgb(level, level, level));
        }
    }
    return image;
}

} // namespace

// Each picture is built once, on the first call, and then shared. The name is compared in upper
// case, which DrawCaptionIcon needs for its "BPoint"; an unknown name gives a null image.
QImage TWXFrame::BulletImage(const QString &name)
{
    static const QImage minus = bulletFromRows({"XXXXXXXXX",
                                                "XaabcdeeX",
                                                "Xabcdee.X",
                                                "Xbcde...X",
                                                "XcXXXXX.X",
                                                "Xde.....X",
                                                "Xee.....X",
                                                "Xe......X",
                                                "XXXXXXXXX"});
    static const QImage plus = bulletFromRows({"XXXXXXXXX",
                                               "X......eX",
                                               "X...X.eeX",
                                               "X...X.edX",
                                               "X.XXXXXcX",
                                               "X...XdcbX",
                                               "X.eeXcbaX",
                                               "XeedcbaaX",
                                               "XXXXXXXXX"});
    static const QImage point = bulletFromRows({"XXXXXXXXX",
                                                "X......eX",
                                                "X.....eeX",
                                                "X.....edX",
                                                "X...XedcX",
                                                "X...edcbX",
                                                "X.eedcbaX",
                                                "XeedcbaaX",
                                                "XXXXXXXXX"});
    const QString key = name.toUpper();
    if (key == u"BMINUS"_s)
        return minus;
    if (key == u"BPLUS"_s)
        return plus;
    if (key == u"BPOINT"_s)
        return point;
    return {};
}

int TWXFrame::titleLeft() const
{
    // The bullet is drawn at x = 6 and is 9 pixels wide, so it ends before x = 15 and the title
    // starts 4 pixels after that.
    if (m_ShowBullet)
        return 19;
    // A left edge outside 0..255 is no left edge.
    if (m_IconLeft != 0)
        return m_IconLeft >= 0 && m_IconLeft <= 255 ? m_IconLeft : 0;
    return 4;
}

// Where the title has to end: the picture's width is kept free at the right. A 16 pixel picture in
// a 200 pixel frame gives 184; paintTitle takes its own margins off that.
int TWXFrame::titleRight(int W) const
{
    if (!m_CaptionIcon.isSet())
        return W;
    return W - m_CaptionIcon.size().width();
}

// Paints the whole frame from back to front: caption bar, caption border, title, background tiles,
// outer border and last the caption picture. Later steps cover earlier ones, so the order decides
// what stays visible; the outer border, for one, has to follow the tiles.
void TWXFrame::drawControl()
{
    const int W = width();
    const int H = height();
    const int C = m_CaptionPixels;
    QPainter *p = beginSurface();
    platform::IgnoreErrors([&] { Cls(); });
    platform::IgnoreErrors([&] { paintCaptionBar(*p, W); });
    platform::IgnoreErrors([&] {
        // One pixel is left free at the left, top and right, where the outer border runs.
        const QRect bar = ltrb(1, 1, W - 1, C);
        switch (m_CaptionBorder) {
        case pbLine:
            frameRect(*p, bar, resolve(m_BorderColor));
            break;
        case pbSunken:
            edge(*p, bar, resolve(OleColor::ButtonShadow), resolve(ButtonHighlight));
            break;
        case pbThinRaised:
            edge(*p, bar, resolve(ButtonHighlight), resolve(OleColor::ButtonShadow));
            break;
        case pbRaised:
            // A raised border is two nested edges, the second one pixel further in.
            edge(*p, bar, resolve(Light3D), resolve(DarkShadow3D));
            edge(*p,
                 bar.adjusted(1, 1, -1, -1),
                 resolve(ButtonHighlight),
                 resolve(OleColor::ButtonShadow));
            break;
        default:
            break;
        }
    });
    platform::IgnoreErrors([&] { paintTitle(*p, W); });
    platform::IgnoreErrors([&] {
        const QSize tile = m_BackgroundImage.size();
        // The tiles begin below the caption bar, at y = C, so they cannot cover the title painted
        // before them.
        TileBitmap(*p, m_BackgroundImage, tile.width(), tile.height(), 0, C, W, H);
    });
    QRect border = ltrb(0, 0, W, H);
    if (m_CaptionBorder == pbRound) {
        const QColor behind = resolve(m_BorderRoundColor);
        // Pixels cut from both ends of the top five rows, to round the corners. With W = 100, row
        // 0 loses x = 0 to 4 and 95 to 99, row 1 loses 0 to 2 and 97 to 99.
        const int corner[] = {5, 3, 2, 1, 1};
        for (int row = 0; row < 5; ++row) {
            fill(*p, ltrb(0, row, corner[row], row + 1), behind);
            fill(*p, ltrb(W - corner[row], row, W, row + 1), behind);
        }
        // The frame now starts under the caption, as a square outline from y = 0 would run through
        // the rounded corners.
        border = ltrb(0, C, W, H);
    }
    switch (m_BorderStyle) {
    case pbLine:
        frameRect(*p, border, resolve(m_BorderColor));
        break;
    case pbRound:
        frameRect(*p, border, resolve(m_BorderColor));
        // Below a rounded caption the frame's top line lies in row C. Painting that row in the
        // surface colour, except for its two end pixels, removes the line and keeps the sides.
        fill(*p, ltrb(1, C, W - 1, C + 1), resolve(surfaceBackColor()));
        break;
    case pbSunken:
        edge(*p, border, resolve(OleColor::ButtonShadow), resolve(ButtonHighlight));
        break;
    case pbThinRaised:
        edge(*p, border, resolve(ButtonHighlight), resolve(OleColor::ButtonShadow));
        break;
    case pbRaised:
        edge(*p, border, resolve(Light3D), resolve(DarkShadow3D));
        edge(*p,
             border.adjusted(1, 1, -1, -1),
             resolve(ButtonHighlight),
             resolve(OleColor::ButtonShadow));
        break;
    default:
        break;
    }
    // The surface is closed before the picture is drawn, because DrawCaptionIcon opens and closes
    // it again itself.
    endSurface();
    // While hot the hover code draws the hot picture right after.
    if (!captionShownHot())
        DrawCaptionIcon(false, false);
}

void TWXFrame::paintCaptionBar(QPainter &p, int W)
{
    const int C = m_CaptionPixels;
    const QPalette palette = this->palette();
    switch (m_CaptionStyle) {
    case pbHozLines: {
        // CaptionY moves only the top of each band.
        int i = 0;
        // Each turn lays three rows in the A colours and covers the third with the B colours. With
        // a CaptionHeight of 5 and a CaptionY of 0, i runs from 0 to 6 and fills rows 0 to 20; the
        // closing band adds rows 21 and 22 without a B line.
        for (; i <= m_CaptionHeight + 1; ++i) {
            QRect band = ltrb(0, m_CaptionY + 3 * i, W, 3 * i + 3);
            PaintGradient(p, m_TopLeftAColor, m_TopRightAColor, band, W, 1, palette);
            QRect line = ltrb(0, m_CaptionY + 3 * i + 2, W, 3 * i + 3);
            PaintGradient(p, m_TopLeftBColor, m_TopRightBColor, line, W, 1, palette);
        }
        QRect last = ltrb(0, m_CaptionY + 3 * i, W, 3 * i + 2);
        PaintGradient(p, m_TopLeftAColor, m_TopRightAColor, last, W, 1, palette);
        break;
    }
    case pbHozSolid: {
        QRect bar = ltrb(0, m_CaptionY, W, C);
        // Direction 0 changes the colour from top to bottom, so the length is the caption's
        // height; pbVerSolid runs from left to right over W.
        PaintGradient(p, m_TopLeftAColor, m_TopRightAColor, bar, C, 0, palette);
        break;
    }
    case pbVerSolid: {
        QRect bar = ltrb(0, m_CaptionY, W, C);
        PaintGradient(p, m_TopLeftAColor, m_TopRightBColor, bar, W, 1, palette);
        break;
    }
    case pbSolid:
        fill(p, ltrb(0, m_CaptionY, W, C), resolve(m_TopLeftAColor));
        break;
    default:
        break;
    }
}

// Fills from the far edge, right or bottom, back towards the near one, starting in colour E and
// mixing in more of S with each band. N is the length the mix is spread over. R is overwritten
// with each band laid, so callers pass a rectangle they no longer need.
void TWXFrame::PaintGradient(
        QPainter &p, quint32 S, quint32 E, QRect &R, int N, int direction, const QPalette &palette)
{
    const QColor s = OleColor::TranslateColor(S, palette);
    const QColor e = OleColor::TranslateColor(E, palette);
    const bool horizontal = direction == 1;
    // Right and bottom as the band edges move, outside the band.
    int right = R.left() + R.width();
    int bottom = R.top() + R.height();
    const int top = R.top();
    const int left = R.left();
    // Long runs use thicker bands to keep their number down: N = 200 gives 1 pixel, N = 600 gives
    // 2.
    const int b = qMax(1, N / 255);
    QColor current = e;
    const auto layBand = [&] {
        if (horizontal) {
            R = ltrb(right - b, top, right, bottom);
            right -= b;
        } else {
            R = ltrb(left, bottom - b, right, bottom);
            bottom -= b;
        }
        fill(p, R, current);
    };
    // Without this exit a length of 0 would divide by zero in the mix below.
    if (N <= 0) {
        // A length of 0 lays one band in the end colour and stops there.
        layBand();
        return;
    }
    // The colour worked out in one turn is used by the next. With N = 4 the first two bands are
    // both pure E, and the following ones hold 1/4, 2/4 and 3/4 of S.
    for (int i = N; i >= 0; i -= b) {
        layBand();
        const double f = double(N - i) / N;
        current = QColor(roundHalfEven(e.red() + f * (s.red() - e.red())),
                         roundHalfEven(e.green() + f * (s.green() - e.green())),
                         roundHalfEven(e.blue() + f * (s.blue() - e.blue())));
    }
}

void TWXFrame::paintTitle(QPainter &p, int W)
{
    const int C = m_CaptionPixels;
    const int L = titleLeft();
    const int T = titleRight(W);
    QString text = m_Caption;
    // The room is measured with every ampersand doubled, as a mnemonic-free title is written;
    // drawn without mnemonics, each pair shows one ampersand, and a single one cut off by the
    // shortening still shows as itself.
    text.replace(u"&"_s, u"&&"_s);
    p.setFont(m_CaptionFont);
    // Without bullet, picture or left edge, a 100 pixel frame has L = 4 and T = 100, which leaves
    // 90 pixels for the text in a drawing rectangle 92 wide.
    text = CompactCaption(text, T - L - 6);
    text.replace(u"&&"_s, u"&"_s);
    int align = Qt::AlignLeft;
    if (m_CaptionAlign == DT_CENTER)
        align = Qt::AlignHCenter;
    else if (m_CaptionAlign == DT_RIGHT)
        align = Qt::AlignRight;
    const int flags = align | Qt::AlignVCenter | Qt::TextSingleLine;
    if (m_Enabled) {
        // The modes are compared by number: those up to ColorUnderline take the hover colour, so
        // the place of a mode in its enum matters.
        const bool hoverColour = captionShownHot() && m_CaptionHoverMode <= ColorUnderline;
        p.setPen(resolve(hoverColour ? m_CaptionFontHoverColor : m_CaptionFontColor));
        p.drawText(ltrb(L, m_CaptionTop, T - 4, C), flags, text);
        return;
    }
    // A disabled title looks engraved: a white copy goes down first, one pixel to the right and
    // below, and the shadow-coloured text is laid over it. The reverse order would put the white
    // on top.
    p.setPen(resolve(0x00FFFFFF));
    p.drawText(ltrb(L + 1, m_CaptionTop + 1, T - 3, C + 1), flags, text);
    p.setPen(resolve(OleColor::ButtonShadow));
    p.drawText(ltrb(L, m_CaptionTop, T - 4, C), flags, text);
}

QString TWXFrame::CompactCaption(const QString &text, int width) const
{
    // In a very narrow frame the room is below zero; the text then stays whole and the drawing
    // rectangle does the clipping.
    if (width < 0)
        return text;
    return CompactPath(text, QFontMetrics(m_CaptionFont), width);
}

// The values w and h are the size of the area, not its far edges, while tw and th cut the tile
// from the picture's top left corner. An unset picture ends in the size test, so callers need not
// check for one.
void TWXFrame::TileBitmap(
        QPainter &p, const StdPicture &picture, int tw, int th, int x0, int y0, int w, int h) const
{
    // A picture without size would be laid without end.
    if (!picture.isBitmap() || tw <= 0 || th <= 0 || w <= 0 || h <= 0)
        return;
    // Tiles from the picture's top left corner at (x0, y0), the last column and row cut.
    p.drawTiledPixmap(QRect(x0, y0, w, h), picture.image().copy(0, 0, tw, th));
}

// Draws the caption picture in its normal, hot or pressed state and then the bullet. Without a
// caption picture it returns at once, and the bullet is not drawn either.
void TWXFrame::DrawCaptionIcon(bool hot, bool pressed)
{
    if (!m_CaptionIcon.isSet())
        return;
    // The pressed picture sits one pixel off, so the frame is repainted first to remove the old
    // one. This must come before beginSurface below, as drawControl opens the surface itself; it
    // calls back here at most with (false, false), so the recursion ends.
    if (hot && pressed)
        drawControl();
    const bool useCaptionIcon = !m_CollapseIcon.isSet() || m_Expandiert;
    const StdPicture &picture = useCaptionIcon ? m_CaptionIcon : m_CollapseIcon;
    QString bullet = useCaptionIcon ? u"BMINUS"_s : u"BPLUS"_s;
    // X is the edge the picture ends 4 pixels before. In a 200 pixel frame without IconLeft, a 16
    // pixel picture starts at x = 180.
    const int X = m_IconLeft != 0 ? m_IconLeft : width();
    const int S = picture.size().width();
    QPainter *p = beginSurface();
    platform::IgnoreErrors([&] {
        // This return leaves only the lambda; the bullet and endSurface still follow.
        if (!picture.isIcon() || picture.image().isNull())
            return;
        const QIcon icon(picture.image());
        const QRect normal(X - S - 4, m_IconTop, S, S);
        const QPixmap shadow = silhouette(icon, QSize(S, S), resolve(m_CaptionIconShadow));
        // The shadow goes down before the picture so that the picture covers it. At a shadow width
        // of 0 it is left out here, because the picture moved by one pixel would no longer hide
        // it.
        if (hot && pressed) {
            if (m_ShadowWide != 0)
                p->drawPixmap(normal.topLeft() + QPoint(m_ShadowWide, m_ShadowWide), shadow);
            icon.paint(p, normal.translated(1, 1));
        } else if (hot) {
            p->drawPixmap(normal.topLeft() + QPoint(m_ShadowWide, m_ShadowWide), shadow);
            icon.paint(p, normal);
        } else {
            icon.paint(p, normal);
        }
    });
    if (m_ShowBullet && X >= 36) {
        // A frame that is disabled or has m_Expandierbar off shows the point instead of plus or
        // minus.
        if (!(m_Enabled && m_Expandierbar))
            bullet = u"BPoint"_s;
        p->drawImage(6, 6, BulletImage(bullet));
    }
    endSurface();
}

} // namespace qx
