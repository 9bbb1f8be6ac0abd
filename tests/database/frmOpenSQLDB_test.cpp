// The catalogue dialog and the new-database wizard, worked as a user works them.
#include "../core/FakeMainWindow.h"
#include "ServerInstallation.h"

#include <controls/TWXFrame.h>
#include <controls/TWXPane.h>
#include <core/GlobalSettings.h>
#include <core/MainWindowServices.h>
#include <core/modMouseOut.h>
#include <database/ADOZeugs.h>
#include <database/frmOpenSQLDB.h>
#include <database/wizNewDB.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/WindowHandle.h>

#include <support/MsgBoxAnswers.h>

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using qx::CatalogueHooks;
using qx::frmOpenSQLDB;
using qx::ServerUser;
using qx::wizNewDB;

namespace {

// Sets up a server with one user in one group, a public database and a personal one with a
// password. The dialog works through the shared ADOZeugs::Connection and calls back through the
// hooks, which record the IDs they get and answer from the members below. The tests drive the
// widgets by object name and check the outcome both in the dialog and, over the separate conn(),
// in the catalogue tables.
class CatalogueDialog : public qx::test::ServerInstallation
{
protected:
    void SetUp() override
    {
        ServerInstallation::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        mainWindow.show();
        team = addGroup(u"Büro"_s);
        anna = {addUser(u"anna"_s, 3, 3), {team}, 3, 3, false};
        addMember(anna.id, team);
        qx::admin::CatalogueSpec entry;
        entry.title = u"Öffentlich"_s;
        entry.groupIds = {team};
        publicDb = qx::admin::ServerAdmin(conn()).AddCatalogueEntry(entry);
        // Clears title and groups of the public entry before the same variable describes the
        // personal one.
        entry = {};
        entry.title = u"Annas Notizen"_s;
        entry.ownerId = anna.id;
        entry.personal = true;
        entry.password = u"Geheim"_s;
        entry.groupIds = {team}; // listed for the team once it is public
        annasDb = qx::admin::ServerAdmin(conn()).AddCatalogueEntry(entry);

        auto central = std::make_unique<qx::platform::ado::Connection>();
        qx::platform::ado::ConnectionOptions options;
        options.provider = qx::platform::ado::Provider::PostgreSQL;
        options.dataSource = m_server->dataSource();
        central->Open(options);
        // The dialog and the wizard use this shared connection, so it must be in place before
        // either is opened.
        qx::ADOZeugs::Connection = std::move(central);

        // The hooks read the members when they are called, so a test can change openResult,
        // openInWindow or passwordRight while a dialog is already open.
        hooks.OpenSQLMemoDB = [this](int id) {
            opened << id;
            return openResult;
        };
        hooks.ActivateOpenMemoWindow = [this](int id) {
            return openInWindow.contains(id);
        };
        hooks.ConfirmPassword = [this](const QString &, int id) {
            asked << id;
            return passwordRight;
        };
    }
    // The connection is shared beyond this fixture; dropping it keeps it from reaching the next
    // test.
    void TearDown() override { qx::ADOZeugs::Connection.reset(); }

    // Shows the dialog without a modal loop, so the test keeps control and can click and inspect
    // it. The caller owns it.
    std::unique_ptr<frmOpenSQLDB> open(const ServerUser &user)
    {
        auto dialog = std::make_unique<frmOpenSQLDB>(user, hooks);
        dialog->show();
        return dialog;
    }
    static QTreeWidget *list(frmOpenSQLDB &d) { return d.findChild<QTreeWidget *>(u"rctDB"_s); }
    static QPushButton *button(QWidget &d, const QString &name)
    {
        return d.findChild<QPushButton *>(name);
    }
    static QLabel *label(QWidget &d, const QString &name) { return d.findChild<QLabel *>(name); }
    // Titles stand in column 1 of rows below the group headings, hence the recursive search. The
    // ASSERT leaves only this helper, not the calling test.
    static void focusDatabase(frmOpenSQLDB &d, const QString &title)
    {
        const auto found = list(d)->findItems(title, Qt::MatchExactly | Qt::MatchRecursive, 1);
        ASSERT_EQ(found.size(), 1);
        list(d)->setCurrentItem(found.first());
    }
    // isVisible() also needs visible parents, so this answers false once the dialog itself is
    // closed.
    static bool onDetails(frmOpenSQLDB &d)
    {
        return d.findChild<QWidget *>(u"fraDetails"_s)->isVisible();
    }
    static void clickTab(frmOpenSQLDB &d, int index)
    {
        QTest::mouseClick(label(d, u"lblTab(%1)"_s.arg(index)), Qt::LeftButton);
    }

