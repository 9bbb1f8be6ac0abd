// The main window opens a server memo database into a docked memo window after the network
// start of a workstation with its QXClient.cfg.
#include "MainWindowFixture.h"

#include <database/ADOZeugs.h>
#include <database/GlobalClientConfig.h>
#include <memowindow/frmMemo.h>

#include <support/MsgBoxAnswers.h>
#include <support/NetworkInstallation.h>
#include <support/ProgramSettings.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class OpenServerDatabase : public qx::test::MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        settingsObject = std::make_unique<qx::test::ProgramSettings>();
        qx::ADOZeugs::ResetState();
        QX_REQUIRE_PG(pg);
        server = std::make_unique<qx::test::NetworkInstallation>(pg);
        const QString login = server->newLogin(u"jörg"_s);
        userId = server->admin().AddUser({login, u"Jörg"_s, 3, 3, false, true});
        server->writeClientConfig(login);
        qx::Global::ReadClientConfig(server->programFolder());
        ASSERT_TRUE(qx::ADOZeugs::Connection);
    }
    void TearDown() override
    {
        MainWindow::TearDown();
        server.reset();
        settingsObject.reset();
    }

    std::unique_ptr<qx::test::ProgramSettings> settingsObject;
    std::unique_ptr<qx::test::NetworkInstallation> server;
    QString userId;
};

TEST_F(OpenServerDatabase, CatalogueEntryTwelveOpensAsDockedMemoWindowOnMemos12)
{
    qx::admin::CatalogueSpec spec;
    spec.title = u"Projekte"_s;
    spec.ownerId = userId;
    spec.number = 12;
    ASSERT_EQ(server->admin().AddCatalogueEntry(spec), 12);
    qx::frmMDI &mdi = load();
    qx::test::MsgBoxAnswers boxes;

    EXPECT_EQ(mdi.OpenSQLMemoDBHook(u"12"_s, false), 2);

    ASSERT_EQ(mdi.Documents->count(), 1);
    auto *memo = mdi.memoWindow(mdi.Documents->activeKey());
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->MemoTable, u"Memos12"_s);
    EXPECT_EQ(memo->aktDBID, u"12"_s);
    EXPECT_TRUE(memo->IsSQLDB);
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

} // namespace
