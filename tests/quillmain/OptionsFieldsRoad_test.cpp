// The options dialog's fields as a user types into them in the running program, with a US and
// a German number format: what the fields show and what OK stores, the start-up list after a
// header click, the bullet arrows, the favourite fonts' tick boxes and the ruler's unit.
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <features/options/frmEinstellungen.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>

#include <support/EnvironmentOverride.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The number format of the user's region for as long as it lives.
class Region
{
public:
    // m_before is built before this body runs, and a default-constructed QLocale is a copy of the
    // current default. So it holds the format from before the change, which the destructor puts
    // back.
    explicit Region(const QLocale &locale) { QLocale::setDefault(locale); }
    ~Region() { QLocale::setDefault(m_before); }
    Region(const Region &) = delete;
    Region &operator=(const Region &) = delete;

private:
    QLocale m_before;
};

const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale Germany(QLocale::German, QLocale::Germany);

// The category of the page that holds widget, clicked in the category list.
void showPageOf(frmEinstellungen &dialog, const QWidget *widget)
{
    // Relies on tabOption and lstMenu having the same order: page n of the tab widget belongs to
    // row n of the list. A page put into one but not the other would make the click open the wrong
    // category.
    for (int page = 0; page < dialog.tabOption->count(); ++page) {
        if (!dialog.tabOption->widget(page)->isAncestorOf(widget))
            continue;
        QListWidgetItem *item = dialog.lstMenu->item(page);
        // The viewport gets the click because item views receive mouse events there, and
        // visualItemRect is given in viewport coordinates.
        QTest::mouseClick(dialog.lstMenu->viewport(),
                          Qt::LeftButton,
                          {},
                          dialog.lstMenu->visualItemRect(item).center());
        return;
    }
    ADD_FAILURE() << "no page holds " << widget->objectName().toStdString();
}

// The field's text replaced by typing, then left with Tab.
void typeInto(QLineEdit &field, const QString &text)
{
    // Key events are used instead of setText so that the text passes the field's length limit and
    // input checks as a user's typing does. The selection makes Delete clear the old text, and in
    // a field already empty it does nothing.
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
    // Tab takes the focus away, which is when a field reads its text, reformats it or complains. A
    // message must therefore have its answer queued before typeInto is called.
    QTest::keyClick(&field, Qt::Key_Tab);
    QApplication::processEvents();
}

void clickOk(QDialog &dialog)
{
    // The cast is unchecked, so the dialog passed in must be a frmEinstellungen.
    QTest::mouseClick(static_cast<frmEinstellungen &>(dialog).cmdAktion[0], Qt::LeftButton);
}

// Works the options dialog from the Tools menu with work; fails when it does not show.
void inTheOptionsDialog(test::RunningProgram &program,
                        const std::function<void(frmEinstellungen &)> &work)
{
    // The handler is queued before the menu click because the dialog is worked while clickMenuItem
    // is still running. By the time that call returns, shown tells whether the dialog came up, and
    // the values work has stored in the caller's variables can be compared.
    bool shown = false;
    program.answers().answerWith([&](QDialog &d) {
        shown = true;
        // A reference cast throws std::bad_cast if some other dialog takes the answer, so work
        // never runs on the wrong type.
        work(dynamic_cast<frmEinstellungen &>(d));
        // Still visible means that work did not press OK or that OK was refused. Rejecting closes
        // the dialog without storing, which lets the menu click return.
        if (d.isVisible())
            d.reject();
    });
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Options"_s);
    // ASSERT_TRUE leaves this helper but not the calling test, whose later expectations still run
    // on their initial values.
    ASSERT_TRUE(shown);
}

// Returns the centre of one arrow in the spin box's own coordinates. The style is asked for the
// place, so the clicks do not depend on a fixed pixel layout.
QPoint spinArrow(const QSpinBox &spin, QStyle::SubControl arrow)
{
    // The spin box's own initStyleOption is protected, so the option is filled by hand. Rectangle,
    // button symbols and frame are taken from the widget, as the style works out the arrows'
    // places from them.
    QStyleOptionSpinBox option;
    option.initFrom(&spin);
    option.rect = spin.rect();
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.buttonSymbols = spin.buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = spin.hasFrame();
    return spin.style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, &spin).center();
}

} // namespace

