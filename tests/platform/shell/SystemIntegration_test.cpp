/*
 * Runs the desktop integration against a private home folder and reads back the files it leaves
 * there. The fixture builds a new environment and integration object for each test, so
 * registrations do not carry over. The file type test seeds mimeapps.list, registers, looks at the
 * entry and the defaults, then removes and looks again; the autostart test writes a command line
 * and asks for it back. Calls that change something return an error text, and an empty one means
 * success.
 */
#include <platform/shell/SystemIntegration.h>

#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

using namespace qx::platform::shell;
using namespace Qt::Literals::StringLiterals;

namespace {

// A file that cannot be opened reads as empty text, the same as an empty file, so a check that
// something is absent needs another that finds text.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeFile(const QString &path, const QByteArray &text)
{
    // QFile creates a missing file but not its folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The user's folders of a fresh private home.
class DesktopFolders : public testing::Test
{
protected:
    QString config(const QString &name) const { return env.configHome() + u'/' + name; }
    QString data(const QString &name) const { return env.dataHome() + u'/' + name; }

    // Must stay above program, whose initialiser calls env.root(); members are built in the order
    // they are declared.
    qx::test::TestEnvironment env;
    std::unique_ptr<SystemIntegration> desktop = MakeDesktopIntegration();
    // A program path with what a desktop entry must quote.
    QString program = env.root() + u"/my \"apps\"/quill$box 100%"_s;
};

} // namespace

TEST_F(DesktopFolders, RegisteredTypesOpenWithTheProgramAndKeepOtherDefaults)
{
    writeFile(config(u"mimeapps.list"_s),
              "[Added Associations]\ntext/plain=editor.desktop;\n"
              "[Default Applications]\napplication/x-quillbox-database=other.desktop;\n"
              "text/html=browser.desktop;\n");
    EXPECT_FALSE(desktop->ownsFileTypes(program));
    ASSERT_EQ(desktop->registerFileTypes(program), QString());
    EXPECT_TRUE(desktop->ownsFileTypes(program));
    EXPECT_FALSE(desktop->ownsFileTypes(u"/another/copy"_s));

    const QString entry = readFile(data(u"applications/quillbox.desktop"_s));
    // The path holds a space, quotes, a dollar and a percent sign. Getting it back as one argument
    // shows that the quoting can be undone and that %f is not counted as an argument.
    EXPECT_EQ(ExecArguments(entry), QStringList{program}) << entry.toStdString();
    EXPECT_TRUE(entry.contains(u" %f\n"_s)) << "the opened file as the unquoted field code";
    EXPECT_TRUE(entry.contains(u"MimeType=application/x-quillbox-database;"_s));
    const QString defaults = readFile(config(u"mimeapps.list"_s));
    EXPECT_TRUE(defaults.contains(u"text/plain=editor.desktop;"_s));
    EXPECT_TRUE(defaults.contains(u"text/html=browser.desktop;"_s));
    // The program goes in front and the earlier default stays behind it, which lets removal bring
    // other.desktop back.
    EXPECT_TRUE(defaults.contains(
            u"application/x-quillbox-database=quillbox.desktop;other.desktop;"_s));
    EXPECT_TRUE(defaults.contains(u"application/x-quillbox-reference=quillbox.desktop;"_s));
    EXPECT_TRUE(QFile::exists(data(u"mime/packages/quillbox.xml"_s)));
    // The tool is optional on a system, so the built database is checked only where it is found.
    if (!QStandardPaths::findExecutable(u"update-mime-database"_s).isEmpty()) {
        EXPECT_TRUE(QFile::exists(data(u"mime/globs2"_s))) << "the desktop's database is built";
    }

    ASSERT_EQ(desktop->removeFileTypes(), QString());
    EXPECT_FALSE(desktop->ownsFileTypes(program));
    EXPECT_FALSE(QFile::exists(data(u"applications/quillbox.desktop"_s)));
    EXPECT_FALSE(QFile::exists(data(u"mime/packages/quillbox.xml"_s)));
    const QString after = readFile(config(u"mimeapps.list"_s));
    EXPECT_TRUE(after.contains(u"application/x-quillbox-database=other.desktop;"_s))
            << "another program's default stays";
    EXPECT_FALSE(after.contains(u"quillbox.desktop"_s));
    EXPECT_TRUE(after.contains(u"text/html=browser.desktop;"_s));
}

TEST_F(DesktopFolders, AutostartEntriesGiveBackTheirCommandLine)
{
    EXPECT_FALSE(desktop->autostartCommand(u"quillbox"_s));
    DesktopEntry entry;
    entry.name = u"Quillbox"_s;
    entry.program = program;
    entry.arguments = {u"/tray"_s};
    ASSERT_EQ(desktop->writeAutostart(u"quillbox"_s, entry), QString());
    EXPECT_TRUE(QFile::exists(config(u"autostart/quillbox.desktop"_s)));
    EXPECT_EQ(desktop->autostartCommand(u"quillbox"_s), (QStringList{program, u"/tray"_s}));
    ASSERT_EQ(desktop->removeAutostart(u"quillbox"_s), QString());
    EXPECT_FALSE(desktop->autostartCommand(u"quillbox"_s));
    EXPECT_EQ(desktop->removeAutostart(u"quillbox"_s), QString()) << "nothing to remove";
}

TEST_F(DesktopFolders, AFolderThatCannotBeMadeIsAnError)
{
    // A plain file of that name keeps the folder from being created, which must come back as an
    // error text.
    writeFile(config(u"autostart"_s), "a file where the folder belongs");
    DesktopEntry entry;
    entry.program = program;
    EXPECT_NE(desktop->writeAutostart(u"quillbox"_s, entry), QString());
}

TEST(SameFile, PathsOfOneFileAreTheSameAndMissingOnesOnlyByText)
{
    qx::test::TestEnvironment env;
    const QString file = env.root() + u"/a.qxr"_s;
    writeFile(file, "x");
    const QString link = env.root() + u"/b.qxr"_s;
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_TRUE(SameFile(file, link));
    EXPECT_TRUE(SameFile(env.root() + u"/./a.qxr"_s, file));
    EXPECT_FALSE(SameFile(env.root() + u"/A.qxr"_s, file)) << "letter case counts";
    EXPECT_FALSE(SameFile(u"/no/such/x"_s, u"/no/such/y"_s));
    EXPECT_TRUE(SameFile(u"/no/such/x"_s, u"/no/such/x"_s));
}
