// Page Setup from the File menu, for each kind of element: the dialog of the kind opens, its
// values reach the text memo's page, and its tick box stores the standard for new memos of the
// kind in the user's settings row.
#include <core/GlobalText.h>
#include <memosession/UserSettingsRow.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The numbers equal QDialog's own result codes, so they serve both for choosing the button in
// clickResult and for comparing with d.result().
enum { Accepted = 1, Rejected = 0 };

// 30 mm in twips, as the dialog reads the field back.
constexpr double LeftMarginMm = 30.0;
// 30 / 25.4 * 72 * 20 = 1700.8, rounded to 1701. The dialogs and stored fields must agree with
// this to the twip, so a change of rounding on either side fails the comparisons.
const int LeftMarginTwips = qRound(LeftMarginMm * 72.0 / 25.4 * 20.0);

// One row of the table the parameterised tests run over. A new kind of element is added by a new
// row; the test bodies branch on column where the editors' settings differ.
struct Kind
{
    const char *name;
    std::function<QString(test::RunningProgram &)> create;
    QString dialog;
    // Put into the SQL text as a column name and also used to pick the window's matching list, so
    // it has to be spelled exactly as in the table.
    QString column; // of Benutzer
    // Ticks what the kind offers beyond the margins and checks the stored standard.
    std::function<void(QDialog &)> setOptions;
    // Receives the stored text already split at each "|", so the positions in the list are the
    // positions of the fields.
    std::function<void(const QStringList &stored)> checkStandard;
    bool hasEditor; // the tick box is the user's choice only where an editor shows the element
    // Where an editor shows the element: the left margin it prints with.
    std::function<int(test::RunningProgram &)> editorLeftMargin;
};

int textLeftMargin(test::RunningProgram &program)
{
    return program.editor().pageSettings().MarginLeft;
}

// Creates the memo through the menu and gives back the key of the node that is current afterwards.
QString newMemoOfKind(test::RunningProgram &program, const QString &toolKey)
{
    program.clickMenuItem(program.mainBars(), u"NeuMemoSplit"_s, toolKey);
    return program.memoWindow().aktNode.DataKey;
}

// Bottom, left, right, top, width, height and orientation of a landscape page.
void checkTextStandard(const QStringList &stored)
{
    // Guards the at() calls below, which must not go past the end. It leaves this function, while
    // the calling test carries on.
    ASSERT_EQ(stored.size(), 7);
    EXPECT_EQ(stored.at(1), QString::number(LeftMarginTwips));
    EXPECT_EQ(stored.at(6), u"1"_s); // landscape: wider than high
    // Compared as numbers, because as text "9000" would count as more than "11906".
    EXPECT_GT(stored.at(4).toInt(), stored.at(5).toInt());
}

// Folder shares dialog and column with TextMemo but has no editor, so its row checks what is
// stored and skips the open memo's page and the new memo.
const Kind Kinds[] = {
        {"TextMemo",
         [](test::RunningProgram &p) { return p.newTextMemo(); },
         u"frmPageDlg"_s,
         u"PageSize"_s,
         [](QDialog &) {},
         checkTextStandard,
         true,
         textLeftMargin},
        {"Folder",
         [](test::RunningProgram &p) { return p.newFolder(); },
         u"frmPageDlg"_s,
         u"PageSize"_s,
         [](QDialog &) {},
         checkTextStandard,
         false,
         {}},
        {"CalculationMemo",
         [](test::RunningProgram &p) { return newMemoOfKind(p, u"NeuMemoGrid"_s); },
         u"frmPageDlgGrd"_s,
         u"PageSizeGrd"_s,
         [](QDialog &d) { d.findChild<QCheckBox *>(u"chkXLSPrintGrid"_s)->setChecked(true); },
         [](const QStringList &stored) {
             // Right and top margin are compared with themselves, so their values are left open
             // while the count of fields is still fixed at eight. Field 0, the bottom margin, is
             // skipped. The 2 stands for landscape and the first True for the grid lines ticked in
             // setOptions.
             EXPECT_EQ(stored.mid(1),
                       (QStringList{QString::number(LeftMarginTwips), stored.at(2), stored.at(3),
                                    u"2"_s, u"True"_s, u"False"_s, u"False"_s}));
         },
         true,
         [](test::RunningProgram &p) {
             return p.grid().sheet().printSettings().marginLeft;
         }},
        {"CodeMemo",
         [](test::RunningProgram &p) { return newMemoOfKind(p, u"NeuMemoCode"_s); },
         u"frmPageDlgCode"_s,
         u"PageSizeCode"_s,
         [](QDialog &d) {
             // The tick box and the stored flag are opposites: switching colour print off is kept
             // as True and comes back as NoColorPrint.
             d.findChild<QCheckBox *>(u"chkCodeColorPrint"_s)->setChecked(false);
             d.findChild<QSpinBox *>(u"txtCodeContrast"_s)->setValue(128);
         },
         [](const QStringList &stored) {
             EXPECT_EQ(stored.mid(1),
                       (QStringList{QString::number(LeftMarginTwips), stored.at(2), stored.at(3),
                                    u"True"_s, u"True"_s, u"128"_s}));
         },
         true,
         [](test::RunningProgram &p) {
             return p.codeEditor().PrintSettings().MarginLeft;
         }},
};