    qx::test::FakeMainWindow mainWindow;
    qx::test::MsgBoxAnswers answers;
    CatalogueHooks hooks;
    QList<int> opened, asked, openInWindow;
    // What the open hook returns: the tests use 2 for an opened database and 0 for a refused one.
    int openResult = 2;
    bool passwordRight = true;
    QString team;
    ServerUser anna;
    int publicDb = 0, annasDb = 0;
};

TEST_F(CatalogueDialog, ListsTheUsersDatabasesGroupedAndOpensTheFocusedOne)
{
    auto dialog = open(anna);
    QTreeWidget *rctDB = list(*dialog);
    ASSERT_EQ(rctDB->topLevelItemCount(), 2);
    EXPECT_EQ(rctDB->topLevelItem(0)->text(1), u"Public Memo Databases"_s);
    EXPECT_EQ(rctDB->topLevelItem(1)->text(1), u"Personal Memo Databases"_s);
    // The personal group comes second and holds just Anna's database; column 3 shows its owner by
    // full name.
    const QTreeWidgetItem *personal = rctDB->topLevelItem(1)->child(0);
    EXPECT_EQ(personal->text(3), u"anna Müller"_s);
    EXPECT_EQ(personal->text(4), u"Yes"_s);
    EXPECT_TRUE(personal->text(6).isEmpty());
    EXPECT_EQ(label(*dialog, u"lblInfo(1)"_s)->text(),
              u"Which Memo database would you like to open?"_s);
    // An etched line parts the list from the buttons.
    ASSERT_TRUE(dialog->findChild<qx::TWXPane *>(u"panLine"_s));
    EXPECT_EQ(dialog->findChild<qx::TWXPane *>(u"panLine"_s)->BorderStyle(), qx::TWXPane::HeadLines);

    // a group heading opens nothing
    rctDB->setCurrentItem(rctDB->topLevelItem(1));
    EXPECT_FALSE(button(*dialog, u"cmdAction(0)"_s)->isEnabled());
    focusDatabase(*dialog, u"Annas Notizen"_s);
    // Return in the list does the same as the open button: the hook gets the ID of the focused row
    // and the dialog closes as accepted.
    QTest::keyClick(rctDB, Qt::Key_Return);
    EXPECT_EQ(opened, QList<int>{annasDb});
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(CatalogueDialog, OpeningAnOpenDatabaseActivatesItsWindowAndRefusalIsReported)
{
    // The activate hook now answers true for the public database, so the dialog must close as
    // accepted without calling the open hook.
    openInWindow = {publicDb};
    auto dialog = open(anna);
    focusDatabase(*dialog, u"Öffentlich"_s);
    QTest::mouseClick(button(*dialog, u"cmdAction(0)"_s), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    openResult = 0;
    auto again = open(anna);
    focusDatabase(*again, u"Annas Notizen"_s);
    // Queued before the click, because the click does not return until the message box has been
    // answered.
    answers.answer(1);
    QTest::mouseClick(button(*again, u"cmdAction(0)"_s), Qt::LeftButton);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().at(0).prompt, u"Access error when opening the Memo database."_s);
    // After a refusal the dialog stays open, so the user can pick another database.
    EXPECT_TRUE(again->isVisible());
}

TEST_F(CatalogueDialog, DetailsOpenOnlyAfterThePasswordAndSaveMakesTheDatabasePublic)
{
    auto dialog = open(anna);
    focusDatabase(*dialog, u"Annas Notizen"_s);
    passwordRight = false;
    clickTab(*dialog, 1);
    // The hook was asked for the focused database, and its refusal kept the details closed.
    EXPECT_EQ(asked, QList<int>{annasDb});
    EXPECT_FALSE(onDetails(*dialog));

    passwordRight = true;
    clickTab(*dialog, 1);
    ASSERT_TRUE(onDetails(*dialog));
    auto *txtPWD = dialog->findChild<QLineEdit *>(u"txtPWD"_s);
    EXPECT_TRUE(txtPWD->text().isEmpty()); // the stored password is never shown
    EXPECT_TRUE(button(*dialog, u"cmdDelDB"_s)->isEnabled());
    // Nothing has been changed yet, so there is nothing to save.
    EXPECT_FALSE(button(*dialog, u"cmdSave"_s)->isEnabled());
    // optDBTyp(0) is the public kind and optDBTyp(1) the personal one, here as in the wizard.
    dialog->findChild<QRadioButton *>(u"optDBTyp(0)"_s)->click();
    QTest::mouseClick(button(*dialog, u"cmdSave"_s), Qt::LeftButton);
    EXPECT_FALSE(onDetails(*dialog));
    // Going public drops the owner but keeps the stored password, although the password field was
    // empty when saving: an empty field must not be taken for a new, empty password.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM DBList WHERE ID=%1 AND Privat=0 AND OwnerID IS NULL AND PWD<>''"_s
                            .arg(annasDb)),
              1);

