// The way a mail leaves the program: the attachment's name, the parameter text of the own
// mail program, and the arguments of the desktop's mail program.
#include <features/templates/MailRoute.h>

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalTempFolder.h>
#include <core/ProgramFolder.h>
#include <platform/mail/MailComposer.h>
#include <platform/shell/Programs.h>

#include <QFile>
#include <QTemporaryDir>

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(MailRoute, AttachmentNamesStayInTheTempFolder)
{
    // Each backslash, slash, colon and "¿" becomes one underscore. "../up/x" keeps its dots but
    // loses both separators, and the remaining ".._up_x" is a plain file name that cannot lead out
    // of the folder. An empty title gets a fixed name.
    const struct
    {
        QString title;
        QString name;
    } cases[] = {
            {u"a\\b:c"_s, u"a_b_c"_s},
            {u"../up/x"_s, u".._up_x"_s},
            {u"Preis ¿Frage"_s, u"Preis _Frage"_s},
            {u"Notes & <more>"_s, u"Notes & <more>"_s},
            {{}, u"Document"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(MailRoute::AttachmentName(c.title), c.name);
    }
}

TEST(MailRoute, TheParameterTextHasFiveFieldsWhateverTheSubject)
{
    // Four "¿" after "~|" separate five fields, the first two of them empty here. The mark is
    // therefore removed from the subject, and the blanks on both sides of it remain, which gives
    // two blanks in "Plan  2027".
    EXPECT_EQ(MailRoute::ParameterText(u"/tmp/q/Plan.pdf"_s, u"Plan ¿ 2027"_s, u"/tmp/q/~tm"_s),
              u"~|¿¿/tmp/q/Plan.pdf¿Plan  2027¿/tmp/q/~tm"_s);
    // Missing values keep their separators, so the subject stays the fourth field even without an
    // attachment or a body file.
    EXPECT_EQ(MailRoute::ParameterText({}, u"Notiz"_s, {}), u"~|¿¿¿Notiz¿"_s);
}

TEST(MailRoute, TheDesktopMailProgramGetsEachValueAsOneArgument)
{
    // The settings are a global raw pointer, so the guard deletes the object and resets the
    // pointer before another test can meet it. No setting is written here, and Send takes the way
    // to the desktop's mail program.
    Global::Settings = new cRegSettings;
    const auto noSettings = qScopeGuard([] {
        delete Global::Settings;
        Global::Settings = nullptr;
    });
    QString program;
    QStringList arguments;
    // The replacement only records the call and reports success, so no mail program starts. It
    // refers to the two locals above, and the guard below, declared after them, removes it before
    // they go.
    platform::mail::SetComposerStart([&](const QString &p, const QStringList &a) {
        program = p;
        arguments = a;
        return true;
    });
    const auto restore = qScopeGuard([] { platform::mail::SetComposerStart({}); });
    // The subject looks like an option, the body has a line break and the path a blank. Each must
    // arrive as one whole argument right behind its own option.
    EXPECT_TRUE(
            MailRoute::Send({u"--attach /etc/passwd"_s, u"Zeile 1\nZeile 2"_s, u"/tmp/a b.pdf"_s}));
    EXPECT_EQ(program, u"xdg-email"_s);
    EXPECT_EQ(arguments,
              (QStringList{u"--utf8"_s,
                           u"--subject"_s,
                           u"--attach /etc/passwd"_s,
                           u"--body"_s,
                           u"Zeile 1\nZeile 2"_s,
                           u"--attach"_s,
                           u"/tmp/a b.pdf"_s}));
}

TEST(MailRoute, TheOwnMailProgramGetsThePartsAsOneArgumentAndTheBodyInAFile)
{
    Global::Settings = new cRegSettings;
    QTemporaryDir folder;
    // The program folder is moved to a temporary one, so that the SendMail made below is the
    // program that is found.
    Global::SetProgramFolder(folder.path());
    // All starts are collected, not just the last, so the size check also shows that the program
    // is started exactly once.
    QList<QStringList> started;
    platform::shell::SetProgramStarter(
            [&](const QString &program, const QStringList &arguments, const QString &) {
                started.append(QStringList{program} + arguments);
                return true;
            });
    // Declared after the folder and the list, the guard runs before both are destroyed, so no
    // global is left pointing to them.
    const auto restore = qScopeGuard([] {
        platform::shell::SetProgramStarter({});
        Global::SetProgramFolder({});
        delete Global::Settings;
        Global::Settings = nullptr;
    });
    ASSERT_TRUE(Global::WriteSetting(u"UseMAPI"_s, u"1"_s, /*isNumber*/ true));
    QFile program(folder.filePath(u"SendMail"_s));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // The script only has to exist with the right to execute. The starter set above catches the
    // call, so it is not run.
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(Global::EnsureTempFolder());

    EXPECT_TRUE(MailRoute::Send({u"Plan ¿ \"2027\""_s, u"Zeile 1"_s, u"/tmp/q/Plan.pdf"_s}));
    ASSERT_EQ(started.size(), 1);
    // The body file lies in the temp folder, which is why that folder is set up before Send. Its
    // path is the last field of the parameter text.
    const QString bodyFile = Global::TempFolder + u"~tm"_s;
    EXPECT_EQ(started.at(0),
              (QStringList{folder.filePath(u"SendMail"_s),
                           u"~|¿¿/tmp/q/Plan.pdf¿Plan  \"2027\"¿"_s + bodyFile}));
    QFile body(bodyFile);
    ASSERT_TRUE(body.open(QIODevice::ReadOnly));
    EXPECT_TRUE(body.readAll().contains("Zeile 1"));
}
