/*
 * Checks how clsTilePicture covers a target with copies of a picture, using a fake host form that
 * records each tile instead of drawing it. Init takes the target and a picture and works out the
 * tile size through the target's scale functions; Resize compares the new area with the painted
 * one and sets RepaintKind; Paint then draws the whole area or just the gained strips. Tests
 * change the host's size or scale between these calls and compare the recorded positions with an
 * expected grid.
 */
#include <controls/clsTilePicture.h>

#include <platform/runtime/ComError.h>

#include <QLocale>
#include <QPixmap>
#include <QPoint>
#include <QSet>

#include <support/QtGtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// A host form of pixel scale units whose HIMETRIC conversion and size the test chooses; it
// records every tile it is asked to paint.
class HostForm final : public TileTarget
{
public:
    Kind kind = Kind::Form;
    // With tiles of 100 by 50 this area needs columns 0, 100, 200 and rows 0, 50, 100, the last of
    // each being cut off.
    float width = 250, height = 120;
    // Pixels at the resolution a new picture has (3780 dots per metre).
    double unitsPerHimetric = 3780 / 100000.0;
    QPixmap own;
    QList<QPointF> tiles;
    QSizeF tileSize;
    // Identifies the painted pixmap without comparing pixels, since copies of a QPixmap share the
    // key until one is changed.
    qint64 lastCacheKey = 0;

    Kind TargetKind() const override { return kind; }
    float ScaleLeft() const override { return 0; }
    float ScaleTop() const override { return 0; }
    float ScaleWidth() const override { return width; }
    float ScaleHeight() const override { return height; }
    double ScaleX(double himetric) const override { return himetric * unitsPerHimetric; }
    double ScaleY(double himetric) const override { return himetric * unitsPerHimetric; }
    void PaintPicture(const QPixmap &picture, float x, float y, float w, float h) override
    {
        tiles << QPointF(x, y);
        tileSize = QSizeF(w, h);
        lastCacheKey = picture.cacheKey();
    }
    QPixmap Picture() const override { return own; }

    // The tiles that reach into the area; the rest the form cuts off.
    QList<QPoint> visibleTiles()
    {
        QList<QPoint> visible;
        for (const QPointF &p : tiles)
            if (p.x() < width && p.y() < height)
                visible << p.toPoint();
        // Sorted by row and then by column, so the order in which tiles were painted does not
        // matter.
        std::sort(visible.begin(), visible.end(), [](QPoint a, QPoint b) {
            return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
        });
        // Reading uses up the record: a test that needs the raw tiles must look at them before
        // this call.
        tiles.clear();
        return visible;
    }
};

QPixmap pictureOf(int width, int height)
{
    QPixmap picture(width, height);
    // The content of a new QPixmap is uninitialised until it is filled.
    picture.fill(Qt::darkCyan);
    return picture;
}

// Builds positions row by row, the order visibleTiles returns: columns 0, 100 and rows 0, 50 give
// (0,0), (100,0), (0,50), (100,50).
QList<QPoint> grid(std::initializer_list<int> xs, std::initializer_list<int> ys)
{
    QList<QPoint> points;
    for (int y : ys)
        for (int x : xs)
            points << QPoint(x, y);
    return points;
}

// Returns 0 when the call raises nothing; an exception other than ComError passes through and
// fails the test.
int errorNumberOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const platform::ComError &e) {
        return e.Number;
    }
    return 0;
}

} // namespace

TEST(clsTilePicture, InitTilesTheTargetsOwnPictureOverTheWholeArea)
{
    HostForm form;
    form.own = pictureOf(100, 50);
    clsTilePicture tiles;
    EXPECT_EQ(clsTilePicture::ProgID(), u"TWQXkit2.clsTilePicture"_s);
    tiles.Init(&form);
    EXPECT_EQ(tiles.TileWidth(), 100);
    EXPECT_EQ(tiles.TileHeight(), 50);
    tiles.Paint();
    EXPECT_EQ(form.tiles.value(0), QPointF(0, 0)) << "the first tile sits at the scale origin";
    EXPECT_EQ(form.visibleTiles(), grid({0, 100, 200}, {0, 50, 100}));
    EXPECT_EQ(form.lastCacheKey, form.own.cacheKey());
}