    // public now: a non-administrator cannot choose "personal" again
    focusDatabase(*dialog, u"Annas Notizen"_s);
    clickTab(*dialog, 1);
    ASSERT_TRUE(onDetails(*dialog));
    EXPECT_FALSE(dialog->findChild<QRadioButton *>(u"optDBTyp(1)"_s)->isEnabled());
    EXPECT_FALSE(txtPWD->isEnabled());
}

TEST_F(CatalogueDialog, WithoutAPasswordDialogAPasswordBoxIsCheckedAgainstTheCatalogue)
{
    // With an empty hook the dialog asks through a password box of its own.
    hooks.ConfirmPassword = {};
    auto dialog = open(anna);
    focusDatabase(*dialog, u"Annas Notizen"_s);
    const auto typePassword = [](const QString &typed) {
        // The text is captured by value, because the handler runs long after typePassword has
        // returned.
        return [typed](QDialog &box) {
            static_cast<QInputDialog &>(box).setTextValue(typed);
            box.accept();
        };
    };
    // The handlers are used up in order: the first click on the tab gets the wrong spelling, the
    // second the right one.
    answers.answerWith(typePassword(u"geheim"_s)).answerWith(typePassword(u"Geheim"_s));
    clickTab(*dialog, 1);
    EXPECT_FALSE(onDetails(*dialog)); // letter case counts
    clickTab(*dialog, 1);
    EXPECT_TRUE(onDetails(*dialog));
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().at(0).kind, u"inputbox"_s);
}

// CanInsDB also governs the details: with 1 (public only) the tab is open to the public database
// but not to the personal one, even though Anna owns it. With 0 no new database can be started
// either.
TEST_F(CatalogueDialog, DetailsFollowTheRightToCreate)
{
    ServerUser publicOnly = anna;
    publicOnly.CanInsDB = 1;
    auto dialog = open(publicOnly);
    focusDatabase(*dialog, u"Annas Notizen"_s);
    EXPECT_FALSE(label(*dialog, u"lblTab(1)"_s)->isEnabled());
    clickTab(*dialog, 1);
    EXPECT_FALSE(onDetails(*dialog));
    focusDatabase(*dialog, u"Öffentlich"_s);
    EXPECT_TRUE(label(*dialog, u"lblTab(1)"_s)->isEnabled());
    EXPECT_TRUE(button(*dialog, u"cmdNewDB"_s)->isEnabled());

    ServerUser none = anna;
    none.CanInsDB = 0;
    auto refused = open(none);
    EXPECT_FALSE(button(*refused, u"cmdNewDB"_s)->isEnabled());
}

TEST_F(CatalogueDialog, AnOpenDatabaseCannotBeDeleted)
{
    openInWindow = {annasDb};
    auto dialog = open(anna);
    focusDatabase(*dialog, u"Annas Notizen"_s);
    clickTab(*dialog, 1);
    answers.answer(1);
    QTest::mouseClick(button(*dialog, u"cmdDelDB"_s), Qt::LeftButton);
    // The only box is the refusal; the question whether to delete is never reached, and the row
    // stays.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().at(0).title, u"Database access."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM DBList WHERE ID=%1"_s.arg(annasDb)), 1);
}

