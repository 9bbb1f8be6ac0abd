// The same login opening the same memo file from a second place ends the first program's
// session: its shutdown asks to save the changed memo, and a Yes there stores the text before
// the program ends, or keeps it in a file beside the database when the memo was saved from the
// second place meanwhile. Each place is the real program in a process of its own, with its own
// home, settings and runtime folder, as on two machines sharing the file.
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

struct ExpiryCase
{
    const char *name;
    // What the second place types into the memo before the first one leaves it; it saves that
    // by leaving the memo too. Empty: the second place only opens the file.
    QString secondText;
};

class SessionExpiredProcesses : public testing::TestWithParam<ExpiryCase>
{
protected:
    test::OneMemoFile file{Title};
};

TEST_P(SessionExpiredProcesses, YesInTheShutdownKeepsTheTypedText)
{
    const ExpiryCase &c = GetParam();
    const bool savedElsewhere = !c.secondText.isEmpty();
    const QString typed = u"Notiz vom ersten Platz: Äpfel"_s;

    Place first, second;
    // The expired-session notice, the save question of the shutdown, and where the changes went
    // when the database could not take them.
    QList<int> answers{AnswerOk, AnswerYes};
    if (savedElsewhere)
        answers.append(AnswerOk);
    ASSERT_TRUE(first.start(file.path(), typed, answers)) << first.program.errorText().toStdString();
    ASSERT_TRUE(second.start(file.path(), savedElsewhere ? c.secondText : u"-"_s, {}))
            << second.program.errorText().toStdString();
    if (savedElsewhere) {
        second.program.send(u"leave"_s);
        ASSERT_TRUE(second.program.next(u"done"_s)) << second.program.errorText().toStdString();
        ASSERT_EQ(file.storedText(), c.secondText);
    }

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

    if (!savedElsewhere) {
        EXPECT_EQ(file.storedText(), typed);
        EXPECT_TRUE(file.recoveryFiles().isEmpty());
    } else {
        // The second place's save stays; the first place's text is in the file it was told of.
        EXPECT_EQ(file.storedText(), c.secondText);
        const QStringList kept = file.recoveryFiles();
        ASSERT_EQ(kept.size(), 1);
        const QString path = kept.first();
        EXPECT_EQ(asked.at(2).value(u"title"_s).toString(), u"The changes were kept in a file."_s);
        EXPECT_TRUE(asked.at(2).value(u"prompt"_s).toString().contains(path))
                << asked.at(2).value(u"prompt"_s).toString().toStdString();
        QFile recovered(path);
        ASSERT_TRUE(recovered.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(recovered.readAll()).contains(typed));
    }

    second.program.send(u"quit"_s);
    EXPECT_TRUE(second.program.next(u"ended"_s, 20000)) << second.program.errorText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
        TwoPlaces,
        SessionExpiredProcesses,
        testing::Values(ExpiryCase{"SecondPlaceOnlyOpens", {}},
                        ExpiryCase{"SecondPlaceSavesTheMemoFirst", u"Notiz vom zweiten Platz"_s}),
        [](const testing::TestParamInfo<ExpiryCase> &info) { return std::string(info.param.name); });

} // namespace