// The left margin of 30 mm in the kind's dialog (the text dialog's own fields, or Qt's page
// setup for the others).
void chooseLeftMargin(QDialog &d)
{
    // The field's presence tells the text dialog from the others, which use Qt's page setup. The
    // value goes in as units of a tenth of a twip, 17010, turned into text in the unit and number
    // format the dialog expects.
    if (auto *left = d.findChild<QLineEdit *>(u"txtLeftMargin"_s)) {
        left->setText(Global::UnitsToLengthText(LeftMarginTwips * 10.0));
        // setText does not emit textEdited, which Qt keeps for the user's own typing, so the
        // signal is sent by hand to let the dialog take the value.
        Q_EMIT left->textEdited(left->text());
        return;
    }
    // The spin box holds a bare number in the chosen unit, so 30 means 30 mm only while the combo
    // box stands on millimetres. unitCombo and leftMargin are names inside Qt's own widget.
    ASSERT_EQ(d.findChild<QComboBox *>(u"unitCombo"_s)->currentData().value<QPageLayout::Unit>(),
              QPageLayout::Millimeter);
    d.findChild<QDoubleSpinBox *>(u"leftMargin"_s)->setValue(LeftMarginMm);
}

// Uses click() so that the button's clicked signal is sent as well, as it would be for a user.
void chooseLandscape(QDialog &d)
{
    if (auto *landscape = d.findChild<QRadioButton *>(u"optOrientation2"_s))
        landscape->click();
    else
        d.findChild<QRadioButton *>(u"landscape"_s)->click();
}

class PageSetup : public testing::TestWithParam<Kind>
{
protected:
    QStringList storedStandard(test::RunningProgram &program, const QString &column)
    {
        // A column name cannot be bound as a parameter and is put into the text, while the user's
        // ID is bound. This is read straight from the database, so it shows what was stored and
        // not what the window remembers.
        platform::ado::Command read(program.database(),
                                    u"SELECT %1 FROM Benutzer WHERE ID=?"_s.arg(column));
        read.Parameters(read.Append(platform::ado::adGUID)).Value = program.memoWindow().UserID;
        // A row without a standard gives a list holding one empty string, not an empty list.
        return read.Execute().Value(0).toString().split(u'|');
    }
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Kind.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Kind &kind, std::ostream *os)
{
    *os << kind.name;
}

