// The main window opens a server memo database into a docked memo window after the network
// start of a workstation with its QXClient.cfg.
#include "MainWindowFixture.h"

#include <database/ADOZeugs.h>
#include <database/GlobalClientConfig.h>
#include <database/frmPasswort.h>
#include <memowindow/frmMemo.h>

#include <support/MsgBoxAnswers.h>
#include <support/NetworkInstallation.h>
#include <support/ProgramSettings.h>

#include <platform/commandbars/CommandBars.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test starts with a logged-in user on a fresh server installation. The main window itself is
// loaded by the test, after the catalogue entries it needs have been added.
class OpenServerDatabase : public qx::test::MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        settingsObject = std::make_unique<qx::test::ProgramSettings>();
        // The connection state is shared by the whole process, so whatever an earlier test left is
        // cleared before the new start.
        qx::ADOZeugs::ResetState();
        QX_REQUIRE_PG(pg);
        server = std::make_unique<qx::test::NetworkInstallation>(pg);
        const QString login = server->newLogin(u"jörg"_s);
        // The returned ID is kept because the catalogue entries of the tests name this user as
        // their owner.
        userId = server->admin().AddUser({login, u"Jörg"_s, 3, 3, false, true});
        server->writeClientConfig(login);
        // Reads the file written just before from the program folder, and this is what establishes
        // the central connection. Login, user and file must therefore exist first.
        qx::Global::ReadClientConfig(server->programFolder());
        ASSERT_TRUE(qx::ADOZeugs::Connection);
    }
    // Takes things down in reverse order of dependence: memo windows and connection, main window,
    // server, settings. Dropping the server earlier would pull it away from windows still using
    // it.
    void TearDown() override
    {
        // The main window's own closing puts its memo windows away before the connection.
        if (window) {
            bool cancel = false;
            window->Form_QueryUnload(cancel);
        }
        MainWindow::TearDown();
        server.reset();
        settingsObject.reset();
    }

    std::unique_ptr<qx::test::ProgramSettings> settingsObject;
    std::unique_ptr<qx::test::NetworkInstallation> server;
    // Owner of the catalogue entries, set in SetUp.
    QString userId;
};

TEST_F(OpenServerDatabase, CatalogueEntryTwelveOpensAsDockedMemoWindowOnMemos12)
{
    qx::admin::CatalogueSpec entry;
    entry.title = u"Projekte"_s;
    entry.ownerId = userId;
    // Asks for a fixed number, so the table name can be checked literally: 12 leads to Memos12.
    entry.number = 12;
    ASSERT_EQ(server->admin().AddCatalogueEntry(entry), 12);
    qx::frmMDI &mdi = load();
    qx::test::MsgBoxAnswers boxes;

    // A result of 2 goes with an opened database; the refused password in the last test gives 1
    // and no document.
    EXPECT_EQ(mdi.OpenSQLMemoDBHook(u"12"_s, false), 2);

    ASSERT_EQ(mdi.Documents->count(), 1);
    auto *memo = mdi.memoWindow(mdi.Documents->activeKey());
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->MemoTable, u"Memos12"_s);
    EXPECT_EQ(memo->aktDBID, u"12"_s);
    EXPECT_TRUE(memo->IsSQLDB);
    // The memo window uses the central connection itself and not one of its own, which is why memo
    // windows must close before it does.
    EXPECT_EQ(memo->DB, qx::ADOZeugs::Connection.get());
    EXPECT_EQ(memo->windowTitle(), u"Projekte"_s);
    // The window's user row is the logged-in user's.
    EXPECT_EQ(memo->UserID, qx::ADOZeugs::CurrentUserID);

    // Closing the main window closes its memo windows and then the central connection.
    bool cancel = false;
    mdi.Form_QueryUnload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(mdi.Documents->count(), 0);
    EXPECT_FALSE(qx::ADOZeugs::Connection);
}

