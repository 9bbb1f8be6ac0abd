#include <controls/TWXHTML.h>

#include <support/QtGtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(TWXHTML, TextIsWrappedAndNormalised)
{
    const struct
    {
        QString in, out;
    } cases[] = {
            {u"plain"_s, u"<HTML><BODY>plain</BODY></HTML>"_s},
            {u"<body>x</body>"_s, u"<HTML><body>x</body></HTML>"_s},
            {u"<html><BODY>x</BODY></html>"_s, u"<html><BODY>x</BODY></html>"_s},
            {u"a &lt;b&gt; &amp; &auml;&Uuml; &eacute;"_s,
             u"<HTML><BODY>a &#060;b&#062; &#038; äÜ &#233;</BODY></HTML>"_s},
            {u"a\t\tb        c"_s, u"<HTML><BODY>a b c</BODY></HTML>"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        qx::TWXHTML view;
        QSignalSpy changed(&view, &qx::TWXHTML::PropertyChanged);
        view.setText(c.in);
        EXPECT_EQ(view.Text(), c.out);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].toString(), u"Text"_s);
    }
}

TEST(TWXHTML, MarkupLoadsNoFile)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(u"groß.png"_s);
    QImage image(37, 41, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    qx::TWXHTML view;
    view.setText(u"<img src=/dev/zero><img src=\"%1\">Details"_s.arg(picture));
    view.document()->setDocumentMargin(0);
    EXPECT_LT(view.document()->size().height(), 41.0);
    EXPECT_TRUE(view.document()->toPlainText().contains(u"Details"_s));
}

TEST(TWXHTML, RawTextDropsFrameTagsAndBreaksLines)
{
    qx::TWXHTML view;
    view.setText(u"<b>Path</b><br>C:\\x<BR><i>y</i>"_s);
    EXPECT_EQ(view.RawText(), u"<b>Path</b>\r\nC:\\x\r\n<i>y</i>"_s);
    EXPECT_EQ(view.toPlainText(), u"Path\nC:\\x\ny"_s);
}

} // namespace
