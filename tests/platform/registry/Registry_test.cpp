/*
 * Checks the registry store through its free functions: values go in with writeValue() and are
 * read back by key and name, with the outcome told by a Status. Several tests go round the store
 * and change the file named by storeFile(), to see that the next call notices. A damaged file
 * makes reads and writes fail until setStoreAside() moves it away, after which the store starts
 * empty. The failure and disk access hooks stay set between calls, so the fixture clears them when
 * a test ends.
 */
#include <platform/registry/Registry.h>

#include <support/CpuClock.h>
#include <support/HostileFiles.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QFile>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::registry;

namespace {

// gtest builds a new fixture for each test, so each starts with its own TestEnvironment and no
// stored values.
class RegistryTest : public testing::Test
{
protected:
    ~RegistryTest() override
    {
        // The hooks capture local variables of the test by reference, and those are gone by now.
        // Clearing them here also covers a test that an ASSERT left early.
        setFailureHook({});
        setDiskAccessHook({});
    }

    qx::test::TestEnvironment env;
    const QString key = u"SOFTWARE\\Tarnwell\\Quillbox4"_s;
};

} // namespace

TEST_F(RegistryTest, EveryValueTypeRoundTripsThroughTheFile)
{
    // Chosen at the edges: the largest dword, a qword with its top bit set, bytes that include a
    // zero, a type number without a name of its own, and the unnamed value. The byte array is
    // given its length, since it would otherwise end at the zero.
    const NamedValue stored[] = {
            {u"Text"_s, Value::string(u"Grüße aus Köln, O'Neil"_s)},
            {u"Path"_s, Value::expandString(u"%HOME%\\memos"_s)},
            {u"List"_s, Value::multiString({u"eins"_s, u"zwei"_s})},
            {u"Count"_s, Value::dword(0xFFFFFFFF)},
            {u"Big"_s, Value::qword(0xFEDCBA9876543210ull)},
            {u"Bytes"_s, Value::binary(QByteArray("\x00\x1A\xFF", 3))},
            {u"Odd"_s, Value::raw(ValueType(42), QByteArray("xy"))},
            {u""_s, Value::string(u"unnamed"_s)},
    };
    // Everything is written before anything is read, so a write that harms an earlier value shows
    // up.
    for (const NamedValue &v : stored)
        ASSERT_EQ(writeValue(CurrentUser, key, v.name, v.value), Status::Ok);
    for (const NamedValue &v : stored) {
        SCOPED_TRACE(v.name.toStdString());
        const Lookup<Value> read = readValue(CurrentUser, key, v.name);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value, v.value);
    }
    const Lookup<QList<NamedValue>> all = values(CurrentUser, key);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.value.size(), qsizetype(std::size(stored)));
}

TEST_F(RegistryTest, KeyAndValueNamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    ASSERT_EQ(writeValue(CurrentUser, key, u"AutoSave"_s, Value::string(u"1"_s)), Status::Ok);
    // Differs from the first write in case alone, so it must overwrite the value. A second key or
    // value would show in the two listings below.
    ASSERT_EQ(writeValue(CurrentUser,
                         u"software\\TARNWELL\\quillbox4"_s,
                         u"AUTOSAVE"_s,
                         Value::string(u"0"_s)),
              Status::Ok);
    EXPECT_EQ(readValue(CurrentUser, key, u"autosave"_s).value.text, u"0"_s);
    EXPECT_EQ(subkeyNames(CurrentUser, u"Software"_s).value, QStringList{u"Tarnwell"_s});
    EXPECT_EQ(values(CurrentUser, key).value.value(0).name, u"AutoSave"_s);
    // Umlauts fold too.
    ASSERT_EQ(writeValue(CurrentUser, key + u"\\Ärger"_s, u"x"_s, Value::dword(1)), Status::Ok);
    EXPECT_TRUE(keyExists(CurrentUser, key + u"\\äRGER"_s));
}