TEST(clsTilePicture, ResizePaintsOnlyTheGainedStrips)
{
    // The area starts at 250 by 120. Kind 1 is a gain in width, 2 in height, 3 in both, and 0
    // paints everything. At width 420 the strip starts at column 200, because the tile there was
    // cut at 250; at height 170 it starts at row 100.
    const struct
    {
        const char *name;
        float width, height;
        int kind;
        QList<QPoint> tiles;
    } cases[] = {
            {"wider", 420, 120, 1, grid({200, 300, 400}, {0, 50, 100})},
            {"narrower and higher", 200, 200, 2, grid({0, 100}, {100, 150})},
            {"both grown",
             320,
             170,
             3,
             grid({200, 300}, {0, 50}) + grid({0, 100, 200, 300}, {100, 150})},
            {"unchanged", 250, 120, 0, grid({0, 100, 200}, {0, 50, 100})},
            {"smaller", 150, 60, 0, grid({0, 100}, {0, 50})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HostForm form;
        clsTilePicture tiles;
        tiles.Init(&form, pictureOf(100, 50));
        tiles.Paint();
        // Drops the tiles of the first paint so that only the strips remain to be compared.
        form.tiles.clear();
        form.width = c.width;
        form.height = c.height;
        tiles.Resize();
        EXPECT_EQ(tiles.RepaintKind(), c.kind);
        tiles.Paint();
        EXPECT_EQ(form.visibleTiles(), c.tiles);
        // Paint uses up the kind, so a further Paint without Resize covers the whole area.
        EXPECT_EQ(tiles.RepaintKind(), 0);
    }
}

TEST(clsTilePicture, ResizeBeforeTheFirstPaintCountsAsBothGrown)
{
    HostForm form;
    clsTilePicture tiles;
    tiles.Init(&form, pictureOf(100, 50));
    tiles.Resize();
    // Nothing has been painted yet, so both sides count as gained and the strips together make up
    // the whole area.
    EXPECT_EQ(tiles.RepaintKind(), 3);
    tiles.Paint();
    EXPECT_EQ(form.visibleTiles(), grid({0, 100, 200}, {0, 50, 100}));
}

TEST(clsTilePicture, TileSizeLosesItsFractionUnderADecimalComma)
{
    // The default locale is global to the process and is put back at the end for the tests that
    // follow.
    const QLocale before;
    const struct
    {
        const char *name;
        QLocale locale;
        float tile;
    } cases[] = {
            {"decimal point", QLocale(QLocale::English, QLocale::UnitedStates), 100.006f},
            {"decimal comma", QLocale(QLocale::German, QLocale::Germany), 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QLocale::setDefault(c.locale);
        HostForm form;
        const QPixmap picture = pictureOf(100, 50);
        // 100.006 units for the picture's width, 50.003 for its height.
        form.unitsPerHimetric = 100.006 / clsTilePicture::HimetricWidth(picture);
        clsTilePicture tiles;
        tiles.Init(&form, picture);
        EXPECT_FLOAT_EQ(tiles.TileWidth(), c.tile);
    }
    QLocale::setDefault(before);
}

TEST(clsTilePicture, TileSideBelowOneUnitPaintsNothing)
{
    // One short side is enough: 1 by 50 pixels makes a tile 0.1 units wide and 5 high.
    for (const QSize size : {QSize(0, 0), QSize(1, 50), QSize(100, 1)}) {
        SCOPED_TRACE(u"%1x%2"_s.arg(size.width()).arg(size.height()).toStdString());
        HostForm form;
        // A tenth of a unit per pixel: one pixel is below one unit.
        form.unitsPerHimetric = 0.1 * 3780 / 100000.0;
        clsTilePicture tiles;
        tiles.Init(&form, size.isEmpty() ? QPixmap() : pictureOf(size.width(), size.height()));
        tiles.Paint();
        EXPECT_TRUE(form.tiles.isEmpty());
    }
}

TEST(clsTilePicture, ObjectAcceptsOnlySupportedTargets)
{
    HostForm form, box, mdi, other;
    box.kind = TileTarget::Kind::PictureBox;
    mdi.kind = TileTarget::Kind::MDIForm;
    other.kind = TileTarget::Kind::Other;
    clsTilePicture tiles;
    tiles.setObject(&form);
    tiles.setObject(&box);
    EXPECT_EQ(tiles.Object(), &box);
    EXPECT_EQ(errorNumberOf([&] { tiles.setObject(&mdi); }), 380);
    EXPECT_EQ(errorNumberOf([&] { tiles.setObject(&other); }), 380);
    EXPECT_EQ(tiles.Object(), &box) << "a refused target keeps the previous one";
    tiles.setObject(nullptr);
    EXPECT_EQ(tiles.Object(), nullptr);
    EXPECT_EQ(errorNumberOf([&] { tiles.Paint(); }), 91) << "no target to paint";
}

TEST(clsTilePicture, PictureWrittenAfterInitKeepsTheTileSize)
{
    HostForm form;
    clsTilePicture tiles;
    tiles.Init(&form, pictureOf(100, 50));
    const QPixmap other = pictureOf(30, 30);
    tiles.setPicture(other);
    tiles.Paint();
    // The 30 by 30 picture is painted at 100 by 50, because only Init works out the tile size.
    EXPECT_EQ(form.tileSize, QSizeF(100, 50));
    EXPECT_EQ(form.lastCacheKey, other.cacheKey());
}