// The order of files matters for the checks at the end: index 0 is Zoë, 1 is Anna and 2 is Müller,
// an order that is neither ascending nor descending by name.
TEST(OptionsFieldsRoad, TheStartupListKeepsItsOrderAfterAHeaderClickAndActsOnTheChosenEntry)
{
    QTemporaryDir folder;
    QStringList files;
    for (const QString &name : {u"Zoë.qxr"_s, u"Anna.qxr"_s, u"Müller.qxr"_s}) {
        files << folder.filePath(name);
        QFile file(files.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("memo file");
    }
    test::RunningProgram program(test::RunningProgram::Start{true, {}, u"-"_s, {}});
    inTheOptionsDialog(program, [&](frmEinstellungen &dialog) {
        showPageOf(dialog, dialog.rctAStart);
        for (const QString &path : files) {
            // The file dialog's answer has to wait before the button is pressed, since the click
            // opens that dialog. Each round adds one path, so the list grows in the order of
            // files.
            program.answers().chooseFile(path);
            QTest::mouseClick(dialog.cmdAStart[0], Qt::LeftButton);
        }
        QTreeView *view = dialog.rctAStart->view();
        // A click on the header of "Database Name" would sort Anna first.
        QHeaderView *header = dialog.rctAStart->header();
        // Clicks the middle of the header section of column 1, horizontally and vertically, well
        // away from the section edges where a press would start a resize.
        QTest::mouseClick(header->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                                 header->height() / 2));
        // Reads the row from the view's model, so it gives the name at the position the user sees,
        // whatever order the list keeps behind it.
        const auto shownName = [&](int row) {
            return view->model()->index(row, 1).data().toString();
        };
        EXPECT_EQ(shownName(0), u"Zoë.qxr"_s) << "the list shows the opening order";
        EXPECT_EQ(shownName(1), u"Anna.qxr"_s);

        // "Anna" chosen and removed; then "Müller" moved up.
        QTest::mouseClick(view->viewport(),
                          Qt::LeftButton,
                          {},
                          view->visualRect(view->model()->index(1, 0)).center());
        // Removing Anna from row 1 closes the gap: Zoë stays in row 0 and Müller moves from row 2
        // to row 1. That is why the next click goes to row 1 again.
        QTest::mouseClick(dialog.cmdAStart[2], Qt::LeftButton);
        QTest::mouseClick(view->viewport(),
                          Qt::LeftButton,
                          {},
                          view->visualRect(view->model()->index(1, 0)).center());
        QTest::mouseClick(dialog.cmdAUpDwn[0], Qt::LeftButton);
        EXPECT_EQ(shownName(0), u"Müller.qxr"_s);
        clickOk(dialog);
    });
    // The entries are numbered from 1 in the final order: Müller moved up to first, Zoë second.
    // With two entries left there must be no third value, as a leftover one would bring Anna back.
    EXPECT_EQ(Global::ReadSetting(u"AStartE1"_s, {}).toString(), files[2]);
    EXPECT_EQ(Global::ReadSetting(u"AStartE2"_s, {}).toString(), files[0]);
    EXPECT_FALSE(Global::ReadSetting(u"AStartE3"_s, {}).isValid());
}

