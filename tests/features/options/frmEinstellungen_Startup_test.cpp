// The options dialog's start-up list, favourite fonts, file types and starts at login.
#include "OptionsDialogFixture.h"

#include <features/options/FavouriteFonts.h>
#include <platform/reportlist/ReportList.h>

#include <support/MsgBoxAnswers.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::test::OptionsDialog;

namespace {

const QString LimitText
        = u"You can open up to 8 Memo databases automatically when the program starts."_s;

// A missing file gives a marker text and not an empty array, so a test can tell an emptied file
// from one that was never written.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The assertion leaves only this helper, not the calling test, but the test is still marked as
// failed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class StartupPage : public OptionsDialog
{
protected:
    // Creates a real file, which the tests need wherever an entry is picked in the file dialog.
    QString memoFile(const QString &name)
    {
        const QString path = folders.path() + u"/"_s + name;
        writeBytes(path, "memo file");
        return path;
    }
    // Writes AStartE1, AStartE2 and so on, counting from 1. It has to run before the dialog is
    // built, since the dialog reads the list then. Values with higher numbers stay as they were.
    static void store(const QStringList &values)
    {
        for (int n = 1; n <= values.size(); ++n)
            ASSERT_TRUE(Global::WriteSetting(u"AStartE%1"_s.arg(n), values[n - 1]));
    }
    // Server entries are given as "id|name", the same form in which they are stored, so results
    // can be compared with stored values.
    static QStringList paths(const frmEinstellungen &dialog)
    {
        QStringList list;
        for (const StartupEntry &entry : dialog.startupEntries())
            list << (entry.isServer() ? entry.id + u'|' + entry.name : entry.path());
        return list;
    }
    static QStringList shownRow(const frmEinstellungen &dialog, int row)
    {
        const platform::ReportRecord &record = *dialog.rctAStart->row(row).record();
        return {record.item(0).value().toString(),
                record.item(1).value().toString(),
                record.item(2).value().toString()};
    }
    static int focused(const frmEinstellungen &dialog)
    {
        return dialog.rctAStart->focusedRow().index();
    }
};

} // namespace

