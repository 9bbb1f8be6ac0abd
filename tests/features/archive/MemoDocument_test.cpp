#include <features/archive/MemoDocument.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/zip/ZipContainer.h>

#include <support/CpuClock.h>
#include <support/HostileFiles.h>
#include <support/ResidentMemory.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using MemoDocument::ReadOutcome;

namespace {

class MemoDocumentFile : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A zip of the given members, written as they are: for documents this program never writes.
    QString craft(const QString &name, const QList<std::pair<QString, QByteArray>> &members) const
    {
        QTemporaryDir parts;
        QStringList files;
        for (const auto &[member, bytes] : members) {
            QFile file(parts.filePath(member));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            files << file.fileName();
        }
        QString error;
        EXPECT_TRUE(platform::zip::ZipFiles(path(name), files, {}, &error)) << error.toStdString();
        return path(name);
    }

    static QByteArray header(const QVariant &version, const QString &id, int type)
    {
        platform::PropertyBag bag;
        bag.WriteProperty(u"v"_s, version);
        bag.WriteProperty(u"ID"_s, id);
        bag.WriteProperty(u"Typ"_s, QVariant::fromValue(qint16(type)));
        return bag.Contents();
    }

    static MemoDocument::ReadResult read(const QString &file)
    {
        return MemoDocument::Read(file, [] { return std::optional<QString>(); });
    }

    QTemporaryDir dir;
};

const QString SomeGuid = u"{0A1B2C3D-0000-1111-2222-333344445555}"_s;

// Makes the zip at path record size as the member's inflated size, in its local header and in
// the central directory, whatever its data inflates to: a document whose header lies.
void recordSize(const QString &path, const QByteArray &member, quint32 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray zip = file.readAll();
    int patched = 0;
    for (qsizetype at = 0; at + 46 <= zip.size(); ++at) {
        const bool central = zip.mid(at, 4) == QByteArray("PK\x01\x02", 4);
        const bool local = zip.mid(at, 4) == QByteArray("PK\x03\x04", 4);
        if (!central && !local)
            continue;
        const qsizetype nameLength = qFromLittleEndian<quint16>(zip.constData() + at
                                                                + (central ? 28 : 26));
        if (zip.mid(at + (central ? 46 : 30), nameLength) != member)
            continue;
        qToLittleEndian<quint32>(size, zip.data() + at + (central ? 24 : 22));
        ++patched;
    }
    ASSERT_EQ(patched, 2);
    file.seek(0);
    file.write(zip);
}

} // namespace

