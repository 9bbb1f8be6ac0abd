/*
 * Checks the two text and list conversions behind a memo's attachments, with plain values and no
 * database. A stored link is split into name, comment and location, resolved against a base
 * folder, and put together again after a comment change. History rows, given newest first, are
 * folded into one record for each document, which tells who worked on it last and whether it is
 * checked out now.
 */
#include <features/archive/AttachmentRecords.h>

#include <gtest/gtest.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::AttachmentRecords;

namespace {

// Relative links are resolved from here. The folder has two levels, so one step up gives /data/
// and four steps lead above the root.
const QString Base = u"/data/Work/"_s;

TEST(AttachmentRecords, AStoredLinkValueShowsItsNameCommentAndLocation)
{
    // A dash in the comment column is what a link without a comment shows. In the second case ".."
    // drops Work from the base and the backslashes turn into slashes, which gives
    // /data/Shared/Plan.xls. With a second bar in the value, the whole text after the name is
    // given up, not just the part behind that bar.
    const struct
    {
        const char *what;
        QString stored;
        QString fileName;
        QString comment;
        QString location;
        QString resolved;
    } cases[] = {
            {"an absolute path with a comment",
             u"/docs/Offer.pdf|Final version"_s,
             u"Offer.pdf"_s,
             u"Final version"_s,
             u"/docs/"_s,
             u"/docs/Offer.pdf"_s},
            {"a relative path of another system climbing one folder",
             u"..\\Shared\\Plan.xls"_s,
             u"Plan.xls"_s,
             u"-"_s,
             u"..\\Shared\\"_s,
             u"/data/Shared/Plan.xls"_s},
            {"a bare file name lies in the database folder",
             u"notes.txt"_s,
             u"notes.txt"_s,
             u"-"_s,
             u".\\"_s,
             u"/data/Work/notes.txt"_s},
            {"a comment holding a bar is no comment",
             u"/docs/a.txt|Q3|final"_s,
             u"a.txt"_s,
             u"-"_s,
             u"/docs/"_s,
             u"/docs/a.txt"_s},
            {"a comment with a dash is kept",
             u"/docs/a.txt|Q3 - final"_s,
             u"a.txt"_s,
             u"Q3 - final"_s,
             u"/docs/"_s,
             u"/docs/a.txt"_s},
            {"climbing above the root cannot be resolved",
             u"../../../../x/Plan.xls"_s,
             u"Plan.xls"_s,
             u"-"_s,
             u"../../../../x/"_s,
             QString()},
            {"a drive path stands as it is",
             u"C:\\Docs\\Offer.pdf"_s,
             u"Offer.pdf"_s,
             u"-"_s,
             u"C:\\Docs\\"_s,
             u"C:\\Docs\\Offer.pdf"_s},
    };
    for (const auto &c : cases) {
        // Names the case in a failure message, as all cases share the same checks.
        SCOPED_TRACE(c.what);
        const Link link = ReadLink(c.stored, Base);
        EXPECT_EQ(link.fileName, c.fileName);
        EXPECT_EQ(link.comment, c.comment);
        EXPECT_EQ(link.location, c.location);
        EXPECT_EQ(link.resolved, c.resolved);
    }
}

TEST(AttachmentRecords, ACommentChangeStoresLocationNameAndComment)
{
    EXPECT_EQ(StoredValue(u"/docs/"_s, u"a.txt"_s, u"new"_s), u"/docs/a.txt|new"_s);
    EXPECT_EQ(StoredValue(u"/docs/"_s, u"a.txt"_s, QString()), u"/docs/a.txt"_s)
            << "a cleared comment leaves no bar";
    // A bare name comes back with its folder mark, and still lies in the database folder.
    const QString bare = StoredValue(u".\\"_s, u"notes.txt"_s, u"c"_s);
    EXPECT_EQ(bare, u".\\notes.txt|c"_s);
    // The folder mark stays in the resolved path as "./", so this differs in text from the
    // /data/Work/notes.txt of a bare name but means the same file.
    EXPECT_EQ(ReadLink(bare, Base).resolved, u"/data/Work/./notes.txt"_s);
    // The dash is only for display, so the editor starts empty and does not save it as a real
    // comment. A dash inside a longer comment stays.
    EXPECT_EQ(EditableComment(u"-"_s), QString());
    EXPECT_EQ(EditableComment(u"Q3 - final"_s), u"Q3 - final"_s);
}

// State 1 is a check-in and 0 a check-out. The user id is built from the name, so "Ann" gives
// "{U-Ann}" and an empty name, standing for a deleted user, still gives "{U-}".
HistoryRow row(const QString &id, int chkState, int day, const QString &user)
{
    HistoryRow r;
    r.id = id;
    r.file = u"Report.docx"_s;
    r.chkState = chkState;
    r.date = QDateTime(QDate(2026, 3, day), QTime(10, 0));
    r.userName = user;
    r.userId = u"{U-"_s + user + u"}"_s;
    return r;
}

TEST(AttachmentRecords, TheHistoryOfADocumentFoldsIntoOneRecord)
{
    const QString a = u"{AAAA}"_s;
    const QString b = u"{BBBB}"_s;
    // In the first case the newest row is Ann's check-in on day 9, but the date and name come from
    // Bob's check-out on day 5 before it, while the user id stays Ann's. If the newest row is
    // itself a check-out, its own day counts and the caption is a fixed text. A check-in with no
    // check-out before it supplies its own day and name.
    const struct
    {
        const char *what;
        QList<HistoryRow> rows;
        int entries;
        int day;         // of "Date Modified"
        QString caption; // of "Modified by"
        QString userId;  // the newest row's
        QString outUser; // "Check Out of", empty while checked in
    } cases[] = {
            {"checked in, out and in: the check-out names the work",
             {row(a, 1, 9, u"Ann"_s), row(a, 0, 5, u"Bob"_s), row(a, 1, 1, u"Cy"_s)},
             1,
             5,
             u"Bob"_s,
             u"{U-Ann}"_s,
             QString()},
            {"a single check-in", {row(a, 1, 3, u"Ann"_s)}, 1, 3, u"Ann"_s, u"{U-Ann}"_s, QString()},
            {"checked out now",
             {row(a, 0, 7, u"Bob"_s), row(a, 1, 2, u"Ann"_s)},
             1,
             7,
             u"In preparation..."_s,
             u"{U-Bob}"_s,
             u"Bob"_s},
            {"the id again in another case is the same document",
             {row(a, 1, 9, u"Ann"_s), row(u"{aaaa}"_s, 0, 4, u"Bob"_s)},
             1,
             4,
             u"Bob"_s,
             u"{U-Ann}"_s,
             QString()},
            {"a deleted user", {row(a, 1, 3, QString())}, 1, 3, u"<deleted>"_s, u"{U-}"_s, QString()},
            {"no history: not listed", {}, 0, 0, QString(), QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<ArchiveEntry> entries = FoldHistory(c.rows);
        ASSERT_EQ(entries.size(), c.entries);
        // An empty history has no first record to look at, and first() must not be called on an
        // empty list.
        if (entries.isEmpty())
            continue;
        const ArchiveEntry &e = entries.first();
        EXPECT_EQ(e.date.date().day(), c.day);
        EXPECT_EQ(e.userCaption, c.caption);
        EXPECT_EQ(e.userId, c.userId);
        EXPECT_EQ(e.checkOutUser, c.outUser);
        // The flag and the name have to agree: a document is checked out exactly when a check-out
        // user is given.
        EXPECT_EQ(e.checkedOut(), !c.outUser.isEmpty());
    }
    // Two documents: the second starts its own record after the first's rows.
    const QList<ArchiveEntry> two = FoldHistory(
            {row(a, 1, 9, u"Ann"_s), row(a, 0, 5, u"Bob"_s), row(b, 1, 2, u"Cy"_s)});
    ASSERT_EQ(two.size(), 2);
    // The second document has a single check-in, so Cy and day 2 are its own values and nothing
    // carries over from Bob's check-out of the first.
    EXPECT_EQ(two.at(1).userCaption, u"Cy"_s);
    EXPECT_EQ(two.at(1).date.date().day(), 2);
}

} // namespace