TEST_F(RegistryTest, MissingKeysAndValuesAreNotFoundAndMalformedPathsAreRefused)
{
    // Asked three ways: before anything is stored, with the key present but not the value, and
    // with the key itself missing.
    EXPECT_EQ(readValue(CurrentUser, key, u"Nothing"_s).status, Status::NotFound);
    ASSERT_EQ(writeValue(CurrentUser, key, u"Some"_s, Value::string({})), Status::Ok);
    EXPECT_EQ(readValue(CurrentUser, key, u"Nothing"_s).status, Status::NotFound);
    EXPECT_EQ(readValue(CurrentUser, key + u"\\Sub"_s, u"Some"_s).status, Status::NotFound);
    // A leading, a doubled and a trailing backslash are refused, not tidied up. Reading reports
    // Refused as well, so a malformed path can be told from a missing key.
    for (const QString &bad : {u"\\SOFTWARE"_s, u"SOFTWARE\\\\Tarnwell"_s, u"SOFTWARE\\"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(readValue(CurrentUser, bad, u"Some"_s).status, Status::Refused);
        EXPECT_EQ(writeValue(CurrentUser, bad, u"Some"_s, Value::dword(1)), Status::Refused);
    }
    EXPECT_EQ(writeValue(PerformanceData, key, u"x"_s, Value::dword(1)), Status::Refused);
    EXPECT_EQ(writeValue(0x12345678, key, u"x"_s, Value::dword(1)), Status::Refused);
}

TEST_F(RegistryTest, RootsAreSeparateStores)
{
    // The empty name addresses the key's unnamed value.
    ASSERT_EQ(writeValue(ClassesRoot, u".qxr"_s, {}, Value::string(u"Quillbox.DB"_s)), Status::Ok);
    EXPECT_EQ(readValue(CurrentUser, u".qxr"_s, {}).status, Status::NotFound);
    EXPECT_TRUE(QFile::exists(storeFile(ClassesRoot)));
    // The read above must not leave an empty file behind for a root that holds nothing.
    EXPECT_FALSE(QFile::exists(storeFile(CurrentUser)));
    EXPECT_TRUE(storeFile(ClassesRoot).startsWith(env.configHome() + u"/quillbox/registry/"_s));
}

TEST_F(RegistryTest, DeletingAKeyNeedsItToHaveNoSubkeys)
{
    // Writing below the key creates the key itself too, so the refusal that follows is due to the
    // subkey and not to a missing key.
    ASSERT_EQ(writeValue(CurrentUser, key + u"\\PrintPrev"_s, u"L"_s, Value::dword(10)), Status::Ok);
    EXPECT_EQ(deleteKey(CurrentUser, key), Status::Refused);
    EXPECT_TRUE(keyExists(CurrentUser, key));
    EXPECT_EQ(deleteKey(CurrentUser, key + u"\\printprev"_s), Status::Ok);
    EXPECT_FALSE(keyExists(CurrentUser, key + u"\\PrintPrev"_s));
    EXPECT_EQ(deleteKey(CurrentUser, key + u"\\PrintPrev"_s), Status::NotFound);
    // An empty path means the root itself, which cannot be deleted.
    EXPECT_EQ(deleteKey(CurrentUser, {}), Status::Refused);
}

TEST_F(RegistryTest, DeletingAValueLeavesTheOthers)
{
    ASSERT_EQ(writeValue(CurrentUser, key, u"A"_s, Value::dword(1)), Status::Ok);
    ASSERT_EQ(writeValue(CurrentUser, key, u"B"_s, Value::dword(2)), Status::Ok);
    // Deleting ignores case like the other calls. The second attempt reports NotFound, not Ok.
    EXPECT_EQ(deleteValue(CurrentUser, key, u"a"_s), Status::Ok);
    EXPECT_EQ(deleteValue(CurrentUser, key, u"a"_s), Status::NotFound);
    EXPECT_EQ(readValue(CurrentUser, key, u"B"_s).value.number, 2u);
}

TEST_F(RegistryTest, EveryCallSeesWhatAnotherWriterPutInTheFile)
{
    ASSERT_EQ(writeValue(CurrentUser, key, u"Shared"_s, Value::string(u"old"_s)), Status::Ok);
    QFile file(storeFile(CurrentUser));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Old and new text have the same length, so the file's size gives no hint of the change. This
    // writer also changes the file in place, where the next test renames a new one over it.
    QByteArray content = file.readAll().replace("\"old\"", "\"new\"");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    EXPECT_EQ(readValue(CurrentUser, key, u"Shared"_s).value.text, u"new"_s);
}

// Every access still sees the file as it is, but only a file that changed is read again.
TEST_F(RegistryTest, AFileIsReadFromDiskOnlyWhenAnotherWriterReplacedIt)
{
    ASSERT_EQ(writeValue(CurrentUser, key, u"A"_s, Value::dword(1)), Status::Ok);
    int reads = 0;
    int writes = 0;
    // Set after the first write, which is therefore not counted. From here on the hook counts disk
    // accesses, not calls to the store.
    setDiskAccessHook([&](Operation op, quint32) { ++(op == Operation::Read ? reads : writes); });
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(readValue(CurrentUser, key, u"A"_s).value.number, 1u);
    EXPECT_EQ(reads, 0) << "what this process wrote itself is known";

    // Another program writes as every writer does: a new file renamed over the old one, of
    // the same size and within the same second.
    QFile file(storeFile(CurrentUser));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Relies on the store's exact spelling of the number in its file. If that changed, nothing
    // would be replaced and the read below would still return 1.
    const QByteArray content = file.readAll().replace("\"data\": 1", "\"data\": 2");
    file.close();
    QSaveFile replacement(storeFile(CurrentUser));
    ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
    replacement.write(content);
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(readValue(CurrentUser, key, u"A"_s).value.number, 2u);
    EXPECT_EQ(readValue(CurrentUser, key, u"A"_s).value.number, 2u);
    // Two calls, one disk read: the first call notices the new file and the second uses what was
    // read.
    EXPECT_EQ(reads, 1);

    // The new value has to be added to the other writer's content. A still being 2 shows that, and
    // the count shows that no further read was needed.
    ASSERT_EQ(writeValue(CurrentUser, key, u"B"_s, Value::dword(3)), Status::Ok);
    EXPECT_EQ(readValue(CurrentUser, key, u"A"_s).value.number, 2u);
    EXPECT_EQ(readValue(CurrentUser, key, u"B"_s).value.number, 3u);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, 1);

    // A vanished file must be noticed too, rather than answered from what was known before.
    ASSERT_TRUE(QFile::remove(storeFile(CurrentUser)));
    EXPECT_EQ(readValue(CurrentUser, key, u"A"_s).status, Status::NotFound);
}