TEST_F(MemoDocumentFile, WhatIsWrittenReadsBackWithItsHeaderAndContent)
{
    const struct
    {
        const char *name;
        int type;
        QByteArray content;
    } cases[] = {
            {"text memo", MemoDocument::TextMemo, "text in the own format"},
            {"calculation memo", MemoDocument::CalcMemo, QByteArray("\x00\x01grid", 6)},
            {"code memo", MemoDocument::CodeMemo, "cpp\xC2\xBFh\xC2\xACint main();"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoDocument::DocumentHeader written{SomeGuid, c.type, u"Zoë Ångström"_s, {2026, 12, 5}};
        const QString file = path(u"Brief für Zoë.qxo"_s);
        QString error;
        ASSERT_TRUE(MemoDocument::Write(file, written, c.content, &error)) << error.toStdString();
        EXPECT_EQ(platform::zip::MemberNames(file),
                  (QStringList{MemoDocument::HeaderMember, MemoDocument::ContentMember}));
        const MemoDocument::ReadResult back = read(file);
        ASSERT_EQ(back.Outcome, ReadOutcome::Read);
        EXPECT_EQ(back.Header.Id, SomeGuid);
        EXPECT_EQ(back.Header.Type, c.type);
        EXPECT_EQ(back.Header.CreatorName, u"Zoë Ångström"_s);
        EXPECT_EQ(back.Header.Created, QDate(2026, 12, 5));
        EXPECT_EQ(back.Content, c.content);
    }
}

TEST_F(MemoDocumentFile, TheCommentNamesFormatTypeDateAndWriter)
{
    const QString file = path(u"sheet.qxo"_s);
    ASSERT_TRUE(MemoDocument::Write(file,
                                    {SomeGuid, MemoDocument::CalcMemo, u"Ann"_s, {2026, 12, 5}},
                                    "x",
                                    nullptr));
    EXPECT_EQ(platform::zip::ArchiveComment(file),
              QByteArray("100150261205"
                         "00000Ann"));
    EXPECT_TRUE(platform::zip::ArchiveComment(file).startsWith("100150"));
}

TEST_F(MemoDocumentFile, AFailedWriteLeavesTheExistingFileAsItWas)
{
    writeFile(u"kept.qxo"_s, "the old document");
    const QString target = dir.filePath(u"no such folder/kept.qxo"_s);
    QString error;
    EXPECT_FALSE(MemoDocument::Write(target, {SomeGuid, 10, {}, {}}, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    QFile old(path(u"kept.qxo"_s));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old document"));
}

TEST_F(MemoDocumentFile, DocumentsThatCannotBeImportedAreRefusedWithTheirReason)
{
    writeFile(u"plain.qxo"_s, "no zip at all");
    const struct
    {
        const char *name;
        QString file;
        ReadOutcome outcome;
    } cases[] = {
            {"not a zip", path(u"plain.qxo"_s), ReadOutcome::NotADocument},
            {"missing file", path(u"gone.qxo"_s), ReadOutcome::NotADocument},
            {"zip without the header",
             craft(u"other.zip"_s, {{u"readme.txt"_s, "hello"}}),
             ReadOutcome::NotADocument},
            {"newer header version",
             craft(u"v101.qxo"_s,
                   {{u"m.~i"_s, header(QVariant::fromValue(qint16(101)), SomeGuid, 10)},
                    {u"m.~d"_s, "x"}}),
             ReadOutcome::NewerVersion},
            {"older header version",
             craft(u"v99.qxo"_s,
                   {{u"m.~i"_s, header(QVariant::fromValue(qint16(99)), SomeGuid, 10)},
                    {u"m.~d"_s, "x"}}),
             ReadOutcome::HeaderUnreadable},
            {"header that is no property bag",
             craft(u"garbage.qxo"_s, {{u"m.~i"_s, "QXPB garbage"}, {u"m.~d"_s, "x"}}),
             ReadOutcome::HeaderUnreadable},
            {"PDF memo",
             craft(u"pdf.qxo"_s,
                   {{u"m.~i"_s, header(QVariant::fromValue(qint16(100)), SomeGuid, 18)},
                    {u"m.~d"_s, "%PDF"}}),
             ReadOutcome::UnsupportedType},
            {"unknown type",
             craft(u"type99.qxo"_s,
                   {{u"m.~i"_s, header(QVariant::fromValue(qint16(100)), SomeGuid, 99)},
                    {u"m.~d"_s, "x"}}),
             ReadOutcome::UnsupportedType},
            {"a third member beside the two",
             craft(u"extra.qxo"_s,
                   {{u"m.~i"_s, header(QVariant::fromValue(qint16(100)), SomeGuid, 10)},
                    {u"m.~d"_s, "x"},
                    {u"m.~x"_s, "smuggled"}}),
             ReadOutcome::Damaged},
            {"content missing",
             craft(u"nocontent.qxo"_s,
                   {{u"m.~i"_s, header(QVariant::fromValue(qint16(100)), SomeGuid, 10)},
                    {u"other"_s, "x"}}),
             ReadOutcome::Damaged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.file).Outcome, c.outcome);
    }
}

// A content the editor never writes costs no memory: one that packs far tighter than any text
// memo is judged by the sizes the zip records, before it is inflated, and one that inflates
// beyond its recorded size is cut off there. Large contents that pack as memos of their kind do
// read back whole.
TEST_F(MemoDocumentFile, AContentBeyondTheDocumentLimitsIsRefusedBeforeItIsInflated)
{
    const MemoDocument::DocumentHeader header{SomeGuid, MemoDocument::TextMemo, u"Zoë"_s, {}};
    const QString tight = path(u"tight.qxo"_s);
    ASSERT_TRUE(MemoDocument::Write(tight, header, QByteArray(40 << 20, '\0'), nullptr));
    const QString lying = path(u"lying.qxo"_s);
    ASSERT_TRUE(MemoDocument::Write(lying, header, QByteArray(8 << 20, 'x'), nullptr));
    recordSize(lying, MemoDocument::ContentMember.toUtf8(), 1000);
    QByteArray noise(20 << 20, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()),
                                  noise.size() / qsizetype(sizeof(quint32)));
    const QString large = path(u"large.qxo"_s);
    ASSERT_TRUE(MemoDocument::Write(large, header, noise, nullptr));
    // Cells are stored as they are: a large sheet of like cells packs as tight as deflate goes.
    const QByteArray cells = QByteArray("\x01\x00cell").repeated(4 << 20);
    const QString sheet = path(u"sheet.qxo"_s);
    ASSERT_TRUE(MemoDocument::Write(sheet,
                                    {SomeGuid, MemoDocument::CalcMemo, u"Zoë"_s, {}},
                                    cells,
                                    nullptr));
    const struct
    {
        const char *name;
        QString file;
        ReadOutcome outcome;
        const QByteArray *content;
    } cases[] = {{"packs far tighter than any memo", tight, ReadOutcome::Damaged, nullptr},
                 {"inflates beyond its recorded size", lying, ReadOutcome::Damaged, nullptr},
                 {"large and packed as memos are", large, ReadOutcome::Read, &noise},
                 {"a large sheet of like cells", sheet, ReadOutcome::Read, &cells}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = test::residentBytes();
        const test::MemoryCeiling ceiling;
        const test::CpuClock clock;
        const MemoDocument::ReadResult back = read(c.file);
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(back.Outcome, c.outcome);
        if (c.content)
            EXPECT_TRUE(back.Content == *c.content);
        else
            EXPECT_LT(test::residentBytes() - before, qint64(4) << 20);
    }
}

TEST_F(MemoDocumentFile, AFifoOrALinkToADeviceIsNamedAndNeverOpened)
{
    const QString fifo = path(u"Rohr.qxo"_s);
    const QString zero = path(u"Null.qxo"_s);
    test::makeFifo(fifo);
    test::makeLink(u"/dev/zero"_s, zero);
    const struct
    {
        QString file;
        const char *kind;
    } cases[] = {{fifo, "a FIFO"}, {zero, "a device"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const test::HostileReadGuard guard(c.file);
        const test::CpuClock clock;
        const MemoDocument::ReadResult back = read(c.file);
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_FALSE(guard.waitedOnFifo());
        EXPECT_EQ(back.Outcome, ReadOutcome::NoRegularFile);
        EXPECT_TRUE(back.Reason.contains(QString::fromLatin1(c.kind))) << back.Reason.toStdString();
        EXPECT_TRUE(back.Reason.contains(c.file)) << back.Reason.toStdString();
    }
}

TEST_F(MemoDocumentFile, TheIdIsTakenOnlyAsABracedGuid)
{
    const struct
    {
        const char *name;
        QString id;
        bool taken;
    } cases[] = {
            {"braced GUID", SomeGuid, true},
            {"lower-case GUID", u"{0a1b2c3d-0000-1111-2222-333344445555}"_s, true},
            {"without braces", u"0A1B2C3D-0000-1111-2222-333344445555"_s, false},
            {"SQL text", u"x' OR '1'='1"_s, false},
            {"GUID followed by SQL", SomeGuid + u"';DROP TABLE Memo;--"_s, false},
            {"empty", QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MemoDocument::IsBracedGuid(c.id), c.taken);
    }
}

TEST_F(MemoDocumentFile, TheTitleLosesOnlyTheLowerCaseExtension)
{
    EXPECT_EQ(MemoDocument::TitleOf(u"/home/zoë/Brief an O'Neil.qxo"_s), u"Brief an O'Neil"_s);
    EXPECT_EQ(MemoDocument::TitleOf(u"/tmp/Notes.QXO"_s), u"Notes.QXO"_s);
}