TEST(StartupList, StoredFormsReadAndWriteBack)
{
    struct Case
    {
        const char *name;
        QString stored;
        // Folder, name and id, in this order. A server entry carries a fixed text in place of the
        // folder and is the only kind with an id.
        StartupEntry entry;
    };
    const Case cases[] = {
            {"a memo file", u"/m/a.qxr"_s, {u"/m/"_s, u"a.qxr"_s, {}}},
            {"a server database", u"12|Team"_s, {u"Microsoft SQL-Server"_s, u"Team"_s, u"12"_s}},
            {"a file without folder", u"a.qxr"_s, {{}, u"a.qxr"_s, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartupList::FromStored(c.stored), c.entry);
        EXPECT_EQ(StartupList::StoredForm(c.entry), c.stored);
    }
    // The bar alone does not make a server entry; the id in front of it has to be other than 0.
    EXPECT_FALSE(StartupList::FromStored(u"0|Zero"_s).isServer()) << "id 0 is no server entry";
}

TEST_F(StartupPage, TheListLoadsToTheFirstEmptyValueWithItsColumns)
{
    // The third value is empty and ends the list, so the fourth is never read although it is
    // stored.
    store({u"/m/a.qxr"_s, u"12|Team"_s, QString(), u"/m/late.qxr"_s});
    frmEinstellungen dialog(services);
    EXPECT_EQ(paths(dialog), (QStringList{u"/m/a.qxr"_s, u"12|Team"_s}));
    ASSERT_EQ(dialog.rctAStart->rowCount(), 2);
    EXPECT_EQ(shownRow(dialog, 0), (QStringList{u"/m/"_s, u"a.qxr"_s, QString()}));
    EXPECT_EQ(shownRow(dialog, 1), (QStringList{u"Microsoft SQL-Server"_s, u"Team"_s, u"12"_s}));
    EXPECT_EQ(focused(dialog), 0);
    EXPECT_TRUE(dialog.cmdAStart[2]->isEnabled());
    // The id is kept in the third column without being shown to the user.
    EXPECT_FALSE(dialog.rctAStart->column(2)->isVisible());
    EXPECT_EQ(dialog.rctAStart->emptyText(), u"No Memo database selected"_s);
}

TEST_F(StartupPage, OkStoresTheEntriesInOrderAndRemovesTheRest)
{
    store({u"/old/1.qxr"_s, u"/old/2.qxr"_s, u"/old/3.qxr"_s, u"/old/4.qxr"_s, u"/old/5.qxr"_s});
    const QString first = memoFile(u"first.qxr"_s);
    const QString second = memoFile(u"second.qxr"_s);
    test::MsgBoxAnswers answers;
    // Supplies the open memo window's database, here server database 12, and thereby enables the
    // button that adds it.
    services.currentDatabase = [] {
        return std::optional<OptionsCurrentDatabase>({true, u"12"_s, u"Team"_s, {}});
    };
    frmEinstellungen withWindow(services);
    ASSERT_TRUE(withWindow.cmdAStart[1]->isEnabled());
    withWindow.rctAStart->clearSelection();
    // All five entries are selected so that a single click removes them together.
    for (int row = 0; row < 5; ++row)
        withWindow.rctAStart->setRowSelected(withWindow.rctAStart->row(row), true);
    withWindow.cmdAStart[2]->click();
    EXPECT_FALSE(withWindow.cmdAStart[2]->isEnabled()) << "the last entry went";
    // Takes the focus away on purpose, so the remove button must come back through the row that
    // adding selects.
    withWindow.rctAStart->setFocusedRow({});
    answers.chooseFile(first);
    withWindow.cmdAStart[0]->click();
    EXPECT_TRUE(withWindow.cmdAStart[2]->isEnabled()) << "a selected row enables it again";
    withWindow.cmdAStart[1]->click();
    // The second click finds the database already listed and adds nothing, without a message.
    withWindow.cmdAStart[1]->click();
    answers.chooseFile(second);
    withWindow.cmdAStart[0]->click();
    EXPECT_EQ(focused(withWindow), 2) << "the last row has the focus";
    ASSERT_TRUE(withWindow.SaveSettings());
    EXPECT_EQ(text(u"AStartE1"_s), first);
    EXPECT_EQ(text(u"AStartE2"_s), u"12|Team"_s) << "one entry for the same database";
    EXPECT_EQ(text(u"AStartE3"_s), second);
    // Five values were stored and three entries remain, so 4 and 5 have to be deleted. The check
    // runs on to 8, the most the list can hold.
    for (int n = 4; n <= 8; ++n)
        EXPECT_FALSE(isStored(u"AStartE%1"_s.arg(n))) << n;
    EXPECT_EQ(answers.shown().size(), 2) << "two file dialogs, no message";
}

TEST_F(StartupPage, AddingRefusesANinthEntryACancelAndWhatIsListedOrMissing)
{
    const QString file = memoFile(u"memo.qxr"_s);
    QStringList eight;
    for (int n = 1; n <= 8; ++n)
        eight << u"/m/%1.qxr"_s.arg(n);
    test::MsgBoxAnswers answers;
    {
        store(eight);
        frmEinstellungen full(services);
        answers.answer(1);
        full.cmdAStart[0]->click();
        // One window means that only the message appeared: the limit is checked before a file
        // dialog is opened.
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().at(0).prompt, LimitText);
        EXPECT_EQ(answers.shown().at(0).title, u"Adding not possible"_s);
        EXPECT_EQ(full.startupEntries().size(), 8);
    }
    store({file});
    // Values 3 to 8 are still stored from the full list. The empty second value ends the reading
    // there, so the dialog starts with one entry.
    ASSERT_TRUE(Global::WriteSetting(u"AStartE2"_s, QString()));
    frmEinstellungen dialog(services);
    EXPECT_FALSE(dialog.cmdAStart[1]->isEnabled()) << "no memo window";
    // A ".qxr" in the working folder must not be what a cancel adds.
    const QString previous = QDir::currentPath();
    // The working folder belongs to the whole process, so it is changed only around the cancelled
    // dialog and put back at once.
    QDir::setCurrent(folders.path());
    writeBytes(folders.path() + u"/.qxr"_s, "x");
    answers.answerWith([](QDialog &files) { files.reject(); });
    dialog.cmdAStart[0]->click();
    QDir::setCurrent(previous);
    answers.chooseFile(file);
    dialog.cmdAStart[0]->click();
    // The link has a different path but leads to the same file. Comparing path texts would not
    // notice the duplicate.
    const QString link = folders.path() + u"/link.qxr"_s;
    ASSERT_TRUE(QFile::link(file, link));
    answers.chooseFile(link);
    dialog.cmdAStart[0]->click();
    EXPECT_EQ(paths(dialog), QStringList{file}) << "the same file by another name is listed";
    // One message for the limit and three file dialogs: the cancelled one, the listed file and the
    // link.
    EXPECT_EQ(answers.shown().size(), 4) << "no message besides the limit";
}

