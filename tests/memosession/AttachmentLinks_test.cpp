// Attachment links of a memo in a memo file: one row per file, new ids, paths stored exactly
// (relative to the file's folder while that setting is on), and all rows or none.
#include <core/Global.h>
#include <database/MemoSchema.h>
#include <memosession/AttachmentLinks.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Braced GUID text, the form in which an element id is accepted; the last test shows other text
// being refused.
const QString MemoId = u"{A77AC400-0000-4000-8000-00000000D0C5}"_s;

class AttachmentLinksTest : public testing::Test
{
protected:
    // The session borrows the connection of file, which is declared before it and so is destroyed
    // after it. MemoTable names the table of the memos; the links of Memos go to Memos_Links.
    void SetUp() override
    {
        session.DB = &file.conn();
        session.DBPfad = file.path();
        session.MemoTable = u"Memos"_s;
        folder = QFileInfo(file.path()).absolutePath();
    }
    // RelatPath is global and would carry over into the next test.
    void TearDown() override { Global::RelatPath = false; }

    struct Row
    {
        QString id, memoId, path;
    };
    // Ordering by rowid gives the rows in the order they were inserted, so the first row belongs
    // to the first path handed in.
    QList<Row> rows()
    {
        platform::ado::Command read(file.conn(),
                                    u"SELECT ID, MemoID, Pfad FROM Memos_Links ORDER BY rowid"_s);
        QList<Row> result;
        for (platform::ado::Recordset rs = read.Execute(); !rs.IsEOF(); rs.MoveNext())
            result.append({rs.Value(0).toString(), rs.Value(1).toString(), rs.Value(2).toString()});
        return result;
    }

    test::TempMemoFile file;
    MemoSession session;
    QString folder;
};

} // namespace

