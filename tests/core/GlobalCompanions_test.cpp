#include "StartFixture.h"

#include <support/MsgBoxAnswers.h>

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalCompanions.h>
#include <core/GlobalSettings.h>
#include <platform/ipc/CopyDataWindow.h>
#include <platform/shell/ShellExecute.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <thread>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

// Registers no companion by itself: the program file exists from the start, but it is only found
// once a test has written its folder to the registry.
class CompanionTest : public test::StartFixture
{
protected:
    CompanionTest()
    {
        // The registry writes of the tests go through this object and would fail without it.
        Global::Settings = new cRegSettings;
        ledgerly = env.root() + u"/ledgerly/"_s;
        test::writeFile(ledgerly + u"LedgerlyTray.exe"_s, "#!/bin/sh\n");
        // These flags give read, write and execute rights to the owner and the current user, so
        // that the file counts as a program that can be run.
        QFile::setPermissions(ledgerly + u"LedgerlyTray.exe"_s, QFile::Permissions(0x7700));
        // Stands in for the desktop: the address is noted and reported as opened, so nothing is
        // launched during the test.
        platform::shell::SetDocumentOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    // The opener captures this fixture and must not outlive it.
    ~CompanionTest() override { platform::shell::SetDocumentOpener({}); }

    void registerLedgerly(int version, const QString &dir)
    {
        Global::WriteRegValue(Global::HKEY_LOCAL_MACHINE,
                              u"SOFTWARE\\Tarnwell\\Ledgerly"_s + QString::number(version),
                              u"AppDir"_s,
                              dir);
    }

    QString ledgerly;
    QStringList opened;
};

} // namespace

TEST_F(CompanionTest, LedgerlyProgramComesFromTheNewestRegisteredVersion)
{
    // Version 12 is registered without a folder and is passed over. Of the two that remain, 11
    // comes before 10, whose folder must not be used.
    registerLedgerly(12, QString());
    registerLedgerly(11, ledgerly);
    registerLedgerly(10, u"/old/"_s);
    EXPECT_EQ(Global::CompanionProgramFile(u"LEDGERLY_TRAY"_s), ledgerly + u"LedgerlyTray.exe"_s);
}

TEST_F(CompanionTest, AbsentTrayWindowStartsTheCompanionWithTheTextAsItsArgument)
{
    registerLedgerly(12, ledgerly);
    Global::SendToLedgerly(u"4711"_s);
    ASSERT_EQ(startedPrograms.size(), 1);
    // The argument is the prefix LD:-1 directly followed by the text 4711. Only the first two
    // entries are compared, so the check does not depend on further arguments.
    EXPECT_EQ(startedPrograms[0].mid(0, 2),
              (QStringList{ledgerly + u"LedgerlyTray.exe"_s, u"LD:-14711"_s}));
}

TEST_F(CompanionTest, ATextTooLongForTheCompanionIsSaidAndNotSent)
{
    registerLedgerly(12, ledgerly);
    test::MsgBoxAnswers answers;
    answers.answer(1);
    // The 250 characters exceed what the companion accepts. The text is refused as a whole with a
    // message, not shortened, and the program is not started either.
    EXPECT_FALSE(Global::SendToLedgerly(QString(250, u'1')));
    EXPECT_TRUE(startedPrograms.isEmpty());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.shown().at(0).prompt.contains(u"too long"_s));
}

TEST_F(CompanionTest, RunningTrayWindowGetsTheCommandText)
{
    Global::WriteRegValue(Global::HKEY_LOCAL_MACHINE,
                          u"SOFTWARE\\Tarnwell\\QXTapper"_s,
                          u"AppDir"_s,
                          ledgerly);
    test::writeFile(ledgerly + u"QXTapper.exe"_s, "");
    // The window title is how the sender recognises a running tray, so it has to match the
    // companion named in the call.
    QWidget tray;
    tray.setWindowTitle(u"QXTapper_Tray"_s);
    QByteArray received;
    platform::ipc::CopyDataWindow window(&tray, [&](quint32 dwData, const QByteArray &data) {
        EXPECT_EQ(dwData, 3u);
        received = data;
    });
    // Written by the sender thread and read by the loop below, hence atomic.
    std::atomic<bool> done = false;
    // The sender needs a thread of its own, because this one has to process events for the window
    // to receive the text.
    std::thread sender([&] {
        Global::SendToCompanion(u"QXTAPPER_TRAY"_s, u"TP:Play|x"_s, false, false);
        done = true;
    });
    // Ends the event loop after ten seconds even if the sender has not reported back.
    QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    sender.join();
    QCoreApplication::processEvents(); // the tray acts on the text after its receipt
    EXPECT_EQ(received, QByteArray("TP:Play|x"));
    EXPECT_TRUE(startedPrograms.isEmpty());
}

TEST_F(CompanionTest, MissingCompanionIsNotStarted)
{
    test::MsgBoxAnswers answers;
    answers.answer(1);
    // Nothing was registered, so no program path is found although the constructor created the
    // file.
    EXPECT_FALSE(Global::SendToCompanion(u"LEDGERLY_TRAY"_s, u"LD:-1"_s, false, true));
    EXPECT_TRUE(startedPrograms.isEmpty());
    EXPECT_EQ(answers.shown().size(), 1) << "the user learns that the companion is missing";
}

TEST_F(CompanionTest, ShellOpenGivesDocumentsToTheDesktopAndAsksBeforePrograms)
{
    const QString document = env.root() + u"/Report.pdf"_s;
    test::writeFile(document, "%PDF-1.4\n");
    const QString script = env.root() + u"/run.sh"_s;
    test::writeFile(script, "#!/bin/sh\n");
    const QString desktopFile = env.root() + u"/evil.desktop"_s;
    test::writeFile(desktopFile, "[Desktop Entry]\nExec=sh\n");
    const struct
    {
        QString file;
        int code;
    } cases[] = {
            {document, platform::shell::SeOk},
            {u"https://example.org/a?b=1"_s, platform::shell::SeOk},
            {env.root() + u"/missing.pdf"_s, platform::shell::SeFileNotFound},
            {env.root() + u"/no/such/folder/x.pdf"_s, platform::shell::SePathNotFound},
            // without a yes no program runs
            {script, platform::shell::SeCancelled},
            {desktopFile, platform::shell::SeCancelled},
            {u"javascript:alert(1)"_s, platform::shell::SeNoAssociation},
    };
    test::MsgBoxAnswers answers;
    // Two answers for the two cases that ask, the script and the desktop file. Both boxes are
    // closed without consent, which gives SeCancelled.
    for (int i = 0; i < 2; ++i)
        answers.answerWith([](QDialog &box) { test::MsgBoxAnswers::endHarmlessly(box); });
    for (const auto &c : cases)
        EXPECT_EQ(Global::ShellOpen(c.file, {}, u"Open"_s), c.code) << qPrintable(c.file);
    // Only the existing document and the web address reach the desktop, in the order of the table.
    // The missing files and the javascript address are turned down before that.
    EXPECT_EQ(opened,
              (QStringList{QUrl::fromLocalFile(document).toString(),
                           u"https://example.org/a?b=1"_s}));
    EXPECT_TRUE(startedPrograms.isEmpty());
}