TEST_F(RegistryTest, ADamagedFileFailsAndIsNeverOverwritten)
{
    ASSERT_EQ(writeValue(CurrentUser, key, u"DBPath"_s, Value::string(u"/home/x/"_s)), Status::Ok);
    QFile file(storeFile(CurrentUser));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Cut off in the middle of the object, as an interrupted write would leave it.
    file.write("{ \"format\": \"quillbox-registry 1\", \"key\": {");
    file.close();
    EXPECT_EQ(readValue(CurrentUser, key, u"DBPath"_s).status, Status::Failed);
    // Writing through the damaged file would lose whatever could still be rescued from it, so the
    // write fails and the bytes checked below stay the same.
    EXPECT_EQ(writeValue(CurrentUser, key, u"Other"_s, Value::dword(1)), Status::Failed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{ \"format\": \"quillbox-registry 1\", \"key\": {"));
}

// What a user's damaged file can be: each says what is wrong, and setting it aside keeps it
// whole beside an empty store.
TEST_F(RegistryTest, ADamagedFileSaysWhatIsWrongAndCanBeSetAside)
{
    // The brackets are balanced, so the depth is what should stop the reader, with a position in
    // the message.
    const QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
    const struct
    {
        const char *name;
        QByteArray bytes;
        // "at byte" stands for text that cannot be parsed and names the place. The last case
        // parses well but has another format name, so it gets the other message.
        const char *why;
    } cases[] = {{"truncated", "{ \"format\": \"quillbox-registry 1\", \"key\": {", "at byte"},
                 {"wrong encoding", "{ \"format\": \"quillbox-registry 1\xE9\" }", "at byte"},
                 {"too deep", deep, "at byte"},
                 {"another program's file", "{ \"format\": \"other\" }", "no settings file"}};
    EXPECT_TRUE(storeDamage(CurrentUser).isEmpty()); // no file yet
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Succeeds in later rounds because the round before set its damaged file aside. On a file
        // that is still damaged the write would fail.
        ASSERT_EQ(writeValue(CurrentUser, key, u"DBPath"_s, Value::string(u"/home/x/"_s)), Status::Ok);
        EXPECT_TRUE(storeDamage(CurrentUser).isEmpty());
        const QString file = storeFile(CurrentUser);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        const QString why = storeDamage(CurrentUser);
        EXPECT_TRUE(why.contains(QString::fromLatin1(c.why))) << why.toStdString();
        const QString aside = setStoreAside(CurrentUser);
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_TRUE(aside.startsWith(file + u".damaged-"_s));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
        // Removed so that the next round starts without leftovers.
        kept.remove();
        EXPECT_EQ(readValue(CurrentUser, key, u"DBPath"_s).status, Status::NotFound);
    }
}

