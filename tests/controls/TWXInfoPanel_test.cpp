/*
 * Checks a panel made of a picture, a heading and a body, where the body appears in the label
 * lblTip or, when it does not fit, in the text box txtTip. The fixture shows a 200 x 80 panel, so
 * the parts' visibility and geometry can be read straight after a change. MouseDown carries a
 * number for the place hit: 4 for the panel as a whole, 1 for the picture, 2 for the heading and 3
 * for the body.
 */
#include <controls/StdFont.h>
#include <controls/TWXInfoPanel.h>

#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

class InfoPanelTest : public ::testing::Test
{
protected:
    InfoPanelTest()
    {
        container.resize(400, 300);
        panel = new TWXInfoPanel(&container);
        panel->setObjectName(u"pnlInfo"_s);
        panel->resize(200, 80);
        container.show();
        QObject::connect(panel, &TWXInfoPanel::Click, [this] { log << u"Click"_s; });
        // bereich comes by reference, so a slot can change it. A click on a part raises this event
        // twice; if both raises shared one variable, 99 would show in the second log entry.
        QObject::connect(panel,
                         &TWXInfoPanel::MouseDown,
                         [this](int &bereich, qint16 &, qint16 &, float &, float &) {
                             log << u"MouseDown %1"_s.arg(bereich);
                             bereich = 99; // must not reach the next raise
                         });
    }
    // Sends a press and a release straight to the given widget, at (2, 2) in its own coordinates.
    void click(QWidget *on)
    {
        const QPointF at(2, 2);
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type,
                          at,
                          QPointF(on->mapToGlobal(at.toPoint())),
                          Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton)
                                                           : Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(on, &e);
        }
    }
    StdPicture picture(int width) const
    {
        QPixmap p(width, 32);
        p.fill(Qt::blue);
        return StdPicture::bitmap(p);
    }

    QWidget container;
    TWXInfoPanel *panel = nullptr;
    QStringList log;
};

} // namespace

TEST_F(InfoPanelTest, TextStartsBesideThePictureAndBelowTheCaption)
{
    // With a picture, left is its width plus 8 pixels on either side: 32 + 16 = 48, or 0 + 16 = 16
    // for an empty one. Without a picture it is 8. The width ends 8 pixels before the right edge,
    // so 200 − 48 − 8 = 144. A caption moves the body's top from 6 to 26.
    const struct
    {
        const char *name;
        std::optional<int> pictureWidth;
        QString caption;
        int left;
        int top;
        int width;
    } cases[] = {
            {"no picture, no caption", std::nullopt, QString(), 8, 6, 200 - 8 - 8},
            {"a 32-pixel picture", 32, u"Please wait..."_s, 48, 26, 144},
            {"an empty picture counts as one", 0, u"x"_s, 16, 26, 176},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No value leaves the picture unset, 0 sets an empty one, and another width sets a bitmap.
        panel->setPicture(
                c.pictureWidth ? (*c.pictureWidth ? picture(*c.pictureWidth) : StdPicture::empty())
                               : StdPicture());
        panel->setCaption(c.caption);
        panel->setText(u"Kurz."_s);
        // Qt sends no resize event for an unchanged size, so the panel goes to 201 and back to the
        // 200 that the expected widths are based on.
        panel->resize(201, 80); // a resize lays out
        panel->resize(200, 80);
        EXPECT_EQ(panel->textLeft(), c.left);
        EXPECT_EQ(panel->textTop(), c.top);
        EXPECT_EQ(panel->lblHead->x(), c.left);
        EXPECT_EQ(panel->lblTip->pos(), QPoint(c.left, c.top));
        EXPECT_EQ(panel->lblHead->width(), c.width);
        EXPECT_EQ(panel->lblTip->width(), c.width);
    }
}

