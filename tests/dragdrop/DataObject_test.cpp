// The data object of a drag: text cut at the first zero and never read past the data, bytes
// of formats without a conversion, pictures, the offered formats in the source's order, and
// the dropped files by their full names.
#include <dragdrop/DataObject.h>
#include <platform/runtime/ComError.h>

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::platform::com;

namespace {

// Checks how DataObject presents the QMimeData of a drag to code that asks by clipboard format
// number. Each test fills a source, wraps it by pointer and reads it back as text, bytes, pictures
// or file names. The source is declared before its wrapper and so outlives it. Asking for a format
// the source lacks raises a ComError, while file numbers out of range give an empty string.
TEST(DataObject, TextEndsAtTheFirstZeroAndNeverPastTheData)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    // The lengths 8 and 4 are needed: without them QByteArray would stop at the zero itself and
    // the cases would test nothing. The umlauts go in as UTF-8, and both text formats have to
    // decode them alike.
    const Case cases[] = {
            {"abc, zero, more", QByteArray("abc\0more", 8), u"abc"_s},
            {"no zero at all", QByteArray("abc"), u"abc"_s},
            {"zero first", QByteArray("\0abc", 4), u""_s},
            {"umlauts", u"Grüße"_s.toUtf8(), u"Grüße"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData source;
        source.setData(u"text/plain"_s, c.bytes);
        dragdrop::DataObject data(&source);
        EXPECT_EQ(data.GetData(CF_TEXT).toString(), c.text);
        EXPECT_EQ(data.GetData(CF_UNICODETEXT).toString(), c.text);
    }
}

TEST(DataObject, FormatsWithoutAConversionAreTheirBytes)
{
    QMimeData source;
    source.setUrls({QUrl::fromLocalFile(u"/tmp/a.txt"_s)});
    // The zero in the middle shows that these bytes are not cut as text would be.
    source.setData(u"application/x-qx-test"_s, QByteArray("\x01\x00\x02", 3));
    dragdrop::DataObject data(&source);
    EXPECT_EQ(data.GetData(CF_HDROP).toByteArray(), source.data(u"text/uri-list"_s));
    // The type without a standard number gets the first registered one, and the list keeps the
    // order in which the source was filled.
    EXPECT_EQ(data.GetFormats(), (QList<int>{CF_HDROP, CF_FIRSTREGISTERED}));
    EXPECT_EQ(data.GetData(CF_FIRSTREGISTERED).toByteArray(), QByteArray("\x01\x00\x02", 3));
    EXPECT_TRUE(data.GetFormat(CF_HDROP));
    EXPECT_FALSE(data.GetFormat(CF_TEXT));
    try {
        data.GetData(CF_TEXT);
        // GetData() has to throw here; the line before is only reached when it does not.
        ADD_FAILURE() << "a format the source lacks";
    } catch (const platform::ComError &error) {
        EXPECT_NE(error.Number, 0);
    }
}

TEST(DataObject, PicturesComeAsImages)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QMimeData source;
    source.setImageData(picture);
    // The picture is offered twice, as an image and as BMP bytes. Bytes handed through unconverted
    // would give an image without a size, so the checks below would fail.
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    source.setData(u"image/bmp"_s, bmp);
    dragdrop::DataObject data(&source);
    EXPECT_EQ(data.GetData(CF_BITMAP).value<QImage>().size(), QSize(4, 3));
    EXPECT_EQ(data.GetData(CF_DIB).value<QImage>().size(), QSize(4, 3));
}

TEST(DataObject, NoFormatsGiveAnEmptyList)
{
    QMimeData source;
    dragdrop::DataObject data(&source);
    EXPECT_TRUE(data.GetFormats().isEmpty());
    EXPECT_EQ(data.Files().Count(), 0);
}

TEST(DataObject, FilesAreTheLocalFilesByTheirFullNamesBuiltOnce)
{
    // 5 + 300 + 4 = 309 characters, longer than the 260 of the classic Windows path limit, so a
    // name cut there would show. The file need not exist.
    const QString longName = u"/tmp/"_s + QString(300, u'ä') + u".txt"_s;
    QMimeData source;
    source.setUrls({QUrl::fromLocalFile(u"/tmp/Grüße an Zoë.txt"_s),
                    QUrl(u"https://example.org/x"_s),
                    QUrl::fromLocalFile(longName)});
    dragdrop::DataObject data(&source);
    const _DataObjectFiles &files = data.Files();
    // The web address is skipped and takes no number, so the long name is item 2 and not 3.
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(files.Item(1), u"/tmp/Grüße an Zoë.txt"_s);
    EXPECT_EQ(files.Item(2), longName);
    // Items count from 1, so 0 and 3 lie just outside on either side.
    EXPECT_EQ(files.Item(0), QString());
    EXPECT_EQ(files.Item(3), QString());
    // The same address on a second call shows that the list is kept and not built again.
    EXPECT_EQ(&data.Files(), &files);
    QStringList iterated;
    for (const QString &name : files)
        iterated << name;
    EXPECT_EQ(iterated.size(), 2);

    QMimeData text;
    text.setText(u"abc"_s);
    EXPECT_EQ(dragdrop::DataObject(&text).Files().Count(), 0) << "a text drag has no files";
}

} // namespace
