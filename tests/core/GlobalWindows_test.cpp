/*
 * Tests window, colour, font and text helpers of Global on real Qt widgets. The colour dialog
 * would wait for a user, so pick installs an answerer that acts on the dialog instead and notes
 * the colour it started with. Remembered colours and the choice of font source pass through the
 * settings, which the tests write and read directly. The answerer must be in place before the
 * dialog is shown, and it is removed when the fixture ends.
 */
#include "StartFixture.h"

#include <core/Global.h>
#include <core/GlobalWindows.h>

#include <platform/runtime/ModalWait.h>
#include <support/ProgramSettings.h>

#include <QColorDialog>
#include <QComboBox>
#include <QWidget>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

class WindowHelperTest : public test::StartFixture
{
protected:
    // The answerer captures this fixture and must not outlive it.
    ~WindowHelperTest() override { platform::ModalWait::SetAnswerer({}); }

    // Answers the colour dialog with colour, or cancels it when colour is invalid.
    void pick(const QColor &colour)
    {
        // The colour is captured by value, because the dialog is answered after pick has returned.
        platform::ModalWait::SetAnswerer([this, colour](QDialog &dialog, const QString &kind) {
            EXPECT_EQ(kind, u"colordialog"_s);
            auto &colourDialog = static_cast<QColorDialog &>(dialog);
            // Read before anything is changed, so it is the colour the dialog was opened with.
            startColour = colourDialog.currentColor();
            if (!colour.isValid()) {
                dialog.reject();
                return;
            }
            // Marks the first custom colour, so that the stored list can be told from an untouched
            // one.
            QColorDialog::setCustomColor(0, Qt::green);
            colourDialog.setCurrentColor(colour);
            dialog.accept();
        });
    }

    QColor startColour;
    test::ProgramSettings programSettings;
};

} // namespace

TEST_F(WindowHelperTest, TopmostModesAndTheWindowStaysWhereItIs)
{
    QWidget window;
    window.setGeometry(100, 120, 300, 200);
    window.show();
    const QRect before = window.geometry();
    // Of the modes tried, -1 puts the window on top, while 5 and 0 leave it without the flag.
    EXPECT_TRUE(Global::SetTopmost(&window, 5, false));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Global::SetTopmost(&window, -1, false));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window whose flags are changed, so the helper has to show it again and keep its
    // place.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Global::SetTopmost(&window, 0, true));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry(), before);
    EXPECT_FALSE(Global::SetTopmost(nullptr, -1, false));
}

TEST_F(WindowHelperTest, RedrawSwitchTakesTrueAsMinusOne)
{
    QWidget control;
    // 0 switches updates off and -1, the numeric True of Visual Basic, switches them on.
    Global::SetRedraw(&control, 0);
    EXPECT_FALSE(control.updatesEnabled());
    Global::SetRedraw(&control, -1);
    EXPECT_TRUE(control.updatesEnabled());
}

TEST_F(WindowHelperTest, ColourDialogRemembersColoursPerSuffix)
{
    pick(QColor(255, 0, 0));
    // Colours are numbers with red in the lowest byte: pure red is 0x0000FF, or 255, and pure blue
    // is 0xFF0000.
    EXPECT_EQ(Global::ShowColorDialog(nullptr, u"TreC"_s, -1), 0x0000FF);
    EXPECT_EQ(startColour, QColor(Qt::black)); // nothing stored yet
    const QStringList stored = setting(u"TreCCustFarb"_s).toString().split(u'|');
    // The chosen colour comes first, followed by the dialog's 16 custom colours.
    ASSERT_EQ(stored.size(), 17);
    EXPECT_EQ(stored[0], u"255"_s);
    EXPECT_EQ(stored[1], QString::number(0x00FF00));
    // The suffix goes in front of the setting's name, and the list without a suffix stays
    // untouched.
    EXPECT_FALSE(setting(u"CustFarb"_s).isValid());

    pick(QColor(0, 0, 255));
    EXPECT_EQ(Global::ShowColorDialog(nullptr, u"TreC"_s, -1), 0xFF0000);
    EXPECT_EQ(startColour, QColor(255, 0, 0)); // the last chosen colour of this suffix
}

TEST_F(WindowHelperTest, CancelledColourDialogStoresNothing)
{
    putSetting(u"CustFarb"_s, u"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17"_s);
    pick(QColor());
    // A given start colour wins over the stored one: 0x123456 opens as red 0x56, green 0x34, blue
    // 0x12. Cancelling returns -1.
    EXPECT_EQ(Global::ShowColorDialog(nullptr, {}, 0x123456), -1);
    EXPECT_EQ(startColour, QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(setting(u"CustFarb"_s), u"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17"_s);
}

TEST(FontEnumeration, FacesTheListOffers)
{
    // Roman and Script are refused as whole names only, so Roman Serif passes. A leading @ is
    // refused, and of the raster faces Courier passes but Fixedsys does not.
    const struct
    {
        QString face;
        bool raster;
        bool listed;
    } cases[] = {
            {u"Courier"_s, true, true},
            {u"Fixedsys"_s, true, false},
            {u"@MS Gothic"_s, false, false},
            {u"Roman"_s, false, false},
            {u"Roman Serif"_s, false, true},
            {u"Script"_s, false, false},
            {u"DejaVu Sans"_s, false, true},
            {u"Modern No. 20"_s, false, true},
    };
    for (const auto &c : cases) {
        // The first call leaves a listed face in previous, which is how the second call recognises
        // the repeat.
        QString previous;
        EXPECT_EQ(Global::FontEnumProc(c.face, c.raster, previous), c.listed) << qPrintable(c.face);
        EXPECT_FALSE(Global::FontEnumProc(c.face, c.raster, previous)) << "repeat";
    }
}

TEST_F(WindowHelperTest, FontListComesFromTheScreenOrTheUsersFile)
{
    QComboBox list;
    list.addItem(u"kept"_s);
    putSetting(u"UseAllFonts"_s, u"0"_s, true);
    Global::SettingPath = env.root() + u"/Settings/"_s;
    Global::FillFontList(list); // no user font file: nothing changes
    EXPECT_EQ(list.count(), 1);

    test::writeFile(Global::SettingPath + u"System/UserFont.fcf"_s, "Arial\r\nDejaVu Sans\r\n");
    Global::FillFontList(list);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(1), u"DejaVu Sans"_s);

    putSetting(u"UseAllFonts"_s, u"1"_s, true);
    Global::FillFontList(list);
    // The screen's fonts are added behind the two entries already in the list.
    EXPECT_EQ(list.count(), 2 + Global::ScreenFonts().size());
}

TEST(BytesToString, EndsAtTheFirstZeroByte)
{
    QString text;
    // The length of 9 is given because the one-argument constructor would stop at the zero byte
    // itself. The single byte 0xE9 has to come out as é.
    Global::BytesToString(QByteArray("Caf\xE9\0rest", 9), text);
    EXPECT_EQ(text, u"Café"_s);
    Global::BytesToString(QByteArray("all"), text);
    EXPECT_EQ(text, u"all"_s);
}