TEST_F(StartupPage, APathOrCaptionWithABarIsRefused)
{
    // The bar parts id and name in the stored form, so a name that contains one could not be read
    // back reliably.
    const QString file = memoFile(u"a|b.qxr"_s);
    test::MsgBoxAnswers answers;
    services.currentDatabase = [] {
        return std::optional<OptionsCurrentDatabase>({true, u"7"_s, u"Sales|North"_s, {}});
    };
    frmEinstellungen dialog(services);
    // The answers are used up in this order: the file dialog, the message about the path, then the
    // message about the caption.
    answers.chooseFile(file).answer(1).answer(1);
    dialog.cmdAStart[0]->click();
    dialog.cmdAStart[1]->click();
    EXPECT_TRUE(dialog.startupEntries().isEmpty());
    ASSERT_EQ(answers.shown().size(), 3);
    EXPECT_TRUE(answers.shown().at(1).prompt.contains(u"\"|\""_s));
    EXPECT_TRUE(answers.shown().at(2).prompt.contains(u"Sales|North"_s));
}

TEST_F(StartupPage, ButtonsMoveTheFocusedEntryWithItsFocusAndBeepAtTheEnds)
{
    store({u"/m/a.qxr"_s, u"/m/b.qxr"_s, u"/m/c.qxr"_s});
    frmEinstellungen dialog(services);
    dialog.cmdAUpDwn[0]->click();
    EXPECT_EQ(paths(dialog), (QStringList{u"/m/a.qxr"_s, u"/m/b.qxr"_s, u"/m/c.qxr"_s}))
            << "up on the first changes nothing";
    // The first entry moves down twice, from a, b, c over b, a, c to b, c, a, and the focus goes
    // with it to row 2.
    dialog.cmdAUpDwn[1]->click();
    dialog.cmdAUpDwn[1]->click();
    EXPECT_EQ(paths(dialog), (QStringList{u"/m/b.qxr"_s, u"/m/c.qxr"_s, u"/m/a.qxr"_s}));
    EXPECT_EQ(focused(dialog), 2);
    // At the end the button leaves the order alone, unlike Ctrl+Down in the list, which swaps the
    // last two entries.
    dialog.cmdAUpDwn[1]->click();
    EXPECT_EQ(paths(dialog), (QStringList{u"/m/b.qxr"_s, u"/m/c.qxr"_s, u"/m/a.qxr"_s}));
    dialog.MoveStartupEntry(-1);
    EXPECT_EQ(paths(dialog), (QStringList{u"/m/b.qxr"_s, u"/m/a.qxr"_s, u"/m/c.qxr"_s}));
    EXPECT_EQ(focused(dialog), 1) << "the router's move keeps the entry focused";
}