TEST_F(InfoPanelTest, LongBodyMovesIntoTheScrollingBox)
{
    panel->setCaption(u"Please wait..."_s);
    panel->setText(u"Database will be compressed."_s);
    EXPECT_TRUE(panel->lblTip->isVisible());
    EXPECT_FALSE(panel->txtTip->isVisible());
    // 80 − 6 − 26 = 48 pixels hold a few lines; many more do not fit.
    panel->setText(u"Line<br>Line<Br>Line<BR>Line<bR>Line<br>Line<br>Line"_s);
    EXPECT_FALSE(panel->lblTip->isVisible());
    EXPECT_TRUE(panel->txtTip->isVisible());
    EXPECT_EQ(panel->txtTip->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The break tag counts in each mix of case, and the label receives the text even while it is
    // hidden.
    EXPECT_EQ(panel->lblTip->text(), u"Line\nLine\nLine\nLine\nLine\nLine\nLine"_s);
    EXPECT_EQ(panel->txtTip->toPlainText().count(u'\n'), 6);
}

TEST_F(InfoPanelTest, OneLineTooManyShowsTheTextBox)
{
    panel->setCaption(u"Head"_s);
    // The limit is worked out from the font in use, as line heights differ between systems. With a
    // spacing of 15, 48 / 15 gives 3 lines that fit, and a fourth brings up the box.
    const int lineHeight = panel->lblTip->fontMetrics().lineSpacing();
    const int available = 80 - 6 - 26;
    const int fitting = available / lineHeight;
    QStringList lines(fitting, u"x"_s);
    panel->setText(lines.join(u"<BR>"_s));
    EXPECT_TRUE(panel->lblTip->isVisible());
    lines << u"x"_s;
    panel->setText(lines.join(u"<BR>"_s));
    EXPECT_TRUE(panel->txtTip->isVisible());
    EXPECT_FALSE(panel->lblTip->isVisible());
}

TEST_F(InfoPanelTest, NarrowPanelShowsNoBody)
{
    panel->resize(17, 80); // 17 − 8 − 8 = 1
    // The one remaining pixel counts as no room at all.
    EXPECT_EQ(panel->lblHead->width(), 0);
    EXPECT_FALSE(panel->lblTip->isVisible());
    EXPECT_FALSE(panel->txtTip->isVisible());
}

TEST_F(InfoPanelTest, PartsRaiseTheMouseTwiceAndClickOnce)
{
    panel->setPicture(picture(32));
    panel->setCaption(u"Heading"_s);
    panel->setText(u"Body"_s);
    // A part first raises the event for the whole panel, 4, and then its own number, but Click
    // comes once. The background raises just the 4.
    const struct
    {
        const char *name;
        QWidget *part;
        QStringList raised;
    } cases[] = {
            {"heading", panel->lblHead, {u"MouseDown 4"_s, u"MouseDown 2"_s, u"Click"_s}},
            {"picture", panel->imgPicture, {u"MouseDown 4"_s, u"MouseDown 1"_s, u"Click"_s}},
            {"body", panel->lblTip, {u"MouseDown 4"_s, u"MouseDown 3"_s, u"Click"_s}},
            {"background", panel, {u"MouseDown 4"_s, u"Click"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        click(c.part);
        EXPECT_EQ(log, c.raised);
    }
}

TEST_F(InfoPanelTest, PictureCoordinatesAreTwips)
{
    panel->setPicture(picture(32));
    float x = 0;
    QObject::connect(panel,
                     &TWXInfoPanel::MouseUp,
                     [&](int &, qint16 &, qint16 &, float &X, float &) { x = X; });
    click(panel->imgPicture);
    // 2 pixels at 15 twips each; a click on the panel itself gives plain pixels instead.
    EXPECT_FLOAT_EQ(x, 30);
    click(panel);
    EXPECT_FLOAT_EQ(x, 2);
}

TEST_F(InfoPanelTest, TextBoxNeverKeepsTheFocus)
{
    auto *other = new QPushButton(u"OK"_s, &container);
    other->show();
    panel->setText(QStringList(20, u"Zeile"_s).join(u"<br>"_s));
    // A hidden box could not take the focus, and the test would then pass without proving
    // anything.
    ASSERT_TRUE(panel->txtTip->isVisible());
    container.activateWindow();
    panel->txtTip->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(panel->txtTip->hasFocus());
    // The focus must not be kept away by disabling the box.
    EXPECT_TRUE(panel->txtTip->isEnabled());
}

TEST_F(InfoPanelTest, FontToNothingIsRefusedAndTheKeptFontIsFollowed)
{
    // The panel keeps the address it is given and follows that object, so the later setItalic and
    // setSize reach the heading and the box without another setFont.
    StdFont font(QFont(u"DejaVu Serif"_s, 11));
    panel->setFont(&font);
    try {
        panel->setFont(nullptr);
        FAIL() << "no error";
    } catch (const platform::ComError &e) {
        EXPECT_EQ(e.Number, 380);
        EXPECT_EQ(e.Description, u"Cannot set Font to Nothing"_s);
    }
    EXPECT_EQ(panel->Font(), &font);
    EXPECT_EQ(panel->lblTip->font().family(), u"DejaVu Serif"_s);
    font.setItalic(true);
    font.setSize(14);
    EXPECT_TRUE(panel->lblHead->font().italic());
    EXPECT_TRUE(panel->lblHead->font().bold()); // the heading stays bold
    EXPECT_DOUBLE_EQ(panel->lblHead->font().pointSizeF(), 14);
    EXPECT_TRUE(panel->txtTip->font().italic());
}

TEST_F(InfoPanelTest, ColoursAndWrapping)
{
    // Colour values hold red in the lowest byte: 0x000000FF is red, 0x0000FF00 green and
    // 0x00FF0000 blue.
    panel->setTextColor(0x000000FF);
    EXPECT_EQ(panel->lblTip->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(panel->txtTip->palette().color(QPalette::Text), QColor(Qt::red));
    panel->setBackColor(0x0000FF00);
    EXPECT_EQ(panel->surface().toImage().pixelColor(100, 40), QColor(Qt::green));
    panel->setBorderColor(0x00FF0000);
    EXPECT_EQ(panel->surface().toImage().pixelColor(100, 0), QColor(Qt::blue));
    EXPECT_NE(panel->surface().toImage().pixelColor(0, 0), QColor(Qt::blue)); // rounded corner
    // Only x is compared later, because the caption set below moves the body's top to 26.
    const QPoint bodyAt = panel->lblTip->pos();
    panel->setCaption(u"A heading long enough to need a second line in this panel"_s);
    const int oneLine = panel->lblHead->height();
    panel->setWordWrap(true);
    EXPECT_GT(panel->lblHead->height(), oneLine);
    // The wrapped heading grows, yet the body's top stays where it is.
    EXPECT_EQ(panel->lblTip->y(), 26);
    EXPECT_EQ(panel->lblTip->x(), bodyAt.x());
}

TEST_F(InfoPanelTest, BagKeepsTwelveKeysAndLeavesDefaultsOut)
{
    panel->setText(u"pnlInfo"_s);
    panel->setCaption(u"pnlInfo"_s);
    platform::PropertyBag defaults;
    panel->WriteProperties(defaults);
    EXPECT_TRUE(defaults.keys().isEmpty()) << defaults.keys().join(u',').toStdString();

    StdFont font(QFont(u"DejaVu Sans Mono"_s, 12));
    panel->setFont(&font);
    panel->setPicture(picture(16));
    panel->setCaption(u"Bitte warten…"_s);
    panel->setText(u"Größe & Ärger"_s);
    // The numbers differ from one property to the next, so two swapped keys would show in the
    // copy.
    panel->setBorderColor(1);
    panel->setBackColor(2);
    panel->setCaptionColor(3);
    panel->setTextColor(4);
    panel->setRightMargin(5);
    panel->setWordWrap(true);
    panel->setPicPosLeft(7);
    panel->setPicPosTop(9);
    platform::PropertyBag bag;
    panel->WriteProperties(bag);
    // Comparing lists checks the order of the keys as well as their names.
    EXPECT_EQ(bag.keys(),
              (QStringList{u"Font"_s,
                           u"Picture"_s,
                           u"Caption"_s,
                           u"Text"_s,
                           u"BorderColor"_s,
                           u"BackColor"_s,
                           u"CaptionColor"_s,
                           u"TextColor"_s,
                           u"RightMargin"_s,
                           u"WordWrap"_s,
                           u"PicPosLeft"_s,
                           u"PicPosTop"_s}));
    platform::PropertyBag reread;
    reread.setContents(bag.Contents());
    TWXInfoPanel copy(&container);
    // The defaults of Caption and Text depend on the object name, so the copy gets the same one.
    copy.setObjectName(u"pnlInfo"_s);
    copy.resize(200, 80);
    copy.ReadProperties(reread);
    EXPECT_EQ(copy.Caption(), u"Bitte warten…"_s);
    EXPECT_EQ(copy.Text(), u"Größe & Ärger"_s);
    EXPECT_EQ(copy.lblTip->text(), u"Größe & Ärger"_s);
    EXPECT_EQ(copy.Font()->font().family(), u"DejaVu Sans Mono"_s);
    EXPECT_EQ(copy.BorderColor(), 1u);
    EXPECT_EQ(copy.BackColor(), 2u);
    EXPECT_EQ(copy.CaptionColor(), 3u);
    EXPECT_EQ(copy.TextColor(), 4u);
    EXPECT_EQ(copy.RightMargin(), 5);
    EXPECT_TRUE(copy.WordWrap());
    EXPECT_EQ(copy.PicPosLeft(), 7);
    EXPECT_EQ(copy.PicPosTop(), 9);
    // The picture is 16 wide and PicPosLeft counts on both sides: 16 + 2 × 7 = 30.
    EXPECT_EQ(copy.textLeft(), 16 + 14);
}