TEST_P(PageSetup, TheKindsDialogStoresItsValuesAsTheStandardForNewMemos)
{
    const Kind &kind = GetParam();
    test::RunningProgram program;
    kind.create(program);
    // Read after the element has been created, so a difference later on comes from the dialog
    // alone.
    const QStringList before = storedStandard(program, kind.column);

    QString shownDialog;
    bool boxIsTheUsersChoice = false;
    // The handler is queued first and runs during the menu click below. It captures local
    // variables by reference, which is fine because they live until the test ends.
    program.answers().answerWith([&](QDialog &d) {
        shownDialog = d.objectName();
        auto *box = d.findChild<QCheckBox *>(u"chkGlobalChange"_s);
        ASSERT_TRUE(box);
        // Noted before the box is ticked. setChecked works on a disabled box too, so the Folder
        // row goes through the same steps.
        boxIsTheUsersChoice = box->isEnabled();
        box->setChecked(true);
        chooseLeftMargin(d);
        chooseLandscape(d);
        kind.setOptions(d);
        // Pressed last, when margin, orientation and options are all set, as OK is what reads the
        // fields.
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
    });
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"PrintSetting"_s);

    EXPECT_EQ(shownDialog, kind.dialog);
    EXPECT_EQ(boxIsTheUsersChoice, kind.hasEditor);
    const QStringList stored = storedStandard(program, kind.column);
    // Shows that something was written at all, before the kind's own check looks at the values.
    EXPECT_NE(stored, before);
    kind.checkStandard(stored);
    // The window's own standard is the stored one, without reading the database again.
    frmMemo &memo = program.memoWindow();
    const QStringList &standard = kind.column == u"PageSizeGrd" ? memo.PageSizeGrdList
                                  : kind.column == u"PageSizeCode"
                                          ? memo.PageSizeCodeList
                                          : memo.PageSizeList;
    // The window's list may hold more fields than the row, so as many as were stored are compared.
    EXPECT_EQ(standard.mid(0, stored.size()), stored);

    if (kind.hasEditor) {
        // The open memo took the page and has a change to save; a new memo takes the standard.
        EXPECT_EQ(kind.editorLeftMargin(program), LeftMarginTwips);
        EXPECT_TRUE(program.memoBars().tool(u"Save"_s)->Enabled());
        kind.create(program);
        // This editor shows a new memo, so its margin comes from the standard. The same check two
        // lines above was about the memo that was open during the dialog.
        EXPECT_EQ(kind.editorLeftMargin(program), LeftMarginTwips);
        // The editors number the orientation differently: landscape is 1 for a text memo and 2 for
        // a calculation memo, while a code memo has a flag.
        if (kind.column == u"PageSize") {
            EXPECT_EQ(program.editor().pageSettings().Orientation, 1);
        } else if (kind.column == u"PageSizeGrd") {
            EXPECT_EQ(program.grid().sheet().printSettings().orientation, 2);
            EXPECT_TRUE(program.grid().sheet().printSettings().gridLines);
        } else {
            // Before a restart: colour print and contrast too.
            const platform::CodePrintSettings print = program.codeEditor().PrintSettings();
            EXPECT_TRUE(print.Landscape);
            EXPECT_TRUE(print.NoColorPrint);
            EXPECT_EQ(print.Contrast, 128);
        }
    }
}

TEST_P(PageSetup, CancelChangesNeitherTheMemoNorTheStandard)
{
    const Kind &kind = GetParam();
    test::RunningProgram program;
    kind.create(program);
    const QStringList before = storedStandard(program, kind.column);
    // The text editor is asked for each kind, not just for text memos: a cancelled dialog for a
    // grid or code memo must not reach its page either.
    const int marginBefore = program.editor().pageSettings().MarginLeft;
    program.answers().answerWith([](QDialog &d) {
        // Changes a value first, so that Cancel has something to throw away. An untouched dialog
        // would prove nothing.
        chooseLeftMargin(d);
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Rejected));
    });
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"PrintSetting"_s);
    EXPECT_EQ(storedStandard(program, kind.column), before);
    EXPECT_EQ(program.editor().pageSettings().MarginLeft, marginBefore);
    EXPECT_FALSE(program.memoBars().tool(u"Save"_s)->Enabled());
}

