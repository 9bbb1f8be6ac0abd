/*
 * Runs a table of SQL statements through numberPlaceholders, which turns ? marks into PostgreSQL's
 * numbered $1, $2 parameters, and compares both the rewritten text and the number of marks
 * replaced.
 */
#include <platform/ado/PgPlaceholders.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::ado::numberPlaceholders;

TEST(PgPlaceholders, NumbersMarksOutsideLiteralsNamesAndComments)
{
    // A mark inside a string, quoted name, comment or dollar-quoted body stays and uses up no
    // number: in "SELECT ? -- why?\n, ?" the last mark becomes $2, not $3. An unterminated string
    // runs to the end, giving a count of 0.
    const struct
    {
        QString in, out;
        int count;
    } cases[] = {
            {u"SELECT ?"_s, u"SELECT $1"_s, 1},
            {u"UPDATE t SET a=?, b=? WHERE c=?"_s, u"UPDATE t SET a=$1, b=$2 WHERE c=$3"_s, 3},
            {u"SELECT '?', ? FROM t"_s, u"SELECT '?', $1 FROM t"_s, 1},
            {u"SELECT 'it''s ?', ?"_s, u"SELECT 'it''s ?', $1"_s, 1},
            {u"SELECT E'a\\'?', ?"_s, u"SELECT E'a\\'?', $1"_s, 1},
            {u"SELECT \"we?ird\" FROM t WHERE x=?"_s, u"SELECT \"we?ird\" FROM t WHERE x=$1"_s, 1},
            {u"SELECT ? -- why?\n, ?"_s, u"SELECT $1 -- why?\n, $2"_s, 2},
            {u"SELECT /* a ? /* nested ? */ ? */ ?"_s, u"SELECT /* a ? /* nested ? */ ? */ $1"_s, 1},
            {u"SELECT $$ ? $$, $tag$ ?$ $tag$, ?"_s, u"SELECT $$ ? $$, $tag$ ?$ $tag$, $1"_s, 1},
            {u"SELECT 'unterminated ?"_s, u"SELECT 'unterminated ?"_s, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        const auto numbered = numberPlaceholders(c.in);
        EXPECT_EQ(numbered.text, c.out);
        EXPECT_EQ(numbered.parameterCount, c.count);
    }
}