// With the setting on, a path is stored as seen from the folder of the memo file, so a file beside
// that folder begins with two dots. Quotes and SQL text in a name have to arrive in the column
// unchanged, as data.
TEST_F(AttachmentLinksTest, EachPathBecomesARowOfItsOwnAndIsStoredExactly)
{
    const struct
    {
        const char *name;
        bool relative;
        QString path;
        QString stored;
    } cases[] = {
            {"AbsoluteWhileTheSettingIsOff", false, u"/srv/Ablage/O'Neil's \"Plan\".pdf"_s,
             u"/srv/Ablage/O'Neil's \"Plan\".pdf"_s},
            {"InsideTheFilesFolder", true, u"%1/Anhänge/Müller's Liste.txt"_s,
             u"Anhänge/Müller's Liste.txt"_s},
            {"BesideTheFilesFolder", true, u"%2/Zoë'); DROP TABLE Memos_Links;--.odt"_s,
             u"../Zoë'); DROP TABLE Memos_Links;--.odt"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one memo file, so rows from the case before would spoil the count of
        // two.
        file.conn().Execute(u"DELETE FROM Memos_Links"_s);
        Global::RelatPath = c.relative;
        QString path = c.path;
        // %1 stands for the folder of the memo file and %2 for its parent.
        path.replace(u"%1"_s, folder).replace(u"%2"_s, QFileInfo(folder).path());
        const QString second = folder + u"/zweite Datei.txt"_s;
        AttachmentLinks::AddFileLinks(session, MemoId, {path, second});
        const QList<Row> stored = rows();
        ASSERT_EQ(stored.size(), 2);
        EXPECT_EQ(stored[0].path, c.stored);
        EXPECT_EQ(stored[1].path, c.relative ? u"zweite Datei.txt"_s : second);
        for (const Row &r : stored) {
            EXPECT_TRUE(MemoSchema::IsGuidText(r.id)) << r.id.toStdString();
            EXPECT_EQ(r.memoId, MemoId);
        }
        EXPECT_NE(stored[0].id, stored[1].id);
    }
}

// Rows written before names with "|" were kept whole read as they always did; a new row of
// such a name, or with such a comment, reads back as it was written.
TEST(AttachmentLinkValue, ReadsOldRowsAndKeepsBarsOfNewOnesApart)
{
    // A single bar splits the path from the comment. With two bars, as in Plan.pdf|a|b, the path
    // ends at the first bar and no comment is reported. A leading brace does not by itself mark
    // another form: {Plan}.pdf|x still splits at its bar.
    const struct
    {
        const char *name;
        QString stored;
        QString path;
        QString comment;
        bool hasComment;
    } old[] = {
            {"a path alone", u"/srv/Plan.pdf"_s, u"/srv/Plan.pdf"_s, {}, false},
            {"path and comment", u"Plan.pdf|Endfassung"_s, u"Plan.pdf"_s, u"Endfassung"_s, true},
            {"a comment that held a bar", u"Plan.pdf|a|b"_s, u"Plan.pdf"_s, {}, false},
            {"braces that are no object", u"{Plan}.pdf|x"_s, u"{Plan}.pdf"_s, u"x"_s, true},
    };
    for (const auto &c : old) {
        SCOPED_TRACE(c.name);
        const AttachmentLinks::StoredLink link = AttachmentLinks::ReadStoredValue(c.stored);
        EXPECT_EQ(link.path, c.path);
        EXPECT_EQ(link.comment, c.comment);
        EXPECT_EQ(link.hasComment, c.hasComment);
    }
    // These go through StoredValue and back through ReadStoredValue, so the test fixes the result
    // and not the form of the text between. An empty comment has to read back as no comment at
    // all.
    const struct
    {
        const char *name;
        QString path;
        QString comment;
    } written[] = {
            {"plain", u"/srv/Plan.pdf"_s, {}},
            {"plain with comment", u"Plan.pdf"_s, u"Endfassung"_s},
            {"bar in the name", u"/home/zoë/a|b.txt"_s, {}},
            {"bar in name and comment", u"a|b.txt"_s, u"x|y"_s},
            {"bar in the comment only", u"Plan.pdf"_s, u"Fassung | alt"_s},
            {"name beginning with a brace", u"{Plan}.pdf"_s, u"x"_s},
            {"quotes and backslashes", u"a|\"b\\c\".txt"_s, u"\"q\""_s},
    };
    for (const auto &c : written) {
        SCOPED_TRACE(c.name);
        const QString value = AttachmentLinks::StoredValue(c.path, c.comment);
        const AttachmentLinks::StoredLink link = AttachmentLinks::ReadStoredValue(value);
        EXPECT_EQ(link.path, c.path) << value.toStdString();
        EXPECT_EQ(link.comment, c.comment) << value.toStdString();
        EXPECT_EQ(link.hasComment, !c.comment.isEmpty());
    }
    EXPECT_EQ(AttachmentLinks::StoredValue(u"Plan.pdf"_s, u"x"_s), u"Plan.pdf|x"_s)
            << "names without a bar keep the form every older row has";
}

// The refused file is the second of three, so the first row has already been inserted when the
// failure comes and has to be rolled back. Level 0 shows that no transaction stays open on the
// connection, where later writes would fall into it.
TEST_F(AttachmentLinksTest, AFailingRowLeavesNoRowOfTheDropBehind)
{
    // The database refuses the second file, as a full disk or a broken file would.
    file.conn().Execute(u"CREATE TRIGGER refuse BEFORE INSERT ON Memos_Links "
                        u"WHEN NEW.Pfad LIKE '%kaputt%' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    EXPECT_ANY_THROW(AttachmentLinks::AddFileLinks(
            session, MemoId, {u"/tmp/eins.txt"_s, u"/tmp/kaputt.txt"_s, u"/tmp/drei.txt"_s}));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(file.conn().transactionLevel(), 0);
}

// SQL cannot bind a table name as a parameter, so MemoTable has to be checked before it becomes
// part of a statement. Benutzer is a well-formed name and is refused all the same, as are an id
// that is no GUID and an empty one.
TEST_F(AttachmentLinksTest, AForeignTableOrElementIdIsRefusedBeforeAnythingIsWritten)
{
    const struct
    {
        const char *name;
        QString table;
        QString memoId;
    } cases[] = {
            {"TableWithStatement", u"Memos_Links (ID) VALUES ('x');--"_s, MemoId},
            {"OtherTable", u"Benutzer"_s, MemoId},
            {"IdWithQuote", u"Memos"_s, u"x' OR '1'='1"_s},
            {"NoElement", u"Memos"_s, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        session.MemoTable = c.table;
        EXPECT_ANY_THROW(AttachmentLinks::AddFileLinks(session, c.memoId, {u"/tmp/a.txt"_s}));
        EXPECT_TRUE(rows().isEmpty());
    }
}