TEST(OptionsFieldsRoad, LengthsAndTheTaxRateReadEitherDecimalSignInEitherRegion)
{
    // units is what the length shown comes to at 14400 units an inch: 10.5 mm / 25.4 * 14400 =
    // 5952.8, stored as 5953. In the last case 3,26 is first rounded to 3,3 and then stored as
    // 1871; the typed 3.26 would have given 1848.
    const struct
    {
        const char *name;
        QLocale region;
        QString typedLength, shownLength;
        int units;
        QString typedTax, storedTax;
    } cases[] = {
            {"US, comma typed", UnitedStates, u"10,5"_s, u"10.5"_s, 5953, u"16,5"_s, u"16.5"_s},
            {"US, point typed", UnitedStates, u"10.5"_s, u"10.5"_s, 5953, u"16.5"_s, u"16.5"_s},
            {"German, point typed", Germany, u"10.5"_s, u"10,5"_s, 5953, u"16.5"_s, u"16,5"_s},
            {"German, comma typed", Germany, u"3,26"_s, u"3,3"_s, 1871, u"7"_s, u"7"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the program, so the format is in force when the program starts and is
        // put back after the program has been destroyed.
        const Region region(c.region);
        test::RunningProgram program;
        QString shown;
        inTheOptionsDialog(program, [&](frmEinstellungen &dialog) {
            showPageOf(dialog, dialog.txtBulletPos);
            typeInto(*dialog.txtBulletPos, c.typedLength);
            // Read after Tab has reformatted the field, and while the dialog still exists; the
            // comparison comes after it has closed.
            shown = dialog.txtBulletPos->text();
            showPageOf(dialog, dialog.txtMwSt);
            typeInto(*dialog.txtMwSt, c.typedTax);
            clickOk(dialog);
        });
        EXPECT_EQ(shown, c.shownLength);
        EXPECT_EQ(Global::ReadSetting(u"BulletPos"_s, {}).toString(), QString::number(c.units));
        // Unlike the length, which is stored as a plain whole number, the tax rate is stored as
        // text with the region's decimal sign: 16.5 typed under the German format is kept as 16,5.
        EXPECT_EQ(Global::ReadSetting(u"CalcProz"_s, {}).toString(), c.storedTax);
        EXPECT_EQ(program.answers().shown().size(), 1) << "the dialog alone";
    }
}

TEST(OptionsFieldsRoad, ALengthThatCannotBeReadOrDoesNotFitIsRefusedWithAMessage)
{
    // Sets the number format but not the unit: the field still works in millimetres, as its limit
    // of four characters shows. The inches test sets the locale variables of the environment as
    // well.
    const Region region(UnitedStates);
    // Each text fits into four characters, so the length limit cuts nothing and the refusal comes
    // from the text itself. said is a part of the message that tells the three refusals apart.
    const struct
    {
        const char *name;
        QString typed;
        QString said;
    } cases[] = {
            {"two decimal signs", u"1,2."_s, u"cannot be read as a length"_s},
            {"a hundred millimetres", u"9999"_s, u"less than 100 millimetres"_s},
            {"a minus", u"-5"_s, u"only hold digits, commas and points"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::RunningProgram program;
        bool focusKept = false;
        QString stillThere;
        int maxLength = 0;
        inTheOptionsDialog(program, [&](frmEinstellungen &dialog) {
            showPageOf(dialog, dialog.txtBulletPos);
            maxLength = dialog.txtBulletPos->maxLength();
            // Queued before the typing because the message appears while typeInto is still sending
            // its keys and needs its answer at once.
            program.answers().answer(1);
            typeInto(*dialog.txtBulletPos, c.typed);
            QApplication::processEvents();
            // Tab had already moved on, so the refusal must bring the focus back. This is read
            // inside the handler, before the dialog is rejected and gone.
            focusKept = dialog.focusWidget() == dialog.txtBulletPos;
            stillThere = dialog.txtBulletPos->text();
        });
        EXPECT_EQ(maxLength, 4) << "millimetres: four characters";
        // Box 0 is the options dialog and box 1 the message. The assertion stops the test before
        // the index below could run past the end.
        ASSERT_EQ(program.answers().shown().size(), 2);
        const test::ShownBox &said = program.answers().shown()[1];
        EXPECT_EQ(said.title, u"Options"_s);
        EXPECT_TRUE(said.prompt.contains(c.said)) << said.prompt.toStdString();
        EXPECT_TRUE(focusKept);
        EXPECT_EQ(stillThere, c.typed.left(4)) << "nothing else is made of the text";
        EXPECT_FALSE(Global::ReadSetting(u"BulletPos"_s, {}).isValid());
    }
}

TEST(OptionsFieldsRoad, AMistakeAtOkIsSaidAsTheFieldsMessageAndTheDialogStaysOpen)
{
    test::RunningProgram program;
    bool stayedOpen = false;
    bool sizeFocused = false;
    inTheOptionsDialog(program, [&](frmEinstellungen &dialog) {
        showPageOf(dialog, dialog.cboTreeFontSize);
        dialog.cboTreeFontSize->setFocus();
        // With the old size selected, the typed letters replace it. Without this they would be
        // added to the number that stands there.
        dialog.cboTreeFontSize->lineEdit()->selectAll();
        QTest::keyClicks(dialog.cboTreeFontSize, u"zehn"_s);
        program.answers().answer(1);
        clickOk(dialog);
        // Has to be read before the handler ends, because inTheOptionsDialog then rejects a dialog
        // that is still open.
        stayedOpen = dialog.isVisible();
        // The focus may be reported for the combo box or for the line edit inside it; either
        // counts as the size field.
        sizeFocused = dialog.cboTreeFontSize->isAncestorOf(dialog.focusWidget())
                      || dialog.focusWidget() == dialog.cboTreeFontSize;
    });
    ASSERT_EQ(program.answers().shown().size(), 2);
    const test::ShownBox &said = program.answers().shown()[1];
    EXPECT_EQ(said.title, u"Options"_s);
    EXPECT_EQ(said.prompt, u"The size of \"Font of Tree\" must be a whole number from 0 to 255."_s);
    EXPECT_FALSE(said.prompt.contains(u"Error"_s));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(sizeFocused);
    // SplashScrn has nothing to do with the font size. Its absence shows that the sizes are
    // checked before OK starts to write, so a mistake leaves no half-stored options.
    EXPECT_FALSE(Global::ReadSetting(u"SplashScrn"_s, {}).isValid()) << "nothing written";
}

TEST(OptionsFieldsRoad, TheBulletArrowsStepFromTheLengthShown)
{
    test::RunningProgram program;
    QStringList shown;
    inTheOptionsDialog(program, [&](frmEinstellungen &dialog) {
        showPageOf(dialog, dialog.txtBulletPos);
        // A value between two whole millimetres shows how the arrows step: up from 10.6 gives
        // 11.0, not 11.6, and down gives 10.0, not 9.6. From a whole value the step is a full one,
        // 10.0 to 9.0.
        typeInto(*dialog.txtBulletPos, u"10.6"_s);
        QSpinBox &spin = *dialog.spnBulletPos;
        QTest::mouseClick(&spin, Qt::LeftButton, {}, spinArrow(spin, QStyle::SC_SpinBoxUp));
        shown << dialog.txtBulletPos->text();
        // Typed again so that the step down also starts from 10.6 and not from the 11.0 the first
        // click left.
        typeInto(*dialog.txtBulletPos, u"10.6"_s);
        QTest::mouseClick(&spin, Qt::LeftButton, {}, spinArrow(spin, QStyle::SC_SpinBoxDown));
        shown << dialog.txtBulletPos->text();
        QTest::mouseClick(&spin, Qt::LeftButton, {}, spinArrow(spin, QStyle::SC_SpinBoxDown));
        shown << dialog.txtBulletPos->text();
        clickOk(dialog);
    });
    EXPECT_EQ(shown, (QStringList{u"11.0"_s, u"10.0"_s, u"9.0"_s}));
    // The stored value follows the arrows, not the last typed text: 9 / 25.4 * 14400 = 5102.4,
    // stored as 5102.
    EXPECT_EQ(Global::ReadSetting(u"BulletPos"_s, {}).toString(), u"5102"_s) << "9 mm";
}

// Wherever the user clicks on an entry of the favourite fonts, its tick changes once.
TEST(OptionsFieldsRoad, EveryClickOnAFavouriteFontChangesItsTickOnce)
{
    test::RunningProgram program;
    // Collects the offsets of all failing clicks, so one run reports the whole dead area instead
    // of its first pixel.
    QStringList wrong;
    inTheOptionsDialog(program, [&](frmEinstellungen &dialog) {
        showPageOf(dialog, dialog.lstFonts);
        dialog.chkUseAllFonts->setChecked(false);
        // value(0) gives a null pointer when the font is not in the list, and the assertion below
        // then leaves the handler before the item is used.
        QListWidgetItem *font = dialog.lstFonts->findItems(u"DejaVu Sans"_s, Qt::MatchExactly)
                                        .value(0);
        ASSERT_TRUE(font);
        dialog.lstFonts->scrollToItem(font);
        // Taken after scrolling, since the rectangle is relative to the viewport and would be out
        // of date once the list moves.
        const QRect row = dialog.lstFonts->visualItemRect(font);
        // The tick box and the name's first letters, pixel by pixel: once a click ticks (past
        // the list's margin), every further one does.
        bool ticking = false;
        for (int x = row.left(); x < row.left() + 60; ++x) {
            const Qt::CheckState before = font->checkState();
            QTest::mouseClick(dialog.lstFonts->viewport(),
                              Qt::LeftButton,
                              {},
                              QPoint(x, row.center().y()));
            // Compares the state before and after one click, so a click that toggles twice also
            // counts as unchanged.
            const bool changed = font->checkState() != before;
            // If the first change comes at offset 3, offsets 0 to 2 are forgiven as margin, and
            // each offset from 4 to 59 must change the tick or is noted in wrong.
            if (ticking && !changed)
                wrong << QString::number(x - row.left());
            ticking = ticking || changed;
        }
        // Without this the test would pass when no click ticks at all, as wrong would then stay
        // empty.
        EXPECT_TRUE(ticking);
    });
    EXPECT_TRUE(wrong.isEmpty()) << "unchanged after a click at x = "
                                 << wrong.join(u", "_s).toStdString();
}

// A US system: the memo window's ruler shows inches, and so do the options dialog's lengths.
TEST(OptionsFieldsRoad, WithAUsLocaleLengthsAreTypedAndStoredInTheRulersInches)
{
    // Set before the program is built, because the unit is chosen from the environment. LC_ALL
    // takes precedence over the other two, so the result does not depend on the machine running
    // the test.
    const test::EnvironmentOverride all("LC_ALL", "en_US.UTF-8");
    const test::EnvironmentOverride measurement("LC_MEASUREMENT", "en_US.UTF-8");
    const test::EnvironmentOverride lang("LANG", "en_US.UTF-8");
    const Region region(UnitedStates);
    test::RunningProgram program;
    // Stops here if there is no ruler, as the next line goes through the pointer.
    ASSERT_TRUE(program.memoWindow().TXRuler);
    EXPECT_TRUE(program.memoWindow().TXRuler->inches());
    QString shownAtOpening;
    int maxLength = 0;
    inTheOptionsDialog(program, [&](frmEinstellungen &dialog) {
        showPageOf(dialog, dialog.txtBulletPos);
        shownAtOpening = dialog.txtBulletPos->text();
        maxLength = dialog.txtBulletPos->maxLength();
        typeInto(*dialog.txtBulletPos, u"1.25"_s);
        clickOk(dialog);
    });
    // An inch has 14400 units, so 6000 units are 0.41667 inches, shown with three decimals.
    // Millimetres have one decimal, hence the longer limit of six characters here.
    EXPECT_EQ(shownAtOpening, u"0.417"_s) << "6000 units in inches";
    EXPECT_EQ(maxLength, 6);
    // 1.25 * 14400 = 18000, stored without a detour through millimetres, which would bring in a
    // rounding error.
    EXPECT_EQ(Global::ReadSetting(u"BulletPos"_s, {}).toString(), u"18000"_s) << "1.25 inches";
}
