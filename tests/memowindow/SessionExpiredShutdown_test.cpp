// The shutdown after an expired session on the roads where the database cannot take the changes
// the user agreed to save, and after the user cancelled it: the text is stored, kept in a file
// the user is told of, or kept in the editor with the window open; never dropped.
#include <controls/cMyTools.h>
#include <core/Global.h>
#include <database/MemoSchema.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoSessionSetup.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/textcontrol/TextControl.h>

#include "OneMemoFile.h"

#include <support/EnvironmentOverride.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

const QString Memo = test::OneMemoFile::Memo;
const QString Title = u"Müllers Notizen"_s;
const QString Typed = u"Geänderter Text"_s;
enum { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6 };
const QString Expired = u"Your session has expired."_s;
const QString KeptInFile = u"The changes were kept in a file."_s;
const QString NotSaved = u"The changes could not be saved."_s;

class SessionExpiredShutdown : public testing::Test
{
protected:
    void SetUp() override
    {
        Global::StartArgument.clear();
        Global::AutoSave = true;
        main = std::make_unique<frmMDI>();
        MainWindowStart::Connect(*main);
        main->Form_Load();
        main->show();
        main->OeffneMemo(file.path());
        memo = Global::CurrentMemoWindow;
        ASSERT_NE(memo, nullptr);
        ASSERT_TRUE(memo->Jump2TreeNode(Memo));
        memo->rtfText->setFocus();
        for (const QChar c : Typed)
            QTest::sendKeyEvent(QTest::Click, memo->rtfText, Qt::Key_unknown, QString(c), Qt::NoModifier);
        ASSERT_TRUE(memo->hasUnsavedChanges());
    }

    void TearDown() override
    {
        main.reset();
        other.reset();
        Global::CurrentMemoWindow = nullptr;
        Global::AutoSave = false;
    }

    // The same login opens the file at another place.
    void expireTheSession()
    {
        other = std::make_unique<MemoSession>();
        OpenedMemoDatabase d;
        d.ownConnection = std::make_unique<platform::ado::Connection>();
        platform::ado::ConnectionOptions options;
        options.dataSource = file.path();
        d.ownConnection->Open(options);
        d.sPfad_or_SQLMemoDB = file.path();
        MemoSessionSetup::BindDatabase(*other, d, cMyTools().WinUserName());
    }

    // The user leaves the memo (the tree command "Collapse"): its save meets the expiry.
    void leave() { main->Dock->Execute(main->Dock->tool(u"Collapse"_s)); }

    QStringList titles() const
    {
        QStringList t;
        for (const test::ShownBox &box : answers.shown())
            t.append(box.title);
        return t;
    }

    test::OneMemoFile file{Title};
    test::MsgBoxAnswers answers;
    std::unique_ptr<frmMDI> main;
    QPointer<frmMemo> memo;
    std::unique_ptr<MemoSession> other;
};

struct RefusedSave
{
    const char *name;
    // What happens to the database after the other place opened it.
    std::function<void(platform::ado::Connection &db)> elsewhere;
    QString reason; // in the message; empty: the database's own error text
};

class SessionExpiredRefusedSave
    : public SessionExpiredShutdown
    , public testing::WithParamInterface<RefusedSave>
{};

TEST_P(SessionExpiredRefusedSave, GoesIntoAFileBesideTheDatabaseThatTheUserIsTold)
{
    expireTheSession();
    GetParam().elsewhere(file.conn());
    answers.answer(AnswerOk).answer(AnswerYes).answer(AnswerOk);
    leave();

    const QString question = u"Changes in "_s + file.caption() + u" Database"_s;
    EXPECT_EQ(titles(), (QStringList{Expired, question, KeptInFile}));
    const QStringList kept = file.recoveryFiles();
    ASSERT_EQ(kept.size(), 1);
    const QString path = kept.first();
    EXPECT_TRUE(QFileInfo(path).fileName().contains(Title)) << path.toStdString();
    const QString message = answers.shown().last().prompt;
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_TRUE(message.contains(GetParam().reason)) << message.toStdString();
    QFile recovered(path);
    ASSERT_TRUE(recovered.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(recovered.readAll()).contains(Typed));
    // The changes are safe: the program ended.
    EXPECT_EQ(main->Documents->count(), 0);
    EXPECT_FALSE(main->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
        Roads,
        SessionExpiredRefusedSave,
        testing::Values(
                RefusedSave{"MemoDeletedAtTheOtherPlace",
                            [](platform::ado::Connection &db) {
                                db.Execute(u"DELETE FROM Memos WHERE ID='%1'"_s.arg(Memo));
                            },
                            u"The memo has been deleted meanwhile."_s},
                RefusedSave{"DatabaseFails",
                            [](platform::ado::Connection &db) {
                                db.Execute(u"DROP TABLE Memos_Raw"_s);
                            },
                            {}}),
        [](const testing::TestParamInfo<RefusedSave> &info) { return std::string(info.param.name); });

TEST_F(SessionExpiredShutdown, WhenNoFolderTakesTheFileTheTextStaysInTheOpenWindow)
{
    expireTheSession();
    file.conn().Execute(u"DROP TABLE Memos_Raw"_s);
    // Neither the database's folder, the user's data folder nor his documents folder is there.
    memo->DBPfad = u"/nicht/da/Notizen.qxr"_s;
    const QString dataFolder = Global::DBPath;
    Global::DBPath = u"/nicht/da/Daten/"_s;
    const test::EnvironmentOverride home("HOME", "/nicht/da/Heim");
    const test::EnvironmentOverride documents("XDG_CONFIG_HOME", "/nicht/da/Einstellungen");
    answers.answer(AnswerOk).answer(AnswerYes).answer(AnswerOk);
    leave();
    Global::DBPath = dataFolder;

    EXPECT_EQ(titles().last(), NotSaved);
    EXPECT_TRUE(answers.shown().last().prompt.contains(u"They are still in the editor."_s));
    ASSERT_TRUE(memo);
    EXPECT_EQ(main->Documents->count(), 1);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(memo->hasUnsavedChanges());
    EXPECT_EQ(memo->rtfText->text(), Typed);
}

TEST_F(SessionExpiredShutdown, AfterACancelledShutdownTheCloseBoxStillStoresTheText)
{
    expireTheSession();
    answers.answer(AnswerOk).answer(AnswerCancel);
    leave();
    ASSERT_TRUE(memo);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(memo->hasUnsavedChanges());
    EXPECT_TRUE(file.storedText().isEmpty());

    // The user closes the program himself later: its question's Yes stores the text.
    answers.answer(AnswerYes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(file.storedText(), Typed);
    const QString question = u"Changes in "_s + file.caption() + u" Database"_s;
    EXPECT_EQ(titles(), (QStringList{Expired, question, question}));
}

} // namespace