TEST_P(PageSetup, AStandardThatCannotBeStoredIsReportedAndKeepsTheDialogOpen)
{
    const Kind &kind = GetParam();
    test::RunningProgram program;
    kind.create(program);
    const QStringList before = storedStandard(program, kind.column);
    frmMemo &memo = program.memoWindow();
    // The three lists are joined into one, so a single comparison covers all kinds and also
    // notices a change in a list that is not this kind's.
    const QStringList windowBefore = memo.PageSizeList + memo.PageSizeGrdList
                                     + memo.PageSizeCodeList;
    // Makes SQLite abort each update of the three standard columns, while updates of other columns
    // still pass. It is created after the element, so that setting up is not disturbed.
    platform::ado::Command(program.database(),
                           u"CREATE TRIGGER RefuseStandards BEFORE UPDATE OF PageSize, "
                           "PageSizeGrd, PageSizeCode ON Benutzer BEGIN "
                           "SELECT RAISE(ABORT, 'refused'); END"_s)
            .Execute();

    bool stayedOpen = false;
    // Both answers are queued up front because the error report opens while the first handler is
    // still inside its click on OK.
    program.answers()
            .answerWith([&](QDialog &d) {
                d.findChild<QCheckBox *>(u"chkGlobalChange"_s)->setChecked(true);
                chooseLeftMargin(d);
                EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
                // A failed OK must not finish the dialog with Accepted. Cancel then closes it,
                // since the menu click would not return otherwise.
                stayedOpen = d.result() != Accepted;
                EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Rejected));
            })
            .answer(1); // the error report
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"PrintSetting"_s);

    EXPECT_TRUE(stayedOpen);
    // Box 0 is the page setup dialog and box 1 the error report, which at(1) reads below.
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_TRUE(program.answers().shown().at(1).title.contains(u"Printer Setup"_s))
            << program.answers().shown().at(1).title.toStdString();
    EXPECT_EQ(storedStandard(program, kind.column), before);
    // GlobalSettingsChanged stayed False: the window's standards are as they were.
    EXPECT_EQ(memo.PageSizeList + memo.PageSizeGrdList + memo.PageSizeCodeList, windowBefore);
}

INSTANTIATE_TEST_SUITE_P(EveryKind,
                         PageSetup,
                         testing::ValuesIn(Kinds),
                         [](const testing::TestParamInfo<Kind> &info) {
                             // GoogleTest builds the test's name from this, so each name in Kinds
                             // must be unique and hold just letters, digits or underscores.
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// Does the same as the fixture's storedStandard for the tests below, which are plain TESTs without
// that class.
QStringList storedOf(test::RunningProgram &program, const QString &column)
{
    platform::ado::Command read(program.database(),
                                u"SELECT %1 FROM Benutzer WHERE ID=?"_s.arg(column));
    read.Parameters(read.Append(platform::ado::adGUID)).Value = program.memoWindow().UserID;
    return read.Execute().Value(0).toString().split(u'|');
}

} // namespace

TEST(CalcPageSetup, OkChangesTheMemosPrintoutAndMarksItChangedWithoutTouchingTheStandard)
{
    test::RunningProgram program;
    newMemoOfKind(program, u"NeuMemoGrid"_s);
    const QStringList before = storedOf(program, u"PageSizeGrd"_s);
    const QStringList windowBefore = program.memoWindow().PageSizeGrdList;
    // The memo must start without a change to save; otherwise the check for an enabled Save after
    // OK would say nothing about the dialog.
    ASSERT_FALSE(program.memoBars().tool(u"Save"_s)->Enabled());
    program.answers().answerWith([](QDialog &d) {
        // The box starts unticked and is left so, which keeps the values in this memo and away
        // from the user's row and the window's list.
        EXPECT_FALSE(d.findChild<QCheckBox *>(u"chkGlobalChange"_s)->isChecked());
        chooseLandscape(d);
        d.findChild<QCheckBox *>(u"chkXLSPrintGrid"_s)->setChecked(true);
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
    });
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"PrintSetting"_s);

    const platform::grid::PrintSettings &print = program.grid().sheet().printSettings();
    EXPECT_EQ(print.orientation, 2);
    EXPECT_TRUE(print.gridLines);
    EXPECT_TRUE(program.memoBars().tool(u"Save"_s)->Enabled());
    EXPECT_EQ(storedOf(program, u"PageSizeGrd"_s), before);
    EXPECT_EQ(program.memoWindow().PageSizeGrdList, windowBefore);

    // The next opening of the dialog starts from the memo's settings.
    program.answers().answerWith([](QDialog &d) {
        // These values exist in the open memo alone, as the standard was not touched, so finding
        // them here shows where the dialog starts from.
        EXPECT_TRUE(d.findChild<QCheckBox *>(u"chkXLSPrintGrid"_s)->isChecked());
        EXPECT_TRUE(d.findChild<QRadioButton *>(u"landscape"_s)->isChecked());
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Rejected));
    });
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"PrintSetting"_s);
    // Saves the memo so that no change is left open when the program is destroyed at the end of
    // the test.
    program.click(program.memoBars(), u"Save"_s);
}