TEST_F(StartupPage, CtrlArrowsCarryTheFocusedEntryAndSwapAtTheEnd)
{
    store({u"/m/a.qxr"_s, u"/m/b.qxr"_s, u"/m/c.qxr"_s});
    frmEinstellungen dialog(services);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The list's page has to be the current one, or the view is not visible and cannot take the
    // keyboard focus.
    dialog.tabOption->setCurrentIndex(1);
    QTreeView *view = dialog.rctAStart->view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(paths(dialog), (QStringList{u"/m/b.qxr"_s, u"/m/a.qxr"_s, u"/m/c.qxr"_s}));
    EXPECT_EQ(focused(dialog), 1);
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
    // The second press of the pair starts from b, c, a with the last row focused, and swaps a with
    // c.
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(paths(dialog), (QStringList{u"/m/b.qxr"_s, u"/m/a.qxr"_s, u"/m/c.qxr"_s}))
            << "on the last entry the last two change places";
    // After that swap the focus is still on the last row, which now holds c. Ctrl+Up therefore
    // moves c and not a, which gives b, c, a.
    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(paths(dialog), (QStringList{u"/m/b.qxr"_s, u"/m/c.qxr"_s, u"/m/a.qxr"_s}));
}

TEST_F(StartupPage, ARightClickOffersTheMovesThatAreOpen)
{
    store({u"/m/a.qxr"_s, u"/m/b.qxr"_s});
    struct Popup
    {
        bool up, down;
    };
    QList<Popup> popups;
    // The callback records which moves were offered in place of opening a menu, which would wait
    // for input.
    services.showStartupPopup = [&](bool up, bool down, const QPoint &) {
        popups.append({up, down});
    };
    frmEinstellungen dialog(services);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.tabOption->setCurrentIndex(1);
    QTreeView *view = dialog.rctAStart->view();
    // Only row 0 has the focus at first. The second click has to move the focus to its own row
    // before the popup is asked for, or both popups would offer the same moves.
    for (int row : {0, 1}) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, rect.center());
    }
    ASSERT_EQ(popups.size(), 2);
    EXPECT_FALSE(popups[0].up);
    EXPECT_TRUE(popups[0].down);
    EXPECT_TRUE(popups[1].up);
    EXPECT_FALSE(popups[1].down);
    EXPECT_EQ(focused(dialog), 1);
}

// --- favourite fonts -------------------------------------------------------------------------

