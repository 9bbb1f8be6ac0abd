// The main window opens memo files into tabbed documents, keeps the recent list, shows it in
// the drop-down of "OpenPinMenu" and takes part in compaction.
#include "../database/ScriptedMessages.h"

#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>

#include <core/Global.h>
#include <database/CompactMemoDB.h>
#include <database/popOpenPinMenu.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/treeview/TreeView.h>

#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidgetAction>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::DatabaseMessages;
using qx::test::ScriptedMessages;

namespace {

// Each test gets its own copy of a memo file and a window whose settings live in values and
// writes, so a test can see both what is stored and which keys were written.
class OpeningMemoFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        Global::ResetState();
        programSettings.emplace();   // the memo window reads the program's settings
        path = dir.filePath(u"Projekte Müller.QXR"_s);
        QFile::copy(test::binDir() + u"/res/mem.tpl"_s, path);
        // QFile::copy carries the permissions of the template over, so a read-only template would
        // give a memo file that cannot be opened for writing.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        MainWindowSettings access{[this](const QString &key, const QVariant &defaultValue) {
                                      return values.value(key, defaultValue);
                                  },
                                  [this](const QString &key, const QString &value, bool) {
                                      writes << key;
                                      values.insert(key, value);
                                      return true;
                                  }};
        window = std::make_unique<frmMDI>(access);
        MainWindowStart::Connect(*window);
        window->Form_Load();
    }
    void TearDown() override
    {
        // The document signals are cut first, so that documents closed by Form_QueryUnload no
        // longer reach their listeners.
        window->Documents->disconnect();
        bool cancel = false;
        window->Form_QueryUnload(cancel);
        window.reset();
        // The compaction hooks are held outside the window and would outlast it, so they are
        // emptied by hand. The program settings also go after the window, because the memo window
        // reads them.
        ADOZeugs::CompactHost = {};
        programSettings.reset();
        Global::ResetState();
    }

    // Reads over a connection of its own, so the answer is what the file holds. The column goes
    // into the statement as text and has to be a plain name.
    QVariant konfig(const QString &column)
    {
        platform::ado::Connection conn;
        platform::ado::ConnectionOptions options;
        options.dataSource = path;
        conn.Open(options);
        return conn.Execute(u"SELECT %1 FROM Konfig"_s.arg(column)).Fields(0).Value;
    }

    // Gives an empty string when no memo window is active, so a comparison with a caption fails
    // instead of reading through null.
    QString rootCaptionShown()
    {
        frmMemo *memo = window->memoWindow(window->Documents->activeKey());
        return memo ? memo->treMemo->firstNode().text() : QString();
    }

    std::optional<test::ProgramSettings> programSettings;
    QTemporaryDir dir;
    QString path;
    QHash<QString, QVariant> values;
    QStringList writes;
    std::unique_ptr<frmMDI> window;
};

TEST_F(OpeningMemoFiles, FileOpensOnceAsDocumentAndHeadsTheRecentList)
{
    window->OeffneMemo(path);

    ASSERT_EQ(window->Documents->count(), 1);
    EXPECT_EQ(window->Documents->caption(window->Documents->activeKey()), u"Projekte Müller"_s);
    EXPECT_EQ(rootCaptionShown(), u"Memos"_s);
    EXPECT_FALSE(konfig(u"DBID"_s).isNull());
    {
        // Every element carries the opening user's first stamp.
        platform::ado::Connection conn;
        platform::ado::ConnectionOptions options;
        options.dataSource = path;
        conn.Open(options);
        // The left join keeps a stamp that has no row in Benutzer and gives null for b.ID, so the
        // comparison below fails for an unknown user. One distinct row means that all memos carry
        // the same stamp, and the last check rules out two nulls comparing equal.
        platform::ado::Recordset rs = conn.Execute(
                u"SELECT DISTINCT m.FirstUsr, b.ID FROM Memos m LEFT JOIN Benutzer b ON b.ID = m.FirstUsr"_s);
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Fields(0).Value, rs.Fields(1).Value);
        EXPECT_FALSE(rs.Fields(0).Value.isNull());
    }
    EXPECT_EQ(values.value(u"FileMRU1"_s).toString(), path + u"|1"_s);
    EXPECT_EQ(Global::MRUList[0].Pfad, path);

    // From the recent list: the open document is brought forward, nothing is written.
    writes.clear();
    window->PinMenuAktion(path);
    EXPECT_EQ(window->Documents->count(), 1);
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(OpeningMemoFiles, CompactionClosesTheDocumentAndReopensIt)
{
    window->OeffneMemo(path);
    const QString dbId = konfig(u"DBID"_s).toString();
    ScriptedMessages messages;
    messages.answer(vbOK);

    // The call comes from outside the window while the document is still open, so the window has
    // to let go of the file and open it again. The one scripted answer serves the success message,
    // the sole box expected.
    EXPECT_EQ(ADOZeugs::CompactMemoDB(path, false), ADOZeugs::CompactResult::Compacted);

    EXPECT_EQ(messages.titles(), QStringList{u"The Memo Database has been compressed successfully"_s});
    EXPECT_TRUE(QFile::exists(dir.filePath(u"Projekte Müller.Bak"_s)));
    EXPECT_EQ(window->Documents->count(), 1);
    EXPECT_EQ(rootCaptionShown(), u"Memos"_s);
    EXPECT_EQ(konfig(u"DBID"_s).toString(), dbId);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(OpeningMemoFiles, RecentPopupListsEntriesAndTogglesPins)
{
    window->OeffneMemo(path);
    auto *toolBar = window->findChild<QToolBar *>(u"tbStandard"_s);
    ASSERT_TRUE(toolBar);
    QAction *action = window->Dock->actionOf(window->Dock->bar(u"tbStandard"_s)->entry(u"OpenPinMenu"_s));
    ASSERT_TRUE(action && action->menu());
    auto *host = qobject_cast<QWidgetAction *>(action->menu()->actions().value(0));
    ASSERT_TRUE(host);
    auto *pop = qobject_cast<popOpenPinMenu *>(host->defaultWidget());
    ASSERT_TRUE(pop);
    pop->FillLists();

    ASSERT_EQ(pop->lstMenu->count(), 1);
    EXPECT_EQ(pop->lstMenu->item(0)->text(), u"Projekte Müller"_s);
    EXPECT_EQ(pop->lstMenu->item(0)->toolTip(), path);
    // The popup is not on screen, so isVisible would be false for the label in either case.
    // isVisibleTo asks whether it would show if the popup did.
    EXPECT_FALSE(pop->lblNoData->isVisibleTo(pop));

    writes.clear();
    // Emitting the signal stands in for a click in the pin column. The number after the bar goes
    // from 1 to 2 with the first click and back to 1 with the second, and just this one key is
    // written.
    pop->lstMenuLay->itemClicked(pop->lstMenuLay->item(0));
    EXPECT_EQ(values.value(u"FileMRU1"_s).toString(), path + u"|2"_s);
    EXPECT_EQ(writes, QStringList{u"FileMRU1"_s});
    EXPECT_EQ(pop->lstMenuLay->item(0)->data(Qt::UserRole).toInt(), 2);
    pop->lstMenuLay->itemClicked(pop->lstMenuLay->item(0));
    EXPECT_EQ(values.value(u"FileMRU1"_s).toString(), path + u"|1"_s);

    Global::MRUList = {};
    pop->FillLists();
    EXPECT_EQ(pop->lstMenu->count(), 0);
    EXPECT_TRUE(pop->lblNoData->isVisibleTo(pop));
}

} // namespace