TEST_F(OpenServerDatabase, CatalogueCommandStartsTheNetworkAndOpensTheChosenDatabase)
{
    qx::admin::CatalogueSpec entry;
    entry.title = u"Büro"_s;
    entry.ownerId = userId;
    // No number is requested, so the one the catalogue assigns is kept and compared with the
    // opened window's database ID.
    const int number = server->admin().AddCatalogueEntry(entry);
    qx::frmMDI &mdi = load();
    // As after a refused or lost connection: the command runs the network start again.
    qx::ADOZeugs::Connection.reset();
    qx::ADOZeugs::CurrentUserID.clear();
    int listed = 0;
    qx::test::MsgBoxAnswers boxes;
    // Runs while the selection dialog is open inside the command click, so the captured locals are
    // still alive. A failed assertion leaves just this lambda.
    boxes.answerWith([&](QDialog &dialog) {
        auto *list = dialog.findChild<QTreeWidget *>(u"rctDB"_s);
        ASSERT_TRUE(list);
        // Counts rows with a pure number in the first column at any depth; rows without one, such
        // as headings, are left out. One entry was added, so 1 is expected.
        listed = int(
                list->findItems(u"^[0-9]+$"_s, Qt::MatchRegularExpression | Qt::MatchRecursive, 0)
                        .size());
        const QList<QTreeWidgetItem *> found = list->findItems(u"Büro"_s,
                                                               Qt::MatchExactly | Qt::MatchRecursive,
                                                               1);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.first());
        dialog.findChild<QPushButton *>(u"cmdAction(0)"_s)->click();
    });

    mdi.Dock_CommandClick(mdi.Dock->tool(u"OpenSQLDB"_s));

    EXPECT_EQ(listed, 1);
    ASSERT_EQ(mdi.Documents->count(), 1);
    auto *memo = mdi.memoWindow(mdi.Documents->activeKey());
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->aktDBID, QString::number(number));
    EXPECT_EQ(memo->windowTitle(), u"Büro"_s);
}

TEST_F(OpenServerDatabase, DatabasePasswordIsAskedAndTheOpenedDatabaseHeadsTheRecentList)
{
    qx::admin::CatalogueSpec entry;
    entry.title = u"Geheim"_s;
    entry.ownerId = userId;
    entry.password = u"Kenn4wort"_s;
    entry.number = 12;
    ASSERT_EQ(server->admin().AddCatalogueEntry(entry), 12);
    qx::frmMDI &mdi = load();
    // Builds a handler that types the entries one after another. It copies the list, because the
    // handler runs later, when the dialog appears.
    auto typeIntoPasswordDialog = [](const QStringList &entries) {
        return [entries](QDialog &dialog) {
            auto &form = static_cast<qx::frmPasswort &>(dialog);
            EXPECT_EQ(form.lblInf[2]->text(), u"Password for 'Geheim'"_s);
            for (const QString &entry : entries) {
                // An accepted password closes the dialog, and the remaining entries are then
                // skipped.
                if (!form.isVisible())
                    return;
                form.txtPass[0]->setText(entry);
                form.cmdAktion[2]->click();
            }
            // Still open after the last entry: the other button ends the dialog, so the modal call
            // cannot hang the test.
            if (form.isVisible())
                form.cmdAktion[0]->click();
        };
    };
    {
        qx::test::MsgBoxAnswers boxes;
        // Three near misses: wrong case, a different word and the missing 4. The comparison must
        // therefore be exact and case-sensitive.
        boxes.answerWith(typeIntoPasswordDialog({u"kenn4wort"_s, u"falsch"_s, u"Kennwort"_s}));
        boxes.answer(1); // "The password could not be confirmed."
        EXPECT_EQ(mdi.OpenSQLMemoDBHook(u"12"_s, false), 1);
        // Index 0 is the password dialog and index 1 the message after it. value() gives an empty
        // entry if the message never came, so the check fails without reading past the end.
        EXPECT_EQ(boxes.shown().value(1).title, u"Incorrect password!"_s);
    }
    EXPECT_EQ(mdi.Documents->count(), 0);
    // A refused database must not reach the recent list.
    EXPECT_NE(qx::Global::MRUList[0].Pfad, u"SQL:12:Geheim"_s);
    {
        qx::test::MsgBoxAnswers boxes;
        boxes.answerWith(typeIntoPasswordDialog({u"Kenn4wort"_s}));
        EXPECT_EQ(mdi.OpenSQLMemoDBHook(u"12"_s, false), 2);
    }
    EXPECT_EQ(mdi.Documents->count(), 1);
    EXPECT_EQ(qx::Global::MRUList[0].Pfad, u"SQL:12:Geheim"_s);
    // The stored setting counts from 1 and the list from 0, so FileMRU1 belongs to MRUList[0]. The
    // path is followed by "|" and further data, hence the prefix check.
    EXPECT_TRUE(settings.values.value(u"FileMRU1"_s).toString().startsWith(u"SQL:12:Geheim|"_s));
}

} // namespace
