// The comments of an element: who may write what, on either kind of memo database.
#include "DetailsFixture.h"

#include <features/details/CommentStore.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Checks CommentStore through two sessions, me and other, which the fixture opens on the same
// element. The tests write through the store and then look past it into the table ending in _Com
// with rows() and textOf(), so the returned value and the stored row are checked separately.
// rows() counts the comments of every element, so the expected numbers rely on the table being
// empty when a test begins.
class Comments : public test::DetailsTest
{
protected:
    int rows() { return value(u"SELECT COUNT(*) FROM %1_Com"_s.arg(table())).toInt(); }
    QString textOf(const QString &id)
    {
        return value(u"SELECT CInf FROM %1_Com WHERE ID=?"_s.arg(table()), {id}).toString();
    }
};

TEST_P(Comments, TextIsStoredTrimmedAndBlanksOnlyStoreNothing)
{
    CommentStore mine(*me);
    // An empty id is the sign that nothing was stored; the row count confirms it.
    EXPECT_TRUE(mine.Add(memo, u"   "_s).isEmpty());
    EXPECT_EQ(rows(), 0);
    const QString id = mine.Add(memo, u"  Bitte prüfen, O'Neil  "_s);
    ASSERT_TRUE(MemoSchema::IsGuidText(id));
    EXPECT_EQ(textOf(id), u"Bitte prüfen, O'Neil"_s);

    // An own comment edited down to nothing keeps its row, with an empty text.
    EXPECT_TRUE(mine.Update(id, u"   "_s));
    EXPECT_EQ(rows(), 1);
    // QString() compares equal to an empty string, so this holds whether the text is null or
    // merely empty.
    EXPECT_EQ(textOf(id), QString());
    ASSERT_EQ(mine.List(memo).size(), 1);
    EXPECT_EQ(mine.List(memo).first().text, QString());
}

TEST_P(Comments, AnotherUsersCommentCanBeReadButNeitherChangedNorDeleted)
{
    const QString theirs = CommentStore(*other).Add(memo, u"Zoës Notiz"_s);
    CommentStore mine(*me);
    const QList<CommentStore::Listed> listed = mine.List(memo);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().authorId, other->UserID);
    EXPECT_EQ(listed.first().authorName, other->UserFullName);
    EXPECT_EQ(listed.first().day, QDate::currentDate());

    // The ids are those a forged command would hand in: the statements hold the author.
    EXPECT_FALSE(mine.Update(theirs, u"überschrieben"_s));
    EXPECT_FALSE(mine.Delete(theirs));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(textOf(theirs), u"Zoës Notiz"_s);
    EXPECT_TRUE(CommentStore(*other).Delete(theirs));
    EXPECT_EQ(rows(), 0);
}

TEST_P(Comments, TheListIsOldestFirstAndNamesAUserWithoutRowUnknown)
{
    // The rows go in as 2, 3 and 1 March, so neither insertion order, its reverse nor the
    // alphabetical order of the texts gives the expected list.
    const struct
    {
        QString author;
        QDateTime firstEdit;
        QString text;
    } stored[] = {
            {me->UserID, QDateTime(QDate(2024, 3, 2), QTime(10, 0)), u"zweiter"_s},
            {u"{DDDDDDDD-0000-4000-8000-000000000004}"_s,
             QDateTime(QDate(2024, 3, 3), QTime(9, 0)),
             u"dritter"_s},
            {other->UserID, QDateTime(QDate(2024, 3, 1), QTime(18, 30)), u"erster"_s},
    };
    namespace ado = platform::ado;
    for (const auto &c : stored) {
        // Add takes neither an author nor a time, so the rows are inserted directly to get fixed
        // dates and an author without a user row.
        ado::Command insert(conn(),
                            u"INSERT INTO %1_Com (ID,MemoID,CInf,FirstUsr,LastUsr,FirstEdit) "
                            u"VALUES (?,?,?,?,?,?)"_s.arg(table()));
        // The placeholders are filled by position: five texts in column order here, then FirstEdit
        // as the sixth, bound as a date.
        for (const QVariant &v :
             QVariantList{MemoSchema::NewGuid(), memo, c.text, c.author, c.author})
            insert.Parameters(insert.Append(ado::adVarWChar)).Value = v;
        insert.Parameters(insert.Append(ado::adDate)).Value = c.firstEdit;
        insert.Execute();
    }
    QStringList shown;
    for (const CommentStore::Listed &c : CommentStore(*me).List(memo))
        shown << c.text + u'/' + c.authorName + u'/' + c.day.toString(Qt::ISODate);
    EXPECT_EQ(shown,
              (QStringList{u"erster/Zoë d'Arc/2024-03-01"_s,
                           u"zweiter/Jürgen O'Neil/2024-03-02"_s,
                           u"dritter/<Unknown>/2024-03-03"_s}));
}

TEST_P(Comments, AVanishedCommentReadsAsNone)
{
    CommentStore mine(*me);
    const QString id = mine.Add(memo, u"weg"_s);
    ASSERT_TRUE(mine.Read(id).has_value());
    run(u"DELETE FROM %1_Com"_s.arg(table()));
    EXPECT_FALSE(mine.Read(id).has_value());
    // With the row gone, Update has nothing to change and reports false, just as it does for
    // another user's comment.
    EXPECT_FALSE(mine.Update(id, u"neu"_s));
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(Comments);

} // namespace
