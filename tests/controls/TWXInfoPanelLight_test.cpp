/*
 * Checks a panel that draws a rounded box and shows its text in the label lblHead. The tests set
 * properties or send mouse events, then read the label, the drawn surface or the two lists filled
 * by the fixture's connections: log for mouse events, changed for the names passed to
 * propertyChanged. The container is shown from the start, so a resize takes effect before a test's
 * next line.
 */
#include <controls/TWXInfoPanelLight.h>

#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

class InfoPanelLightTest : public ::testing::Test
{
protected:
    InfoPanelLightTest()
    {
        panel = new TWXInfoPanelLight(&container);
        panel->resize(228, 88);
        container.show(); // a hidden panel lays out when it is shown
        QObject::connect(panel, &TWXInfoPanelLight::MouseOut, [this] { log << u"MouseOut"_s; });
        QObject::connect(panel, &TWXInfoPanelLight::Click, [this] { log << u"Click"_s; });
        QObject::connect(panel, &TwxControl::propertyChanged, [this](const QString &n) {
            changed << n;
        });
    }
    // (40, 20) lies over the label, but the event goes straight to the panel, without Qt's search
    // for the child under the mouse.
    void send(QEvent::Type type)
    {
        const QPointF at(40, 20);
        const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress
                                              ? Qt::MouseButtons(Qt::LeftButton)
                                              : Qt::NoButton;
        QMouseEvent e(type, at, QPointF(panel->mapToGlobal(at.toPoint())), b, held, Qt::NoModifier);
        QApplication::sendEvent(panel, &e);
    }
    void leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(panel, &e);
    }

    QWidget container;
    TWXInfoPanelLight *panel = nullptr;
    QStringList log, changed;
};

} // namespace

TEST_F(InfoPanelLightTest, LaysTheTextOutInsideItsMargins)
{
    // The label starts at (26, 6) and leaves 5 pixels at the right and bottom: 228 − 26 − 5 = 197
    // and 88 − 6 − 5 = 77.
    EXPECT_EQ(panel->lblHead->geometry(), QRect(26, 6, 197, 77));
    EXPECT_EQ(panel->lblHead->text(), u"Schlagzeile"_s);
    panel->setRightMargin(20);
    EXPECT_EQ(panel->lblHead->width(), 197); // until the next layout
    // The new height triggers a layout, which now applies the margin too: 228 − 26 − 5 − 20 = 177
    // and 90 − 6 − 5 = 79.
    panel->resize(228, 90);
    EXPECT_EQ(panel->lblHead->geometry(), QRect(26, 6, 177, 79));
    // The width would come to 20 − 26 − 5 − 20 = −31.
    panel->resize(20, 10); // smaller than its margins: the label stays
    EXPECT_EQ(panel->lblHead->geometry(), QRect(26, 6, 177, 79));
}

TEST_F(InfoPanelLightTest, TextIsPlainWithLinesAtCarriageReturns)
{
    // The label gets a line feed for the carriage return, while tags stay literal characters.
    // Text() still returns the carriage return.
    panel->setText(u"First line\rSecond <b>line</b><BR>end"_s);
    EXPECT_EQ(panel->lblHead->textFormat(), Qt::PlainText);
    EXPECT_EQ(panel->lblHead->text(), u"First line\nSecond <b>line</b><BR>end"_s);
    EXPECT_EQ(panel->Text(), u"First line\rSecond <b>line</b><BR>end"_s);
}

TEST_F(InfoPanelLightTest, HotLinkUnderlinesWhileTheMouseIsOver)
{
    const struct
    {
        const char *name;
        bool hotLink;
        bool underlinedWhileOver;
    } cases[] = {{"HotLink False", false, false}, {"HotLink True", true, true}};
    // Both rows use the same panel, so leaving has to undo the underline before the next pass.
    // MouseOut comes with HotLink on or off.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        panel->setHotLink(c.hotLink);
        send(QEvent::MouseMove);
        EXPECT_EQ(panel->lblHead->font().underline(), c.underlinedWhileOver);
        leave();
        EXPECT_FALSE(panel->lblHead->font().underline());
        EXPECT_EQ(log, QStringList{u"MouseOut"_s});
    }
}

TEST_F(InfoPanelLightTest, ClickOnTheText)
{
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(log, QStringList{u"Click"_s});
}

TEST_F(InfoPanelLightTest, EqualBackColorIsIgnored)
{
    changed.clear();
    panel->setBackColor(0x00E2FFFF);
    EXPECT_TRUE(changed.isEmpty());
    panel->setBackColor(0x00FFFFFF);
    EXPECT_EQ(changed, QStringList{u"BackColor"_s});
}

TEST_F(InfoPanelLightTest, RoundedBorderInBorderColor)
{
    const QImage img = panel->surface().toImage();
    // Halfway along the top edge, then halfway down the left edge, away from the rounded corners.
    EXPECT_EQ(img.pixelColor(114, 0), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(img.pixelColor(0, 44), QColor(0x80, 0x80, 0x80));
    // The default BackColor 0x00E2FFFF has red in its lowest byte: red FF, green FF, blue E2.
    EXPECT_EQ(img.pixelColor(114, 44), QColor(0xFF, 0xFF, 0xE2));
    EXPECT_NE(img.pixelColor(0, 0), QColor(0x80, 0x80, 0x80)); // the corner is rounded
}

TEST_F(InfoPanelLightTest, FontToNothingIsRefused)
{
    QFont big = panel->Font();
    big.setBold(true);
    panel->setFont(big);
    try {
        panel->setFont(std::nullopt);
        // FAIL returns from the test, so the checks after the handler run only when the error was
        // thrown.
        FAIL() << "no error";
    } catch (const platform::ComError &e) {
        EXPECT_EQ(e.Number, 380);
        EXPECT_EQ(e.Description, u"Cannot set Font to Nothing"_s);
    }
    EXPECT_TRUE(panel->Font().bold());
    EXPECT_TRUE(panel->lblHead->font().bold());
}

TEST_F(InfoPanelLightTest, BagRoundTripsAndLeavesDefaultsOut)
{
    panel->setObjectName(u"pnlInfo"_s);
    platform::PropertyBag fresh;
    // The object name is the bag's default for Text, so a text equal to it is not written.
    panel->setText(u"pnlInfo"_s);
    panel->WriteProperties(fresh);
    EXPECT_TRUE(fresh.keys().isEmpty()) << fresh.keys().join(u',').toStdString();

    panel->setText(u"Größe: fünf Zeilen"_s);
    panel->setHotLink(true);
    panel->setTextPosLeft(10);
    panel->setBorderColor(0x00000080);
    platform::PropertyBag bag;
    panel->WriteProperties(bag);
    platform::PropertyBag reread;
    reread.setContents(bag.Contents());
    TWXInfoPanelLight copy(&container);
    copy.resize(228, 88);
    copy.ReadProperties(reread);
    EXPECT_EQ(copy.Text(), u"Größe: fünf Zeilen"_s);
    EXPECT_TRUE(copy.HotLink());
    EXPECT_EQ(copy.TextPosLeft(), 10);
    EXPECT_EQ(copy.lblHead->x(), 10);
    EXPECT_EQ(copy.BorderColor(), 0x00000080u);
    EXPECT_EQ(copy.BackColor(), 0x00E2FFFFu);
    EXPECT_FALSE(bag.contains(u"BackColor"_s));
}