TEST_F(CatalogueDialog, DeletingAsksFirstAndThenRemovesTheDatabase)
{
    auto dialog = open(anna);
    focusDatabase(*dialog, u"Annas Notizen"_s);
    clickTab(*dialog, 1);
    // 7 is No and 6 is Yes in the numbering of MsgBox results.
    answers.answer(7);
    QTest::mouseClick(button(*dialog, u"cmdDelDB"_s), Qt::LeftButton);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM DBList WHERE ID=%1"_s.arg(annasDb)), 1);
    answers.answer(6);
    QTest::mouseClick(button(*dialog, u"cmdDelDB"_s), Qt::LeftButton);
    // One question per click and nothing after the deletion. value and order matter here: index 1
    // is the question that was answered with Yes.
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_TRUE(answers.shown().at(1).prompt.contains(u"Title: 'Annas Notizen'"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM DBList WHERE ID=%1"_s.arg(annasDb)), 0);
    EXPECT_FALSE(onDetails(*dialog));
    // The personal group has lost its last database, so its heading goes too and only the public
    // group remains.
    EXPECT_EQ(list(*dialog)->topLevelItemCount(), 1);
}

TEST_F(CatalogueDialog, WithoutConnectionOnlyCloseWorks)
{
    qx::ADOZeugs::Connection.reset();
    int connects = 0;
    // The hook only counts and supplies no connection, so the dialog has to cope with a connection
    // attempt that leaves it without one.
    hooks.ConnectSQLMemoDB = [&] {
        ++connects;
    };
    auto dialog = open(anna);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(label(*dialog, u"lblInfo(1)"_s)->text(),
              u"There is no connection to the SQL Server."_s);
    EXPECT_FALSE(button(*dialog, u"cmdNewDB"_s)->isEnabled());
    EXPECT_FALSE(button(*dialog, u"cmdAction(0)"_s)->isEnabled());
    ServerUser refused = anna;
    // A user with this ID gets a dialog that reports itself as not loaded; refused is a copy, so
    // the fixture's user stays as it was.
    refused.id = u"~/~1"_s;
    EXPECT_FALSE(frmOpenSQLDB(refused, hooks).loaded());
}

// Runs the wizard on the same users and databases as the dialog tests. Its pages are 0 welcome, 1
// kind, 2 title and password, 3 summary; cmdWiz(2) moves forward and cmdWiz(3) first creates the
// database and then, relabelled, closes the wizard.
class NewDatabaseWizard : public CatalogueDialog
{
protected:
    void SetUp() override
    {
        CatalogueDialog::SetUp();
        // Every wizard starts on its welcome page, whatever an earlier test chose.
        qx::Global::WriteSetting(u"MsgAgainInfoNewDB"_s, u"1"_s, /*isNumber*/ false);
    }
    // Opens the wizard as Anna with the given right: 1 public, 2 personal, 3 both. It dereferences
    // the shared connection, which therefore has to be set.
    std::unique_ptr<wizNewDB> wizard(quint8 canInsDB)
    {
        ServerUser user = anna;
        user.CanInsDB = canInsDB;
        auto w = std::make_unique<wizNewDB>(*qx::ADOZeugs::Connection, user);
        w->show();
        return w;
    }
    static QRadioButton *kind(wizNewDB &w, int i)
    {
        return w.findChild<QRadioButton *>(u"optDBTyp(%1)"_s.arg(i));
    }
    static int page(wizNewDB &w)
    {
        return w.findChild<QStackedWidget *>(u"tabTab"_s)->currentIndex();
    }
    static void next(wizNewDB &w) { QTest::mouseClick(button(w, u"cmdWiz(2)"_s), Qt::LeftButton); }
};

TEST_F(NewDatabaseWizard, OffersTheKindsTheUserMayCreate)
{
    const struct
    {
        quint8 code;
        bool publicEnabled, personalEnabled;
        // The kind that is preselected. With code 2 the public choice is disabled, so the personal
        // one must be selected instead; with 3 public comes first.
        int selected;
    } cases[] = {{1, true, false, 0}, {2, false, true, 1}, {3, true, true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.code));
        auto w = wizard(c.code);
        EXPECT_EQ(kind(*w, 0)->isEnabled(), c.publicEnabled);
        EXPECT_EQ(kind(*w, 1)->isEnabled(), c.personalEnabled);
        EXPECT_TRUE(kind(*w, c.selected)->isChecked());
    }
}

TEST_F(NewDatabaseWizard, WelcomePageFollowsTheSetting)
{
    auto first = wizard(3);
    EXPECT_EQ(page(*first), 0);
    // The position aims at the box near the left edge; a click in the middle of a wide check box
    // can fall beyond its text, where it has no effect.
    QTest::mouseClick(first->findChild<QCheckBox *>(u"chkInfo"_s), Qt::LeftButton, {}, QPoint(6, 8));
    // The setting is written at the click, not when the wizard closes, so the second wizard
    // already skips the welcome page while the first is still open.
    EXPECT_EQ(qx::Global::ReadSetting(u"MsgAgainInfoNewDB"_s, u"1"_s).toString(), u"0"_s);
    auto second = wizard(3);
    EXPECT_EQ(page(*second), 1);
    EXPECT_FALSE(button(*second, u"cmdWiz(3)"_s)->isEnabled());
}

TEST_F(NewDatabaseWizard, CreatesAPersonalDatabaseAfterTheChecks)
{
    auto w = wizard(3);
    next(*w);
    kind(*w, 1)->click();
    next(*w);
    ASSERT_EQ(page(*w), 2);
    auto *name = w->findChild<QLineEdit *>(u"txtDBName"_s);
    name->clear();
    EXPECT_FALSE(button(*w, u"cmdWiz(2)"_s)->isEnabled());
    // The surrounding blanks must be trimmed before the comparison, otherwise this title would not
    // count as a duplicate of the existing 'Annas Notizen'.
    QTest::keyClicks(name, u"  Annas Notizen "_s);
    QTest::keyClicks(w->findChild<QLineEdit *>(u"txtPWD"_s), u"k"_s);
    // Two boxes are expected, one per attempt: the passwords are compared first, so the taken
    // title is reported only once they match.
    answers.answer(1).answer(1);
    next(*w); // the confirmation differs
    w->findChild<QLineEdit *>(u"txtPWDWdh"_s)->setText(u"k"_s);
    next(*w); // the title is taken among her personal databases
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().at(0).prompt, u"The two passwords are not identical."_s);
    EXPECT_TRUE(answers.shown().at(1).prompt.startsWith(u"The title already exists."_s));
    // Neither refusal may leave the page, so the entries can be corrected in place.
    EXPECT_EQ(page(*w), 2);

    // The apostrophe checks that the title is quoted correctly on its way into the SQL; the query
    // below doubles it for the same reason.
    name->setText(u"Müller's Tagebuch"_s);
    next(*w);
    ASSERT_EQ(page(*w), 3);
    EXPECT_TRUE(label(*w, u"lblAssist(2)"_s)->text().endsWith(u"Password Protection: <Yes>"_s));
    QTest::mouseClick(button(*w, u"cmdWiz(3)"_s), Qt::LeftButton);
    // After success the same button closes the wizard, and the buttons 0 and 1 are disabled since
    // the database already exists.
    EXPECT_EQ(button(*w, u"cmdWiz(3)"_s)->text(), u"&Close"_s);
    EXPECT_FALSE(button(*w, u"cmdWiz(0)"_s)->isEnabled());
    EXPECT_FALSE(button(*w, u"cmdWiz(1)"_s)->isEnabled());
    EXPECT_EQ(label(*w, u"lblSummary"_s)->text(),
              u"The new Memo Database was created successfully."_s);
    const auto rs = conn().Execute(
            u"SELECT ID, OwnerID, Privat FROM DBList WHERE Bez='Müller''s Tagebuch'"_s);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(1).Value.toString(), anna.id);
    // The tables of a database carry its catalogue ID in their name, so ID 7 would mean Memos7. A
    // new one starts with two elements.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Memos%1"_s.arg(rs.Fields(0).Value.toInt())), 2);
}

