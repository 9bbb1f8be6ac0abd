// What rich text loads: program resources and pictures in memory, never a local file or the
// network, whatever the markup names.
#include <platform/runtime/DataText.h>
#include <platform/runtime/SafeResources.h>
#include <platform/textcontrol/TextControl.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

// Puts a real picture on disk for the markup to name. At 230 pixels high it would push a layout
// past the limit of 100 used below, so a loaded file shows in the document's height.
class SafeResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_picture = m_dir.filePath(u"Bild 37x230.png"_s);
        ASSERT_TRUE(picture(37, 230).save(m_picture));
    }

    static QImage picture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
    static QByteArray png(const QImage &image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // The size the document lays its one picture out at.
    static QSizeF laidOutSize(const QString &html)
    {
        SafeTextDocument document;
        // Without the margin, the size is that of the content alone.
        document.setDocumentMargin(0);
        document.setHtml(html);
        return document.size();
    }

    QTemporaryDir m_dir;
    QString m_picture;
};

TEST_F(SafeResources, NamesOfLocalFilesAndTheNetworkAreNeverOpened)
{
    const QString fileUrl = QUrl::fromLocalFile(m_picture).toString();
    const struct
    {
        const char *name;
        QString src;
    } cases[] = {
            {"absolute path", m_picture},
            {"file address", fileUrl},
            {"device that never ends", u"/dev/zero"_s},
            {"web address", u"http://127.0.0.1:9/bild.png"_s},
            {"secure web address", u"https://example.invalid/bild.png"_s},
            {"relative name", u"Bild 37x230.png"_s},
    };
    // What a refused address yields, taken from a path that does not exist. The cases below must
    // give the same image, so existing files look no different from missing ones.
    const QVariant sign = safeResource(QUrl(u"/nowhere"_s));
    ASSERT_EQ(sign.userType(), QMetaType::QImage);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(safeResource(QUrl(c.src)), sign);
        // Names the address twice, as a picture and as a table background, because a document
        // loads both. One arg call fills both places.
        const QString html
                = u"<img src=\"%1\">Ideas<table background=\"%1\"><tr><td>x</td></tr></table>"_s.arg(
                        c.src.toHtmlEscaped());
        SafeTextDocument document;
        // With this base the relative name leads to the real picture, so that case would load it
        // if files were opened. It is set before the markup is read.
        document.setBaseUrl(QUrl::fromLocalFile(m_dir.path() + u'/'));
        document.setHtml(html);
        EXPECT_LT(document.size().height(), 100.0);
        const QVariant loaded = document.resource(QTextDocument::ImageResource, QUrl(c.src));
        // The size tells the real picture from whatever was put in its place.
        EXPECT_NE(qvariant_cast<QImage>(loaded).size(), QSize(37, 230));

        // The text memo editor, and a printed copy of a plain document.
        TextControl editor;
        editor.document()->setHtml(html);
        EXPECT_LT(editor.document()->size().height(), 100.0);
        QTextDocument source;
        source.setHtml(u"<img src=\"%1\">"_s.arg(c.src.toHtmlEscaped()));
        const std::unique_ptr<QTextDocument> copy(source.clone());
        // No names are let through. The call comes before size(), which lays the copy out and so
        // asks for its pictures.
        refuseOtherPictures(*copy, {});
        EXPECT_LT(copy->size().height(), 100.0);
    }
}

TEST_F(SafeResources, ProgramResourcesAndPicturesInMemoryStillShow)
{
    const QImage inMemory = picture(11, 7);
    const QString data = u"data:image/png;base64,"_s
                         + QString::fromLatin1(png(inMemory).toBase64());
    // The picture is the only content and there is no margin, so the width of the layout is its
    // own 11 pixels.
    EXPECT_EQ(laidOutSize(u"<img src=\"%1\">"_s.arg(data)).toSize().width(), 11);

    SafeTextDocument held;
    held.setDocumentMargin(0);
    // Added before the markup that names it, so the picture is already held when the document
    // looks for it.
    held.addResource(QTextDocument::ImageResource, QUrl(u"bild.png"_s), inMemory);
    held.setHtml(u"<img src=\"bild.png\"><img src=\"%1\">"_s.arg(m_picture));
    const std::unique_ptr<QTextDocument> copy(held.clone());
    // The list names the pictures that may stay. The local file in the same markup is not on it.
    refuseOtherPictures(*copy, {u"bild.png"_s});
    EXPECT_EQ(qvariant_cast<QImage>(
                      copy->resource(QTextDocument::ImageResource, QUrl(u"bild.png"_s)))
                      .size(),
              QSize(11, 7));

    const QString sign = u":/qt-project.org/styles/commonstyle/images/file-16.png"_s;
    // The picture belongs to Qt's own resources. Stops here if Qt does not have it under this
    // name, instead of failing later in a less clear way.
    ASSERT_TRUE(QFile::exists(sign));
    QFile resource(sign);
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray bytes = resource.readAll();
    // The path already starts with a colon, so putting "qrc" before it gives the address form.
    // Both forms return the raw bytes, while a refused address returns an image.
    EXPECT_EQ(safeResource(QUrl(u"qrc"_s + sign)).toByteArray(), bytes);
    EXPECT_EQ(safeResource(QUrl(sign)).toByteArray(), bytes);
}

TEST(DataText, ShowsTextsAsTyped)
{
    const QString texts[] = {u"<img src=/dev/zero>Ideas"_s,
                             u"<b>fett</b>"_s,
                             u"Müller &amp; Söhne"_s,
                             u"<font color=red size=7>Ideas</font>\nzwei"_s,
                             u"plain & simple"_s};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        QLabel label;
        // Starts as rich text so that setPlainText has to switch the format itself.
        label.setTextFormat(Qt::RichText);
        setPlainText(label, text);
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_EQ(label.text(), text);

        // What QToolTip's label shows of the tooltip, in its own text format.
        const QString tip = plainToolTip(text);
        QTextDocument shown;
        // Makes the same choice as a label with automatic text format, so the tip is read as the
        // user would see it, whether it is markup or not.
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        // A line break within a paragraph is a line separator in a document, so it is turned back
        // into the newline of the input, as in the text ending in "zwei".
        EXPECT_EQ(shown.toPlainText().replace(QChar::LineSeparator, u'\n'), text);
        EXPECT_FALSE(shown.toHtml().contains(u"<img"_s));

        // In a caption a single ampersand marks the shortcut letter, so each one must be doubled
        // to be shown: the one in "plain & simple" gives one pair.
        EXPECT_EQ(plainCaption(text).count(u"&&"_s), text.count(u'&'));
    }
}

} // namespace
