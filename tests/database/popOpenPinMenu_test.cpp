// The recent-databases pop-up as a user works it: rows, pins, the header link.
#include <core/Global.h>
#include <database/popOpenPinMenu.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/WindowHandle.h>

#include <support/QtGtest.h>

#include <controls/TWXLineHover.h>
#include <controls/TWXPane.h>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using qx::popOpenPinMenu;
using qx::Global::MRUList;

namespace {

// Works the pop-up of recent databases with real clicks and checks its rows, its painted header
// and its hover state. SetUp fills the global MRUList and sets the four callbacks before showing
// the pop-up, which has its rows once it is shown. The callbacks only append words to events, so
// one list proves what was called and in which order. A test that changes MRUList later has to
// call FillLists() itself.
class RecentPopup : public testing::Test
{
protected:
    void SetUp() override
    {
        // As the main window registers them when it loads.
        for (int number : {1, 2, 3}) {
            QPixmap picture(16, 16);
            // The hues 100, 200 and 300 differ clearly, so a single pixel is enough to tell which
            // picture an icon carries.
            picture.fill(QColor::fromHsv(number * 100, 200, 200));
            qx::platform::Icons::addMarkupPicture(number, QIcon(picture));
        }
        // Slot 3 stays empty on purpose, so the entry in slot 4 is set but must not appear. The
        // number after each path is the pin state, which a click switches between 1 and 2.
        MRUList = {};
        MRUList[0] = {u"/daten/Work.qxr"_s, 1};
        MRUList[1] = {u"SQL:12:Projects"_s, 2};
        MRUList[2] = {u"/daten/O'Neil <neu>.qxr"_s, 1};
        MRUList[4] = {u"/daten/hinter der Lücke.qxr"_s, 1}; // after the first empty slot
        pop.openEntry = [this](const QString &entry) {
            events.append(u"open "_s + entry);
        };
        pop.openDialog = [this] {
            events.append(u"dialog"_s);
        };
        pop.closePopup = [this] {
            events.append(u"close"_s);
        };
        pop.saveList = [this] {
            events.append(u"save"_s);
        };
        pop.show();
        // Clicks and grabbed pixels need a window that is really on the screen. A fatal failure
        // here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pop));
    }
    // The list is global and outlives the fixture, so entries left in it would reach whichever
    // test runs next.
    void TearDown() override { MRUList = {}; }

    void click(QListWidget *list, int row)
    {
        // Item views take the mouse on their viewport, and visualItemRect() is given in the same
        // coordinates.
        QTest::mouseClick(list->viewport(),
                          Qt::LeftButton,
                          {},
                          list->visualItemRect(list->item(row)).center());
    }