TEST_F(NewDatabaseWizard, AFailedCreationShowsTheErrorAndLeavesNoRow)
{
    // The server refuses the group rows, after the catalogue row and the tables were written.
    conn().ExecuteScript(uR"sql(
CREATE FUNCTION qx_refuse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'refused for the test'; END $$;
CREATE TRIGGER qx_refuse BEFORE INSERT ON DBList_Gruppen FOR EACH ROW EXECUTE FUNCTION qx_refuse();
)sql"_s);
    // Counted after the trigger is in place but before the wizard runs; the fixture's own entries
    // are part of it.
    const int before = count(u"SELECT COUNT(*) FROM DBList"_s);
    auto w = wizard(3);
    // Three steps without any input reach the summary, because the preselected kind and the
    // suggested title are enough.
    next(*w);
    next(*w);
    next(*w);
    ASSERT_EQ(page(*w), 3);
    QTest::mouseClick(button(*w, u"cmdWiz(3)"_s), Qt::LeftButton);
    EXPECT_EQ(label(*w, u"lblSummary"_s)->text(), u"The Memo Database could not be created."_s);
    EXPECT_TRUE(label(*w, u"lblErr"_s)->text().startsWith(u"Error #"_s));
    EXPECT_TRUE(label(*w, u"PicErr"_s)->isVisible());
    auto *heading = w->findChild<qx::TWXFrame *>(u"fraTop(3)"_s);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->Caption(), u"Error on creating a new Memo database."_s);
    // Red sits in the lowest byte of this value: 0xC0 is 192 red with no green or blue.
    EXPECT_EQ(heading->CaptionFontColor(), 0x000000C0u); // dark red
    EXPECT_EQ(button(*w, u"cmdWiz(3)"_s)->text(), u"&Close"_s);
    // The catalogue row had been inserted before the refusal, so an equal count shows that it was
    // rolled back.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM DBList"_s), before);
}

