/*
 * Checks a link-like label through what it draws, raises and stores. The container's pinned font
 * and background pass to the label, so QFontMetrics in a test measures the same text as the label
 * does. shows() and inkRight() scan the drawn surface for an exact colour, and the events sent
 * before decide what they find: a move brings the hover look, a press the click colour, and
 * leaving or releasing the plain one.
 */
#include <controls/TWXLineHover.h>

#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Twips.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// A pixel size, unlike a point size, does not depend on the screen resolution, and the tests
// compare text widths to the pixel.
QFont pinnedFont()
{
    QFont f(u"DejaVu Sans"_s);
    f.setPixelSize(12);
    return f;
}

QIcon squareIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::darkGreen);
    return QIcon(pm);
}

// A label on a container with a pinned font and a known background, its events in a log.
class LineHoverTest : public ::testing::Test
{
protected:
    LineHoverTest()
    {
        container.setFont(pinnedFont());
        // A label with AutoBackColor on takes this Window colour as its BackColor.
        QPalette p = container.palette();
        p.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
        container.setPalette(p);
        container.resize(400, 100);
        label = new TWXLineHover(&container);
        using L = TWXLineHover;
        // Builds a slot that logs the given name. It keeps the bare pointer, so name must outlive
        // the connection, as a string literal does.
        const auto mouse = [this](const char *name) {
            return [this, name](qint16 &, qint16 &, float &, float &) {
                log << QString::fromLatin1(name);
            };
        };
        QObject::connect(label, &L::MouseDown, mouse("MouseDown"));
        QObject::connect(label, &L::MouseUp, mouse("MouseUp"));
        QObject::connect(label, &L::Click, [this] { log << u"Click"_s; });
        QObject::connect(label, &L::DblClick, [this] { log << u"DblClick"_s; });
        QObject::connect(label, &L::MouseOut, [this] { log << u"MouseOut"_s; });
    }

    // A move names no changed button, and neither a move nor a release reports one as held.
    void send(QEvent::Type type, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF at(5, 5);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease
                                                      || type == QEvent::MouseMove
                                              ? Qt::NoButton
                                              : Qt::MouseButtons(button);
        QMouseEvent e(type,
                      at,
                      QPointF(label->mapToGlobal(at.toPoint())),
                      type == QEvent::MouseMove ? Qt::NoButton : button,
                      held,
                      Qt::NoModifier);
        QApplication::sendEvent(label, &e);
    }
    void leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(label, &e);
    }
    // Whether the surface shows a pixel of exactly this colour.
    bool shows(const QColor &color) const
    {
        // Antialiased edges blend with the background and do not match, so a colour counts only
        // where the text covers a whole pixel.
        const QImage img = label->surface().toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == color.rgb())
                    return true;
        return false;
    }
    // The right edge of what is drawn in colour, or -1.
    int inkRight(const QColor &color) const
    {
        const QImage img = label->surface().toImage();
        int right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == color.rgb())
                    right = qMax(right, x);
        return right;
    }

    QWidget container;
    TWXLineHover *label = nullptr;
    QStringList log;
    const QColor blue{0, 0, 255}, purple{128, 0, 128}, red{255, 0, 0};
};

} // namespace

