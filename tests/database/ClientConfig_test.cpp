// The client configuration file: its lines, its scrambled first line, and a file that others
// can read while it holds a password.
#include <support/NetworkInstallation.h>

#include <core/Global.h>
#include <database/GlobalClientConfig.h>
#include <database/GlobalScrambler.h>
#include <platform/runtime/Win1252.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
namespace cfg = qx::ClientConfigFile;

namespace {

// Writes the bytes as they are, without translating line ends, and replaces what the file held.
// The permissions are set last, so a file used by several cases ends with the mode asked for.
void writeBytes(const QString &path, const QByteArray &bytes, QFile::Permissions mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    file.setPermissions(mode);
}

// Makes the first line as it stands in the file: the text is scrambled, then turned into
// Windows-1252 bytes. Reading goes the other way round, bytes to text and then Decrypt.
QByteArray scrambled(const QString &connectionText)
{
    return qx::platform::ToWin1252(
            qx::Global::Encrypt(connectionText, qx::Global::ConfigParameterSet()));
}

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions Everybody = OwnerOnly | QFile::ReadGroup | QFile::ReadOther;

// Only the pair \r\n ends a line; a lone \r or \n stays part of the text. Thus "x\ry\r\n\n\r\n"
// has two lines, "x\ry" and "\n".
TEST(ClientConfig, SplitsLinesOnlyAtCarriageReturnAndLineFeed)
{
    const struct
    {
        QString text;
        // Counts the lines that are ended, up to three: a fourth line is ignored, and the rest
        // after the last line break is neither counted nor returned, as with "eins\r\nzwei".
        int complete;
        QString first, second, third;
    } cases[] = {
            {u""_s, 0, {}, {}, {}},
            {u"a\nb\nc\n"_s, 0, {}, {}, {}}, // line feeds alone end no line
            {u"eins\r\n"_s, 1, u"eins"_s, {}, {}},
            {u"eins\r\nzwei"_s, 1, u"eins"_s, {}, {}},
            {u"eins\r\n\r\n\r\n"_s, 3, u"eins"_s, {}, {}},
            {u"ä|b\r\nzwei\r\ndrei\r\nvier\r\n"_s, 3, u"ä|b"_s, u"zwei"_s, u"drei"_s},
            {u"x\ry\r\n\n\r\n"_s, 2, u"x\ry"_s, u"\n"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const cfg::Lines lines = cfg::SplitLines(c.text);
        EXPECT_EQ(lines.complete, c.complete);
        // Lines beyond the complete ones must be empty strings, so callers can read all three
        // entries whatever the count is.
        EXPECT_EQ(lines.line[0], c.first);
        EXPECT_EQ(lines.line[1], c.second);
        EXPECT_EQ(lines.line[2], c.third);
    }
}

// A valid text has at least two separators and a server before the first. User and password may be
// empty, as in "db||", and fields after the third are dropped; "db|u" fails for want of a second
// separator.
TEST(ClientConfig, ConnectionTextNeedsServerUserAndPasswordFields)
{
    const struct
    {
        QString text;
        bool valid;
        QString server, user, password;
    } cases[] = {
            {u"db.büro|quill|Geheim"_s, true, u"db.büro"_s, u"quill"_s, u"Geheim"_s},
            {u"db||"_s, true, u"db"_s, {}, {}},
            {u"db|u|p|vierte"_s, true, u"db"_s, u"u"_s, u"p"_s},
            {u"db"_s, false, {}, {}, {}},
            {u"db|u"_s, false, {}, {}, {}},
            {u"|u|p"_s, false, {}, {}, {}},
            {u""_s, false, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto parsed = cfg::ParseConnectionText(c.text);
        // Has to be fatal: the lines below dereference parsed, which a case wrongly refused would
        // leave empty.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed->server, c.server);
            EXPECT_EQ(parsed->user, c.user);
            EXPECT_EQ(parsed->password, c.password);
        }
    }
}

// Follows a password through the whole way: Write puts the file on disk, then the test undoes each
// step by hand and must get the same three fields back. The password's apostrophe and umlaut test
// quoting and code page.
TEST(ClientConfig, WrittenFileIsReadBackAndKeepsItsSecretFromOthers)
{
    QTemporaryDir dir;
    const QString path = cfg::PathIn(dir.path());
    ASSERT_TRUE(cfg::Write(path,
                           {u"host=db port=5432"_s, u"quill"_s, u"Kenn'wört"_s},
                           u"zwei"_s,
                           u"drei"_s)
                        .ok());
    // Write itself has to limit the permissions as soon as there is a password; the test sets
    // none.
    EXPECT_FALSE(cfg::ReadableByOthers(path));

    // A file that cannot be opened gives no bytes. The search for the password would pass on that,
    // but the count of three lines below would not.
    const QByteArray bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // These four letters have the same bytes in Windows-1252 as here, so a password written in
    // plain text would be found.
    EXPECT_FALSE(bytes.contains("Kenn"));
    const cfg::Lines lines = cfg::SplitLines(qx::platform::FromWin1252(bytes));
    ASSERT_EQ(lines.complete, 3);
    EXPECT_EQ(qx::Global::Decrypt(lines.line[0], qx::Global::ConfigParameterSet()),
              u"host=db port=5432|quill|Kenn'wört"_s);
    EXPECT_EQ(lines.line[1], u"zwei"_s);

    // Without a password there is no secret: every user of the workstation reads the file.
    ASSERT_TRUE(cfg::Write(path, {u"db"_s, {}, {}}).ok());
    // The same path was readable by its owner only a moment ago, so Write must also widen the
    // permissions of an existing file.
    EXPECT_TRUE(cfg::ReadableByOthers(path));
}

// A separator inside a field would move the fields: server "db" with user "a|b" would be stored as
// "db|a|b|" and read back as user "a" with password "b". Such input must be refused before the
// existing file is touched.
TEST(ClientConfig, WriterRefusesFieldsTheReaderCouldNotSplit)
{
    QTemporaryDir dir;
    const QString path = cfg::PathIn(dir.path());
    // Stored as "alt||", since the separators stay when user and password are empty; the end of
    // the test expects this text.
    ASSERT_TRUE(cfg::Write(path, {u"alt"_s, {}, {}}).ok());
    const cfg::ConnectionText bad[] = {
            {u"db"_s, u"a|b"_s, {}},
            {u"db"_s, {}, u"zwei\r\nzeilen"_s},
            {u""_s, u"u"_s, u"p"_s},
            {u"db"_s, u"Ω"_s, {}}, // not in the file's code page
    };
    for (const auto &b : bad) {
        SCOPED_TRACE((b.server + u"|"_s + b.user + u"|"_s + b.password).toStdString());
        EXPECT_FALSE(cfg::Write(path, b).ok());
    }
    // The old file is still there, unchanged.
    EXPECT_EQ(qx::Global::Decrypt(cfg::SplitLines(qx::platform::FromWin1252([&] {
                                      QFile f(path);
                                      return f.open(QIODevice::ReadOnly) ? f.readAll()
                                                                         : QByteArray();
                                  }()))
                                          .line[0],
                                  qx::Global::ConfigParameterSet()),
              u"alt||"_s);
}

// ReadClientConfig fills lists in qx::Global that outlive a test, so the state is reset on both
// sides: before, against what earlier tests left, and after, for those that follow.
class ReadClientConfig : public testing::Test
{
protected:
    void SetUp() override { qx::test::resetGlobalState(); }
    void TearDown() override { qx::test::resetGlobalState(); }

    QTemporaryDir dir;
    qx::test::ShownMessages shown;
    // Builds the path from the folder that the tests hand to the reader, so both mean the same
    // file.
    QString path() const { return cfg::PathIn(dir.path()); }
};

// A file that cannot be used must say why and must not lead to a connection attempt. Its first
// line, if it was ended, is kept all the same.
TEST_F(ReadClientConfig, IncompleteFilesKeepWhatWasReadAndStartNothing)
{
    // Names under .invalid are reserved and never resolve. The password is empty, so a file that
    // everybody can read is not refused for that reason.
    const QByteArray line1 = scrambled(u"nirgendwo.invalid|u|"_s);
    const struct
    {
        QByteArray bytes;
        // What the first entry of ClientConfig holds afterwards; empty when no line was complete
        // or the file was too large to be read as a configuration.
        QString element0;
        QString why; // what the message says is wrong with the file
    } cases[] = {
            {line1 + "\nzwei\ndrei\n", {}, u"does not end with a line break"_s}, // line feeds only
            // later openings connect with it
            {line1 + "\r\n", u"nirgendwo.invalid|u|"_s, u"ends after its first line"_s},
            {line1 + "\r\nzwei\r\n", u"nirgendwo.invalid|u|"_s, u"ends after its second line"_s},
            {{}, {}, u"does not end with a line break"_s},
            {QByteArray(100 * 1024, 'x'), {}, u"far larger than a client configuration"_s},
            {scrambled(u"|u|p"_s) + "\r\n\r\n\r\n", u"|u|p"_s, u"name no server"_s},
            {scrambled(u"nur ein Feld"_s) + "\r\n\r\n\r\n", u"nur ein Feld"_s,
             u"name no server"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        // Messages of the case before would otherwise satisfy or spoil the checks below.
        shown.clear();
        // The case "|u|p" carries a third field and is readable by everybody, yet the complaint
        // must be the missing server: a text without a server does not parse into fields at all.
        writeBytes(path(), c.bytes, Everybody);
        qx::Global::ReadClientConfig(dir.path());
        // There is no reset between the cases. The empty entry expected in the fourth case, after
        // two that filled it, shows that each reading starts afresh.
        EXPECT_EQ(qx::Global::ClientConfig.value(0), c.element0);
        // No network start ran: it would have said that there is no connection.
        EXPECT_FALSE(shown.contains({u"There is no connection to the SQL Server."_s}));
        // The file is no longer dropped without a word.
        EXPECT_TRUE(shown.contains({u"The client configuration file cannot be used: "_s, c.why, path()}))
                << shown.lines().join(u" | "_s).toStdString();
    }
}

// Three ended lines are enough, even if the last is empty. The message about the missing
// connection is the proof that the start ran: nothing is expected to answer on port 1, and the
// timeout of one second keeps the test short.
TEST_F(ReadClientConfig, CompleteFileRunsTheNetworkStart)
{
    writeBytes(path(),
               scrambled(u"host=127.0.0.1 port=1 connect_timeout=1|u|"_s) + "\r\nzwei\r\n\r\n",
               Everybody);
    qx::Global::ReadClientConfig(dir.path());
    EXPECT_EQ(qx::Global::ClientConfig.value(1), u"zwei"_s);
    EXPECT_EQ(qx::Global::ClientConfig.value(2), u""_s);
    EXPECT_TRUE(shown.contains(
            {u"Quillbox SQL-Connecting"_s, u"There is no connection to the SQL Server."_s}));
}

// A password in a file that others can read stops everything: unlike with an incomplete file, not
// even the first line is kept, and no connection is tried.
TEST_F(ReadClientConfig, FileWithPasswordThatOthersCanReadIsRefused)
{
    writeBytes(path(),
               scrambled(u"host=127.0.0.1 port=1 connect_timeout=1|quill|Geheim"_s) + "\r\n\r\n\r\n",
               Everybody);
    qx::Global::ReadClientConfig(dir.path());
    EXPECT_EQ(qx::Global::ClientConfig.value(0), u""_s);
    EXPECT_TRUE(shown.contains({u"can be read by every user of this computer"_s, path()}));
    EXPECT_FALSE(shown.contains({u"There is no connection to the SQL Server."_s}));

    // The same file readable by its owner only is used.
    shown.clear();
    // The content stays the same, so the permissions alone decide between refusal and use.
    QFile::setPermissions(path(), OwnerOnly);
    qx::Global::ReadClientConfig(dir.path());
    // The text is kept whole, with its password; the connection attempt may still fail, which this
    // test does not look at.
    EXPECT_EQ(qx::Global::ClientConfig.value(0),
              u"host=127.0.0.1 port=1 connect_timeout=1|quill|Geheim"_s);
    EXPECT_FALSE(shown.contains({u"can be read by every user"_s}));
}

} // namespace