TEST_F(CatalogueDialog, NewDatabaseFromTheDialogIsListedAfterTheWizard)
{
    auto dialog = open(anna);
    // The handler runs while the click on cmdNewDB is still waiting for the wizard. The cast holds
    // only because the wizard is the dialog being shown, which the check of kind below confirms.
    answers.answerWith([](QDialog &shown) {
        auto &w = static_cast<wizNewDB &>(shown);
        QTest::mouseClick(button(w, u"cmdWiz(2)"_s), Qt::LeftButton);
        QTest::mouseClick(button(w, u"cmdWiz(2)"_s), Qt::LeftButton);
        w.findChild<QLineEdit *>(u"txtDBName"_s)->setText(u"Gemeinsam"_s);
        QTest::mouseClick(button(w, u"cmdWiz(2)"_s), Qt::LeftButton);
        QTest::mouseClick(button(w, u"cmdWiz(3)"_s), Qt::LeftButton);
        // The previous click created the database; this one hits the same button as Close and ends
        // the wizard.
        QTest::mouseClick(button(w, u"cmdWiz(3)"_s), Qt::LeftButton);
    });
    QTest::mouseClick(button(*dialog, u"cmdNewDB"_s), Qt::LeftButton);
    EXPECT_EQ(answers.shown().value(0).kind, u"wizNewDB"_s);
    EXPECT_EQ(list(*dialog)
                      ->findItems(u"Gemeinsam"_s, Qt::MatchExactly | Qt::MatchRecursive, 1)
                      .size(),
              1);
}

// Without a server too: the watch of the main window takes the underline off a tab label
// that the pointer left.
TEST(CatalogueDialogTabs, LeavingATabLabelTakesItsUnderlineOff)
{
    qx::ADOZeugs::Connection.reset();
    // Declared before the services and the guard, so it is destroyed after the guard has removed
    // the services that point to it.
    qx::modMouseOut watch;
    watch.EnableMouseOut(true);
    qx::MainWindowServices services;
    services.MouseOut = [&watch] {
        return &watch;
    };
    qx::Global::SetMainWindowServices(services);
    // A guard instead of a closing statement, because a failing ASSERT returns from the test early
    // and the services would otherwise keep a pointer to the dead watch.
    const auto restore = qScopeGuard([] { qx::Global::SetMainWindowServices({}); });
    qx::test::MsgBoxAnswers answers;
    {
        frmOpenSQLDB dialog(ServerUser{}, CatalogueHooks{});
        dialog.show();
        // The simulated pointer moves need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto *tab = dialog.findChild<QLabel *>(u"lblTab(0)"_s);
        ASSERT_TRUE(tab);
        // FlashEvent identifies the label by this window number.
        const int tabItem = qx::platform::WindowHandle(tab);
        QTest::mouseMove(tab, QPoint(5, 5));
        EXPECT_TRUE(tab->font().underline());
        // Moving onto another widget is what the watch notices; it then notifies the dialog, which
        // removes the underline.
        QTest::mouseMove(dialog.findChild<QPushButton *>(u"cmdNewDB"_s), QPoint(2, 2));
        EXPECT_FALSE(tab->font().underline());
        // A notice other than the leave one keeps the underline.
        QTest::mouseMove(tab, QPoint(5, 5));
        dialog.FlashEvent(tabItem, -1);
        EXPECT_TRUE(tab->font().underline());
    }
}

} // namespace