TEST_F(LineHoverTest, NewLabelReadsXxInBlueOnItsContainer)
{
    EXPECT_EQ(label->Caption(), u"Xx"_s);
    EXPECT_EQ(label->ForeColor(), 0x00FF0000u);
    // 218 x 25 pixels at 15 twips each.
    EXPECT_EQ(platform::pixelsToTwips(label->width()), 3270);
    EXPECT_EQ(platform::pixelsToTwips(label->height()), 375);
    EXPECT_EQ(label->BackColor(), 0x00EEEEEEu);
    EXPECT_TRUE(label->AutoBackColor());
    EXPECT_EQ(label->HoverStyle(), TWXLineHover::ColorUnderline);
    EXPECT_EQ(label->Font().family(), u"DejaVu Sans"_s);
    EXPECT_TRUE(shows(blue));
    EXPECT_EQ(label->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(LineHoverTest, AmpersandIsShownAsTyped)
{
    label->setCaption(u"A&B"_s);
    const QFontMetrics fm(pinnedFont());
    // "AB" with an underlined B would end where "AB" ends.
    EXPECT_GT(inkRight(blue), fm.horizontalAdvance(u"AB"_s) + 2);
    // The ampersand is not doubled in the returned text either.
    EXPECT_EQ(label->CompactString(u"A&B"_s), u"A&B"_s);
}

TEST_F(LineHoverTest, LongCaptionIsCompactedAndAnIconCosts300Twips)
{
    // 303 characters are far too wide for 218 pixels. The long folder name has to give way to the
    // dots, while the file name stays whole.
    const QString path = u"C:\\"_s + QString(290, u'p') + u"\\Notes.qxr"_s;
    const QFontMetrics fm(pinnedFont());
    const QString plain = label->CompactString(path);
    EXPECT_TRUE(plain.endsWith(u"...\\Notes.qxr"_s)) << plain.toStdString();
    EXPECT_LE(fm.horizontalAdvance(plain), label->width());
    label->setIcon(squareIcon());
    const QString withIcon = label->CompactString(path);
    // The icon takes 300 / 15 = 20 pixels, which leaves 198 for the text.
    EXPECT_LE(fm.horizontalAdvance(withIcon), label->width() - 300 / platform::TwipsPerPixel);
    EXPECT_LT(withIcon.size(), plain.size());
    label->setCaption(QString(5000, u'\\')); // draws without harm
    EXPECT_TRUE(label->CompactString(label->Caption()).size() <= 5000);
}

TEST_F(LineHoverTest, HoverLooksFollowTheStyle)
{
    // The style decides colour and underline separately. Font() itself reports the hover
    // underline, so it has to be read before leave() puts the plain font back.
    const struct
    {
        const char *name;
        int style;
        bool underlined;
        QColor color;
    } cases[] = {
            {"OnlyColor", TWXLineHover::OnlyColor, false, purple},
            {"ColorUnderline", TWXLineHover::ColorUnderline, true, purple},
            {"OnlyUnderline", TWXLineHover::OnlyUnderline, true, blue},
            {"Deactivate", TWXLineHover::Deactivate, false, blue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        label->setHoverStyle(c.style);
        send(QEvent::MouseMove);
        EXPECT_EQ(label->Font().underline(), c.underlined);
        EXPECT_TRUE(shows(c.color));
        leave();
        EXPECT_FALSE(label->Font().underline());
        EXPECT_TRUE(shows(blue));
        // Even Deactivate, which changes no look, still raises MouseOut.
        EXPECT_EQ(log, QStringList{u"MouseOut"_s});
    }
}

TEST_F(LineHoverTest, LeaveWithoutAMoveRaisesNothing)
{
    // MouseOut needs an earlier move over the label.
    leave();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(LineHoverTest, PressShowsTheClickColourUntilClick)
{
    send(QEvent::MouseButtonPress);
    EXPECT_TRUE(shows(red));
    EXPECT_FALSE(shows(blue));
    // No move was sent, so the release goes back to plain blue and not to the hover colour.
    send(QEvent::MouseButtonRelease);
    EXPECT_TRUE(shows(blue));
    EXPECT_EQ(log, (QStringList{u"MouseDown"_s, u"MouseUp"_s, u"Click"_s}));
}

TEST_F(LineHoverTest, DoubleClickRaisesDblClickThenWorksAsAPress)
{
    // Qt sends a double click in place of the second press. The label raises DblClick and then
    // handles it as a press, so MouseDown follows. Deactivate holds back DblClick and Click but
    // still passes on MouseDown and MouseUp.
    const struct
    {
        const char *name;
        int style;
        QStringList secondPress;
    } cases[] = {
            {"active",
             TWXLineHover::ColorUnderline,
             {u"DblClick"_s, u"MouseDown"_s, u"MouseUp"_s, u"Click"_s}},
            {"Deactivate", TWXLineHover::Deactivate, {u"MouseDown"_s, u"MouseUp"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        label->setHoverStyle(c.style);
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        log.clear();
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
        EXPECT_EQ(log, c.secondPress);
    }
}

TEST_F(LineHoverTest, DeactivateShowsTheArrowAndNoClickColour)
{
    label->setHoverStyle(TWXLineHover::Deactivate);
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
    send(QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_FALSE(shows(red));
    send(QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(log, (QStringList{u"MouseDown"_s, u"MouseUp"_s}));
}

TEST_F(LineHoverTest, DesignTimeKeepsNoHook)
{
    // With user mode off, the move, leave and double click that other tests see logged raise
    // nothing.
    label->setUserMode(false);
    send(QEvent::MouseMove);
    leave();
    send(QEvent::MouseButtonDblClick);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(LineHoverTest, DisabledLabelIsEmbossed)
{
    label->setCaption(u"HHHH"_s); // upright stems give pixels of the full colour
    label->setEnabled(false);
    EXPECT_TRUE(shows(Qt::white));
    // The Active group is named because a disabled widget's current group is Disabled, whose Dark
    // may differ.
    EXPECT_TRUE(shows(label->palette().color(QPalette::Active, QPalette::Dark)));
    EXPECT_FALSE(shows(blue));
}

TEST_F(LineHoverTest, AutoWidthFollowsTheCaptionUpToItsBound)
{
    const QFontMetrics fm(pinnedFont());
    const QString caption = u"A rather long caption for a path link"_s;
    label->setCaption(caption);
    label->setAutoWidth(true);
    // 3 pixels are added to the text width, and an icon adds its 20 to make 23.
    EXPECT_EQ(label->width(), fm.horizontalAdvance(caption) + 3);
    label->setIcon(squareIcon());
    EXPECT_EQ(label->width(), fm.horizontalAdvance(caption) + 23);
    label->setIcon(QIcon());
    label->setMaxAutoWidth(1500);
    // 1500 twips are 100 pixels, too few for the caption, so it is shortened. It has no backslash
    // and so no last path part to keep, and the dots come at the end.
    EXPECT_EQ(label->widthTwips(), 1500);
    EXPECT_TRUE(label->CompactString(caption).endsWith(u"..."_s));
}

TEST_F(LineHoverTest, BackColorAndAutoBackColor)
{
    QStringList changed;
    QObject::connect(label, &TwxControl::propertyChanged, [&](const QString &n) { changed << n; });
    // Setting a colour turns AutoBackColor off. From the top the bytes are blue 12, green 34 and
    // red 56.
    label->setBackColor(0x00123456);
    EXPECT_FALSE(label->AutoBackColor());
    EXPECT_TRUE(shows(QColor(0x56, 0x34, 0x12)));
    label->setAutoBackColor(true);
    EXPECT_EQ(label->BackColor(), 0x00EEEEEEu);
    EXPECT_TRUE(shows(QColor(0xEE, 0xEE, 0xEE)));
    // Each setter reports its own name alone, although it changes the other property too.
    EXPECT_EQ(changed, (QStringList{u"BackColor"_s, u"AutoBackColor"_s}));
}

TEST_F(LineHoverTest, BagRoundTripsAndLeavesDefaultsOut)
{
    platform::PropertyBag fresh;
    TWXLineHover defaults(&container);
    // 0 and an empty caption are the values the bag leaves out, though a new label has others.
    // Setting BackColor also turns AutoBackColor off, which is why that one key is written.
    defaults.setBackColor(0);
    defaults.setCaption(QString());
    defaults.WriteProperties(fresh);
    EXPECT_EQ(fresh.keys(), QStringList{u"AutoBackColor"_s});

    label->setCaption(u"Übersicht für Jörg"_s);
    label->setHoverStyle(TWXLineHover::OnlyUnderline);
    label->setForeColorClick(0x00008000);
    label->setAutoWidth(true);
    label->setMaxAutoWidth(1500);
    label->setIcon(squareIcon());
    label->setEnabled(false);
    // Bold differs from the container's font, so the copy can get it from the bag but not by
    // inheriting it.
    QFont bold = pinnedFont();
    bold.setBold(true);
    label->setFont(bold);
    platform::PropertyBag bag;
    label->WriteProperties(bag);
    platform::PropertyBag reread;
    reread.setContents(bag.Contents());

    TWXLineHover copy(&container);
    copy.ReadProperties(reread);
    EXPECT_EQ(copy.Caption(), u"Übersicht für Jörg"_s);
    EXPECT_EQ(copy.HoverStyle(), TWXLineHover::OnlyUnderline);
    EXPECT_EQ(copy.ForeColorClick(), 0x00008000u);
    EXPECT_EQ(copy.ForeColor(), 0x00FF0000u);
    EXPECT_TRUE(copy.AutoWidth());
    EXPECT_EQ(copy.MaxAutoWidth(), 1500);
    EXPECT_FALSE(copy.Icon().isNull());
    EXPECT_FALSE(copy.Enabled());
    EXPECT_TRUE(copy.Font().bold());
    // AutoBackColor was left on, so the copy takes this from the container.
    EXPECT_EQ(copy.BackColor(), 0x00EEEEEEu);
    EXPECT_FALSE(bag.contains(u"ForeColor"_s));
}