TEST_F(RegistryTest, AStoreFileThatIsADeviceOrAFifoIsRefusedAtOnce)
{
    const QString file = storeFile(CurrentUser);
    const struct
    {
        const char *kind;
        bool fifo; // else a link to /dev/zero
    } cases[] = {{"a device", false}, {"a FIFO", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // The write creates the folder the file lives in. The file is then removed to make room
        // for the link or the FIFO.
        ASSERT_EQ(writeValue(CurrentUser, key, u"A"_s, Value::dword(1)), Status::Ok);
        QFile::remove(file);
        if (c.fifo)
            qx::test::makeFifo(file);
        else
            qx::test::makeLink(u"/dev/zero"_s, file);
        // Declared outside the block, since the guard has to be asked before it goes and the
        // checks come after.
        Status status = Status::Ok;
        bool waited = false;
        {
            // /dev/zero has no end, so reading it to the end would not return, and opening a FIFO
            // for reading blocks until a writer comes. The guard and the clock cover just the one
            // read that could run into this.
            const qx::test::HostileReadGuard guard(file);
            const qx::test::CpuClock clock;
            status = readValue(CurrentUser, key, u"A"_s).status;
            EXPECT_LT(clock.elapsed(), 1000);
            waited = guard.waitedOnFifo();
        }
        EXPECT_EQ(status, Status::Failed);
        EXPECT_FALSE(waited) << "the store opened the FIFO and waited on it";
        EXPECT_TRUE(storeDamage(CurrentUser).contains(QString::fromLatin1(c.kind)))
                << storeDamage(CurrentUser).toStdString();
        // Moves the link or the FIFO itself. Removing it afterwards deletes the link, not the
        // device it points to.
        const QString aside = setStoreAside(CurrentUser);
        EXPECT_FALSE(aside.isEmpty());
        QFile::remove(aside);
        EXPECT_EQ(readValue(CurrentUser, key, u"A"_s).status, Status::NotFound);
    }
}

TEST_F(RegistryTest, InjectedFailuresHitOnlyTheChosenOperation)
{
    ASSERT_EQ(writeValue(CurrentUser, key, u"A"_s, Value::dword(1)), Status::Ok);
    int writes = 0;
    setFailureHook([&](Operation op, quint32, const QString &) {
        // The && keeps other operations from being counted. B is write 1, C is write 2 and fails,
        // D is write 3.
        return op == Operation::Write && ++writes == 2; // the second write fails
    });
    EXPECT_EQ(writeValue(CurrentUser, key, u"B"_s, Value::dword(2)), Status::Ok);
    EXPECT_EQ(writeValue(CurrentUser, key, u"C"_s, Value::dword(3)), Status::Failed);
    EXPECT_EQ(writeValue(CurrentUser, key, u"D"_s, Value::dword(4)), Status::Ok);
    // The failed write must leave no trace, although the writes before and after it went through.
    EXPECT_EQ(readValue(CurrentUser, key, u"C"_s).status, Status::NotFound);

    // The store knows its content from its own writes and would need no disk read here, yet the
    // hook still makes the reads fail.
    setFailureHook([](Operation op, quint32, const QString &) { return op == Operation::Read; });
    EXPECT_EQ(readValue(CurrentUser, key, u"A"_s).status, Status::Failed);
    EXPECT_EQ(subkeyNames(CurrentUser, u"SOFTWARE"_s).status, Status::Failed);
    // With the hook gone D can be read again, so an injected failure does not stick to the store.
    setFailureHook({});
    EXPECT_EQ(readValue(CurrentUser, key, u"D"_s).value.number, 4u);
}