namespace {

class FavouriteFontsGroup : public OptionsDialog
{
protected:
    FavouriteFontsGroup()
    {
        // A fixed list makes the rows independent of the installed fonts. "tahoma" is in lower
        // case so that the jump by letter is tested without regard to case.
        services.screenFonts = [] {
            return QStringList{u"Arial"_s, u"Courier"_s, u"DejaVu Sans"_s, u"tahoma"_s, u"Times"_s};
        };
    }
    static QString path() { return FavouriteFonts::FilePath(); }
    static QStringList ticked(const frmEinstellungen &dialog)
    {
        QStringList names;
        for (int row = 0; row < dialog.lstFonts->count(); ++row) {
            if (dialog.lstFonts->item(row)->checkState() == Qt::Checked)
                names << dialog.lstFonts->item(row)->text();
        }
        return names;
    }
    // The font has to be in the list: for an unknown name value(0) is a null pointer, which is
    // used straight away.
    static void tick(frmEinstellungen &dialog, const QString &font, bool on)
    {
        dialog.lstFonts->findItems(font, Qt::MatchExactly)
                .value(0)
                ->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
};

} // namespace

TEST_F(FavouriteFontsGroup, FavouritesAreTickedInTheListsOrderOnly)
{
    // The file is matched in one pass down the list. DejaVu Sans is found at row 2, so Arial at
    // row 0 is already behind; Gone Font is not found and does not move the position, so Times at
    // row 4 still matches.
    writeBytes(path(), "DejaVu Sans\r\nArial\r\nGone Font\r\nTimes\r\n");
    ASSERT_TRUE(Global::WriteSetting(u"UseAllFonts"_s, u"0"_s));
    frmEinstellungen dialog(services);
    EXPECT_EQ(ticked(dialog), (QStringList{u"DejaVu Sans"_s, u"Times"_s}))
            << "Arial comes before the last match, and an uninstalled font is passed over";
    EXPECT_TRUE(dialog.lstFonts->isEnabled());
    EXPECT_FALSE(dialog.chkUseAllFonts->isChecked());
    EXPECT_EQ(dialog.lstFonts->currentRow(), 0);
    // Ticking the boxes while loading must not count as a change, or each OK would write the file
    // again.
    EXPECT_FALSE(dialog.FontsChanged);
}

TEST_F(FavouriteFontsGroup, OkWritesTheFileAndSettingOnlyAfterAChange)
{
    // The file names a font that is not installed. Saving without a change must not write the
    // setting or make the windows fill their font lists again.
    writeBytes(path(), "Gone Font\r\nCourier\r\n");
    {
        frmEinstellungen untouched(services);
        ASSERT_TRUE(untouched.SaveSettings());
        EXPECT_FALSE(isStored(u"UseAllFonts"_s));
        EXPECT_EQ(windows[0].fontRefills, 0);
    }
    struct Case
    {
        const char *name;
        bool allFonts;
        QStringList ticks;
        QByteArray file;
        QString setting;
    };
    const Case cases[] = {
            {"two favourites",
             false,
             {u"Times"_s, u"Arial"_s},
             "Arial\r\nTimes\r\n",
             u"0"_s},
            {"nothing ticked", false, {}, "", u"1"_s},
            {"all fonts", true, {u"Arial"_s}, "", u"1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = fileBytes(path());
        frmEinstellungen dialog(services);
        // The dialog has loaded the ticks that the case before saved, so they are cleared first.
        for (int row = 0; row < dialog.lstFonts->count(); ++row)
            dialog.lstFonts->item(row)->setCheckState(Qt::Unchecked);
        for (const QString &font : c.ticks)
            tick(dialog, font, true);
        // Set to the opposite and then to the wanted state, so the box really changes even if it
        // already had that state when loaded.
        dialog.chkUseAllFonts->setChecked(!c.allFonts);
        dialog.chkUseAllFonts->setChecked(c.allFonts);
        EXPECT_EQ(dialog.lstFonts->isEnabled(), !c.allFonts);
        ASSERT_TRUE(dialog.SaveSettings());
        // With all fonts in use the file is left alone and the ticks are not saved. With no font
        // ticked the file is written empty and the setting becomes "1", so the user does not end
        // up with an empty font list.
        EXPECT_EQ(fileBytes(path()), c.allFonts ? before : c.file);
        EXPECT_EQ(text(u"UseAllFonts"_s), c.setting);
    }
    // Each of the three saves refills the fonts of each open window once; the untouched dialog
    // adds nothing.
    EXPECT_EQ(windows[0].fontRefills, 3);
    EXPECT_EQ(windows[1].fontRefills, 3);
}

TEST_F(FavouriteFontsGroup, AFileThatCannotBeWrittenIsReportedAndKeepsAllFonts)
{
    // A plain file takes the place of the folder the fonts are to be saved in, so the folder
    // cannot be created and the write fails.
    writeBytes(Global::SettingPath + u"System"_s, "a file where the folder belongs");
    test::MsgBoxAnswers answers;
    frmEinstellungen dialog(services);
    dialog.chkUseAllFonts->setChecked(false);
    tick(dialog, u"Arial"_s, true);
    answers.answer(1);
    // Saving still succeeds as a whole. Only the setting falls back to all fonts, since there is
    // no list to restrict them to.
    ASSERT_TRUE(dialog.SaveSettings());
    EXPECT_EQ(text(u"UseAllFonts"_s), u"1"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.shown().at(0).prompt.startsWith(u"The favourite fonts cannot be saved"_s));
}

TEST_F(FavouriteFontsGroup, ALetterJumpsToItsFirstFontAndANameClickTicks)
{
    frmEinstellungen dialog(services);
    dialog.chkUseAllFonts->setChecked(false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.tabOption->setCurrentIndex(5);
    dialog.lstFonts->setFocus();
    // Cleared after the box was switched, so that the check at the end can only see the change
    // made by the click.
    dialog.FontsChanged = false;
    QTest::keyClick(dialog.lstFonts, Qt::Key_T);
    EXPECT_EQ(dialog.lstFonts->currentRow(), 3) << "\"t\" finds \"tahoma\" before \"Times\"";
    QTest::keyClick(dialog.lstFonts, Qt::Key_D);
    EXPECT_EQ(dialog.lstFonts->currentRow(), 2);
    const QRect name = dialog.lstFonts->visualItemRect(dialog.lstFonts->item(0));
    QTest::mouseClick(dialog.lstFonts->viewport(),
                      Qt::LeftButton,
                      {},
                      QPoint(name.right() - 4, name.center().y()));
    EXPECT_EQ(ticked(dialog), QStringList{u"Arial"_s});
    EXPECT_TRUE(dialog.FontsChanged);
}

// --- file types and the starts at login -------------------------------------------------------

namespace {

// Works on the fake desktop, which keeps the file types' owner and the start entries in memory and
// counts changes to the file types and start entries.
class DesktopEntries : public OptionsDialog
{
protected:
    DesktopEntries() { services.programPath = u"/opt/quillbox/quillmain"_s; }
    // The tool's path is static, so it is emptied here for the tests that follow.
    ~DesktopEntries() override { Global::TapperAppDir.clear(); }
    static platform::shell::DesktopEntry entryOf(const QString &program)
    {
        platform::shell::DesktopEntry entry;
        entry.program = program;
        return entry;
    }
};

} // namespace

TEST_F(DesktopEntries, TheAssociationChangesOnlyWhenTheBoxWasChanged)
{
    // Owned by a program at another path, which the dialog must show as not associated and must
    // not take over unasked.
    desktop->fileTypesOwner = u"/other/copy/quillmain"_s;
    {
        frmEinstellungen untouched(services);
        EXPECT_FALSE(untouched.chkDateizuordnung->isChecked()) << "another copy owns them";
        ASSERT_TRUE(untouched.SaveSettings());
        EXPECT_EQ(desktop->fileTypeChanges, 0);
    }
    {
        frmEinstellungen dialog(services);
        dialog.chkDateizuordnung->setChecked(true);
        ASSERT_TRUE(dialog.SaveSettings());
        EXPECT_EQ(desktop->fileTypesOwner, services.programPath);
    }
    frmEinstellungen dialog(services);
    EXPECT_TRUE(dialog.chkDateizuordnung->isChecked());
    dialog.chkDateizuordnung->setChecked(false);
    ASSERT_TRUE(dialog.SaveSettings());
    EXPECT_TRUE(desktop->fileTypesOwner.isEmpty());
    // One change for taking the file types over and one for giving them up; the untouched dialog
    // made none.
    EXPECT_EQ(desktop->fileTypeChanges, 2);
}

TEST_F(DesktopEntries, CheckingTheAssociationWhileShownSaysARestartMayBeNeeded)
{
    test::MsgBoxAnswers answers;
    frmEinstellungen dialog(services);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    answers.answer(1);
    // The message comes only when the box is checked in a visible dialog. Unchecking it on the
    // next line shows nothing, so one answer is enough.
    dialog.chkDateizuordnung->setChecked(true);
    dialog.chkDateizuordnung->setChecked(false);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().at(0).prompt,
              u"May need to restart Windows for the change to take effect."_s);
    EXPECT_EQ(answers.shown().at(0).title, u"For your information"_s);
}

TEST_F(DesktopEntries, TheLoginStartIsWrittenTakenOverOrRemovedByTheBox)
{
    {
        frmEinstellungen dialog(services);
        EXPECT_FALSE(dialog.chkMiniStart->isChecked());
        dialog.chkMiniStart->setChecked(true);
        ASSERT_TRUE(dialog.SaveSettings());
    }
    ASSERT_EQ(desktop->autostartCommand(u"quillbox"_s),
              (QStringList{services.programPath, u"/tray"_s}));
    {
        frmEinstellungen unchanged(services);
        EXPECT_TRUE(unchanged.chkMiniStart->isChecked());
        ASSERT_TRUE(unchanged.SaveSettings());
        EXPECT_EQ(desktop->autostartChanges, 1) << "our own entry is not rewritten";
    }
    // Puts another program's entry under the same name directly into the fake. The box is not
    // touched afterwards, so saving alone has to notice that the entry is not ours.
    desktop->autostart.insert(u"quillbox"_s, entryOf(u"/other/copy/quillmain"_s));
    {
        frmEinstellungen other(services);
        ASSERT_TRUE(other.SaveSettings());
        EXPECT_EQ(desktop->autostartCommand(u"quillbox"_s),
                  (QStringList{services.programPath, u"/tray"_s}))
                << "another copy's entry is taken over";
    }
    frmEinstellungen dialog(services);
    dialog.chkMiniStart->setChecked(false);
    ASSERT_TRUE(dialog.SaveSettings());
    // An empty optional means that there is no entry at all.
    EXPECT_FALSE(desktop->autostartCommand(u"quillbox"_s));
}

TEST_F(DesktopEntries, TheHotKeyToolsStartIsKeptUpToDateFromAProgramPathOnly)
{
    struct Case
    {
        const char *name;
        // Decides whether the entry exists when the dialog is built. Saving refreshes an entry
        // found at that time but never creates one.
        bool existsAtLoad;
        QString tapperPath;
        QString expected; // the entry's program afterwards; empty: none
        bool refused;
    };
    // The path is only accepted if it leads to a program, so the test borrows the shell's, which
    // is a real executable.
    const QString tool = QStandardPaths::findExecutable(u"sh"_s);
    ASSERT_FALSE(tool.isEmpty());
    const Case cases[] = {
            {"rewritten from the registered tool", true, tool, tool, false},
            {"left without a registered tool", true, {}, u"/old/tapper"_s, false},
            {"left when the path is no program", true, u"/no/such/tapper"_s, u"/old/tapper"_s, true},
            {"not made when there was none", false, tool, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both the entries and the tool's path carry over between the cases, so each case sets
        // them anew.
        desktop->autostart.clear();
        if (c.existsAtLoad)
            desktop->autostart.insert(u"quillbox-tapper"_s, entryOf(u"/old/tapper"_s));
        Global::TapperAppDir = c.tapperPath;
        test::MsgBoxAnswers answers;
        if (c.refused)
            answers.answer(1);
        frmEinstellungen dialog(services);
        ASSERT_TRUE(dialog.SaveSettings());
        const auto command = desktop->autostartCommand(u"quillbox-tapper"_s);
        EXPECT_EQ(command ? command->value(0) : QString(), c.expected);
        EXPECT_EQ(answers.shown().size(), c.refused ? 1 : 0);
    }
    desktop->autostart.clear();
    Global::TapperAppDir = tool;
    frmEinstellungen dialog(services);
    // The entry appears after the dialog was built, so the dialog still takes it as absent while
    // the tool itself is a valid program.
    desktop->autostart.insert(u"quillbox-tapper"_s, entryOf(u"/appeared/tapper"_s));
    ASSERT_TRUE(dialog.SaveSettings());
    EXPECT_TRUE(desktop->autostartCommand(u"quillbox-tapper"_s))
            << "an entry this dialog did not make is never removed";
}

TEST_F(DesktopEntries, ARefusedChangeIsReported)
{
    // Makes the fake desktop turn down the changes and give this text as the reason.
    desktop->refusal = u"\"/x/quillbox.desktop\" cannot be written: Permission denied"_s;
    test::MsgBoxAnswers answers;
    frmEinstellungen dialog(services);
    dialog.chkMiniStart->setChecked(true);
    dialog.chkDateizuordnung->setChecked(true);
    // One answer for each refused change. The dialog is never shown, so the restart message does
    // not add a third.
    answers.answer(1).answer(1);
    // A refusal by the desktop does not make saving fail; it is only reported.
    ASSERT_TRUE(dialog.SaveSettings());
    ASSERT_EQ(answers.shown().size(), 2);
    for (const auto &box : answers.shown())
        EXPECT_EQ(box.prompt, desktop->refusal);
}
