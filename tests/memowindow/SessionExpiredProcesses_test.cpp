// The same login opening the same memo file from a second place ends the first program's
// session: its shutdown asks to save the changed memo, and a Yes there stores the text before
// the program ends. Opening the file elsewhere leaves the first program's edit lock in place.
// Each place is the real program in a process of its own, with its own home, settings and
// runtime folder, as on two machines sharing the file.
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>

#include "OneMemoFile.h"

#include <support/ChildProcess.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

const QString Memo = test::OneMemoFile::Memo;
const QString Title = u"Einkauf für Zoë"_s;
enum { AnswerOk = 1, AnswerYes = 6 };

// One place the program runs at: a machine of its own that shares the memo file.
class Place
{
public:
    Place()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const struct
        {
            const char *variable;
            const char *folder;
        } folders[] = {{"HOME", "home"},
                       {"XDG_CONFIG_HOME", "config"},
                       {"XDG_DATA_HOME", "data"},
                       {"XDG_CACHE_HOME", "cache"},
                       {"XDG_RUNTIME_DIR", "runtime"}};
        for (const auto &f : folders) {
            const QString path = m_machine.filePath(QString::fromLatin1(f.folder));
            QDir().mkpath(path);
            environment.insert(QString::fromLatin1(f.variable), path);
        }
        QFile::setPermissions(m_machine.filePath(u"runtime"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"QX_BIN_DIR"_s, test::binDir());
        program.setEnvironment(environment);
    }

    // Starts the program on the file with the memo open and text typed ("-": nothing).
    bool start(const QString &file, const QString &text, const QList<int> &answers)
    {
        QStringList codes;
        for (const int code : answers)
            codes.append(QString::number(code));
        return program.start(QStringLiteral(QX_MEMO_WINDOW_CHILD),
                             {file, Memo, text, codes.join(u',')})
               && program.next(u"ready"_s, 30000).has_value();
    }

    test::ChildProcess program;

private:
    QTemporaryDir m_machine;
};

class SessionExpiredProcesses : public testing::Test
{
protected:
    test::OneMemoFile file{Title};
};

TEST_F(SessionExpiredProcesses, YesInTheShutdownKeepsTheTypedTextAndTheOpeningElsewhereKeepsTheLock)
{
    const QString typed = u"Notiz vom ersten Platz: Äpfel"_s;

    Place first, second;
    // The expired-session notice and the save question of the shutdown.
    const QList<int> answers{AnswerOk, AnswerYes};
    ASSERT_TRUE(first.start(file.path(), typed, answers)) << first.program.errorText().toStdString();
    ASSERT_TRUE(second.start(file.path(), u"-"_s, {})) << second.program.errorText().toStdString();
    // Opening the file used to delete every lock row of the login, the first place's live lock
    // too: the second place could then take the memo and save over the first place's edits.
    platform::ado::Command holder(file.conn(), u"SELECT COUNT(*) FROM BMPng WHERE MemoID=?"_s);
    holder.Parameters(holder.Append(platform::ado::adGUID)).Value = Memo;
    EXPECT_EQ(holder.Execute().Value(0).toInt(), 1);

    // The first place's user leaves his memo: its save meets the expired session.
    first.program.send(u"leave"_s);
    std::vector<QJsonObject> asked;
    while (asked.size() < size_t(answers.size())) {
        const auto box = first.program.next(u"asked"_s, 20000);
        ASSERT_TRUE(box) << first.program.errorText().toStdString();
        asked.push_back(*box);
    }
    EXPECT_EQ(asked.at(0).value(u"title"_s).toString(), u"Your session has expired."_s);
    EXPECT_EQ(asked.at(1).value(u"prompt"_s).toString(),
              u"Would you like to save the changes in '"_s + Title + u"'?"_s);
    const auto left = first.program.next(u"done"_s, 20000);
    ASSERT_TRUE(left) << first.program.errorText().toStdString();
    EXPECT_FALSE(left->value(u"mainWindowShown"_s).toBool()) << "the program did not end";
    EXPECT_TRUE(first.program.next(u"ended"_s, 20000)) << first.program.errorText().toStdString();
    // Gone, or killed now as the user would end a program that hangs on.
    first.program.kill();

    EXPECT_EQ(file.storedText(), typed);
    EXPECT_TRUE(file.recoveryFiles().isEmpty());

    second.program.send(u"quit"_s);
    EXPECT_TRUE(second.program.next(u"ended"_s, 20000)) << second.program.errorText().toStdString();
}

} // namespace