TEST(CalcPageSetup, AGridWithoutAKnownOrientationIsPrintedLandscapeAfterOk)
{
    test::RunningProgram program;
    newMemoOfKind(program, u"NeuMemoGrid"_s);
    // Writes through the returned reference into the sheet's own settings. 0 is neither portrait
    // nor landscape (2), so the dialog opens with portrait unticked, and OK without a choice must
    // settle on 2.
    program.grid().sheet().printSettings().orientation = 0;
    program.answers().answerWith([](QDialog &d) {
        EXPECT_FALSE(d.findChild<QRadioButton *>(u"portrait"_s)->isChecked());
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
    });
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"PrintSetting"_s);
    EXPECT_EQ(program.grid().sheet().printSettings().orientation, 2);
    program.click(program.memoBars(), u"Save"_s);
}

TEST(TextPageSetup, AStoredStandardOfSixFieldsGivesNewTextMemosAnA4PortraitPage)
{
    test::RunningProgram program;
    frmMemo &memo = program.memoWindow();
    platform::ado::Command store(program.database(), u"UPDATE Benutzer SET PageSize=? WHERE ID=?"_s);
    // Bottom, left, right, top, width and height, without the seventh field for the orientation.
    // In twips, 11906 by 16838 is 210 by 297 mm, which is A4.
    store.Parameters(store.Append(platform::ado::adVarChar, 255)).Value
            = u"1134|1418|1418|1418|11906|16838"_s;
    // Appended after the page size because the parameters are matched to the question marks by
    // their order.
    store.Parameters(store.Append(platform::ado::adGUID)).Value = memo.UserID;
    store.Execute();
    platform::ado::Command login(program.database(), u"SELECT WinUsr FROM Benutzer WHERE ID=?"_s);
    login.Parameters(login.Append(platform::ado::adGUID)).Value = memo.UserID;
    // The UPDATE went past the window, whose list still holds the old standard. Loading the user's
    // row again brings it in, and this has to happen before the new memo is made.
    ASSERT_EQ(UserSettingsRow::LoadUserSettings(memo, login.Execute().Value(0).toString()),
              memo.UserID);

    program.newTextMemo();
    const platform::PageSettings page = program.editor().pageSettings();
    EXPECT_EQ(page.PageWidth, 11906);
    EXPECT_EQ(page.PageHeight, 16838);
    // With no seventh field to read, the orientation must still come out as 0, portrait, and not
    // as a leftover value.
    EXPECT_EQ(page.Orientation, 0);
    EXPECT_EQ(page.MarginBottom, 1134);
    EXPECT_EQ(page.MarginLeft, 1418);
}

TEST(TextPageSetup, ASquarePageIsStoredAsLandscape)
{
    test::RunningProgram program;
    program.newTextMemo();
    // A copy of the page settings; the square size takes effect when setPageSettings hands it back
    // to the editor.
    platform::PageSettings square = program.editor().pageSettings();
    square.PageWidth = 12000;
    square.PageHeight = 12000;
    program.editor().setPageSettings(square);
    program.answers().answerWith([](QDialog &d) {
        d.findChild<QCheckBox *>(u"chkGlobalChange"_s)->setChecked(true);
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, Accepted));
    });
    program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"PrintSetting"_s);
    const QStringList stored = storedOf(program, u"PageSize"_s);
    ASSERT_EQ(stored.size(), 7);
    // Fields 4 to 6 are width, height and orientation. With 12000 on both sides neither is larger,
    // and the tie is stored as 1, landscape; portrait needs a page higher than wide.
    EXPECT_EQ(stored.mid(4), (QStringList{u"12000"_s, u"12000"_s, u"1"_s}));
    // value(6) gives an empty string if the window's list is too short, so the test fails here
    // instead of stopping the program as at(6) could.
    EXPECT_EQ(program.memoWindow().PageSizeList.value(6), u"1"_s);
    program.click(program.memoBars(), u"Save"_s);
}