    popOpenPinMenu pop;
    QStringList events;
};

TEST_F(RecentPopup, ShowsTheEntriesUpToTheFirstEmptySlot)
{
    ASSERT_EQ(pop.lstMenu->count(), 3);
    EXPECT_EQ(pop.lstMenu->item(0)->text(), u"Work"_s);
    EXPECT_EQ(pop.lstMenu->item(1)->text(), u"Projects"_s);
    EXPECT_FALSE(pop.lstMenu->item(1)->icon().isNull()); // the server picture
    EXPECT_EQ(pop.lstMenu->item(1)->toolTip(), u"Projects (SQL-Server)"_s);
    // The angle brackets must appear as typed and not be taken for markup; folder and extension
    // are dropped.
    EXPECT_EQ(pop.lstMenu->item(2)->text(), u"O'Neil <neu>"_s);
    // Each entry has its pin in the same row of the second list.
    EXPECT_EQ(pop.lstMenuLay->count(), 3);
    EXPECT_FALSE(pop.lblNoData->isVisible());
    EXPECT_EQ(pop.lblInf->text(), u"Recent Databases"_s);
}

TEST_F(RecentPopup, TheHeaderBandIsAnEtchedPaneWithTheLinkAtItsRightEnd)
{
    auto *band = pop.findChild<qx::TWXPane *>(u"panInf"_s);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->BorderStyle(), qx::TWXPane::HeadLines);
    // The band sticks out 3 pixels on either side, hence the 6 added to the width.
    EXPECT_EQ(band->geometry(), QRect(-3, 6, pop.width() + 6, 22));
    EXPECT_EQ(pop.lblInf->parentWidget(), band);
    EXPECT_EQ(pop.hovOpen->parentWidget(), band);
    // QRect::right() is left plus width minus 1, so a margin of 10 pixels needs the further 1
    // taken off.
    EXPECT_EQ(pop.hovOpen->geometry().right(), band->width() - 10 - 1);
    // The grey line of the etched pair runs through the middle of the band: (330 − 8) / 2 − 15
    // twips is pixel 9, the white one below it.
    const QImage surface = band->surface().toImage();
    // At 15 twips a pixel the band's 22 pixels are 330 twips. The formula gives 146 twips, and 146
    // / 15 = 9.7 is cut to 9.
    EXPECT_EQ(surface.pixelColor(band->width() / 2, 9), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(surface.pixelColor(band->width() / 2, 10), QColor(Qt::white));
}

TEST_F(RecentPopup, TheBandsLineDoesNotStrikeThroughTheCaption)
{
    auto *band = pop.findChild<qx::TWXPane *>(u"panInf"_s);
    ASSERT_TRUE(band);
    // grab() paints the band together with its children, so the caption is in this picture.
    const QImage shown = band->grab().toImage();
    const QRect caption = pop.lblInf->geometry();
    // These two checks keep the count below meaningful: the caption must be wide enough and must
    // really cross pixel row 9.
    ASSERT_GT(caption.width(), 40);
    ASSERT_TRUE(caption.contains(caption.center().x(), 9));
    int linePixels = 0;
    for (int x = caption.left(); x <= caption.right(); ++x)
        linePixels += shown.pixelColor(x, 9) == QColor(0x80, 0x80, 0x80) ? 1 : 0;
    // Smoothed letters may hit the exact grey by chance, so up to two such pixels pass. A line
    // running through would give more than 40.
    EXPECT_LT(linePixels, 3);
    // Beside the caption the line is there.
    EXPECT_EQ(shown.pixelColor(caption.right() + 20, 9), QColor(0x80, 0x80, 0x80));
}

TEST_F(RecentPopup, RowClickClosesAndOpensPinClickTogglesAndStaysOpen)
{
    click(pop.lstMenu, 1);
    // The pop-up has to be closed before the entry is opened.
    EXPECT_EQ(events, (QStringList{u"close"_s, u"open SQL:12:Projects"_s}));

    events.clear();
    click(pop.lstMenuLay, 0);
    EXPECT_EQ(MRUList[0].Pin, 2);
    // Compares the middle pixel of both icons, which is enough as the pictures are plain colours.
    EXPECT_EQ(pop.lstMenuLay->item(0)->icon().pixmap(16).toImage().pixel(8, 8),
              qx::platform::Icons::markupPicture(2).pixmap(16).toImage().pixel(8, 8));
    click(pop.lstMenuLay, 1);
    EXPECT_EQ(MRUList[1].Pin, 1);
    // Each pin click saves once, and no close is among the events.
    EXPECT_EQ(events, (QStringList{u"save"_s, u"save"_s}));
    EXPECT_EQ(MRUList[0].Pfad, u"/daten/Work.qxr"_s); // the order stays

    events.clear();
    QTest::mouseClick(pop.hovOpen, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(events, (QStringList{u"close"_s, u"dialog"_s}));
}

TEST_F(RecentPopup, EmptyListAsksToOpen)
{
    MRUList = {};
    pop.FillLists();
    EXPECT_EQ(pop.lstMenu->count(), 0);
    EXPECT_TRUE(pop.lblNoData->isVisible());
    EXPECT_EQ(pop.lblNoData->text(), u"Please choose open!"_s);
}

TEST_F(RecentPopup, MouseLeaveNoticesClearTheHoverOnlyWhenThePointerLeft)
{
    // The notices name a window by its number, so those of both lists are fetched for the table
    // below.
    const int rows = qx::platform::WindowHandle(pop.lstMenu);
    const int pins = qx::platform::WindowHandle(pop.lstMenuLay);
    const struct
    {
        const char *name;
        int hwnd1, item;
        QString tag;
        bool cleared;
    } cases[] = {{"over the rows", rows, -1, u"1"_s, false},
                 {"over the pins", pins, -1, u"1"_s, false},
                 {"left the rows", rows, -3, u"0"_s, true},
                 {"left the pins", pins, -3, u"0"_s, true},
                 {"another window", 4711, -1, u"0"_s, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, because a case that clears leaves no tag, row or tooltip for the
        // next one.
        pop.lstMenu->setProperty("Tag", u"1"_s);
        pop.lstMenu->setCurrentRow(1);
        pop.lstMenu->setToolTip(u"Projects (SQL-Server)"_s);
        // Item -3 from one of the lists means the pointer left it. Item -1 keeps the hover when it
        // comes from either list and clears it when it comes from another window.
        pop.FlashEvent(c.hwnd1, c.item);
        EXPECT_EQ(pop.lstMenu->property("Tag").toString(), c.tag);
        EXPECT_EQ(pop.lstMenu->currentRow(), c.cleared ? -1 : 1);
        EXPECT_EQ(pop.lstMenu->toolTip().isEmpty(), c.cleared);
        EXPECT_TRUE(pop.lstMenuLay->isVisible());
    }
}

} // namespace
