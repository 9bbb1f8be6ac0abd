/*
 * Checks where a named picture is taken from: one registered in the program first, then a file in
 * the picture folder, then the desktop theme's icon mapped to the name. Icons keeps its state for
 * the whole process, so the fixture resets it around each test and points it to an empty temporary
 * folder.
 */
#include <platform/icons/Icons.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

class IconsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Icons::reset();
        Icons::setPictureFolder(dir.path());
    }
    void TearDown() override { Icons::reset(); }

    void writeFile(const QString &name, QColor colour)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.filePath(name)));
    }

    QTemporaryDir dir;
};

// One pixel from the middle is enough, as the test pictures are of a single colour.
QRgb colourOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().pixel(8, 8);
}

} // namespace

TEST_F(IconsTest, RegisteredPictureWinsOverOwnFileWhichWinsOverTheTheme)
{
    Icons::mapToTheme(u"NewDB"_s, u"document-new"_s);
    // Added after the theme mapping, so the file must win over a mapping already there.
    writeFile(u"NewDB.png"_s, Qt::red);
    EXPECT_EQ(colourOf(Icons::picture(u"NewDB"_s)), QColor(Qt::red).rgb());
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    Icons::addPicture(u"NewDB"_s, QIcon(blue));
    EXPECT_EQ(colourOf(Icons::picture(u"NewDB"_s)), QColor(Qt::blue).rgb());
}

TEST_F(IconsTest, UnknownNameGivesAnEmptyPicture)
{
    EXPECT_TRUE(Icons::picture(u"NoSuchPicture"_s).isNull());
    EXPECT_FALSE(Icons::hasPicture(u"NoSuchPicture"_s));
}

TEST_F(IconsTest, ThemeNameIsUsedWhenThereIsNoOwnFile)
{
    Icons::ensureTheme();
    Icons::mapToTheme(u"Printing"_s, u"document-print"_s);
    EXPECT_TRUE(Icons::hasPicture(u"Printing"_s));
}

TEST_F(IconsTest, MarkupPicturesAreKeptByNumber)
{
    QPixmap green(16, 16);
    green.fill(Qt::green);
    Icons::addMarkupPicture(14, QIcon(green));
    EXPECT_TRUE(Icons::hasMarkupPicture(14));
    // A number not registered gives an empty picture, not a neighbour's.
    EXPECT_FALSE(Icons::hasMarkupPicture(15));
    EXPECT_EQ(colourOf(Icons::markupPicture(14)), QColor(Qt::green).rgb());
    EXPECT_TRUE(Icons::markupPicture(15).isNull());
}
