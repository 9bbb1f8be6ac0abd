#include "QueryCompiler.h"

#include "TermList.h"

#include <core/Global.h>
#include <database/MemoSchema.h>
#include <database/SqlDialect.h>
#include <memosession/UserSettingsRow.h>
#include <platform/runtime/Assert.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

SearchContext SearchContextFor(MemoSession &session)
{
    SearchContext context;
    context.MemoTable = session.MemoTable;
    context.IsSQLDB = session.IsSQLDB;
    context.Scope = session.SuchOption;
    context.DateOrder = QueryDate::DateOrderOf(Global::DateFormat);
    context.Reader.userId = session.UserID;
    if (session.IsSQLDB && session.DB)
        context.Reader.groupIds = UserSettingsRow::ReadUserGroups(session);
    return context;
}

namespace QueryCompiler {

namespace {

using platform::ado::adVarChar;
using platform::ado::adVarWChar;

// The conditions of the groups in braces and the tables they need joined.
struct GroupConditions
{
    QStringList keywords;
    SqlFragment conditions;
    bool comments = false;
    bool attachments = false;
    bool archiveText = false;
};

class StatementBuilder
{
public:
    explicit StatementBuilder(const SearchContext &context)
        : m_context(context)
        , m_table(context.MemoTable)
    {}

    GroupConditions groupConditions(const QList<QueryParser::QueryGroup> &groups) const
    {
        GroupConditions g;
        for (const QueryParser::QueryGroup &group : groups) {
            const QString pattern = SqlDialect::LikeContains(group.value);
            switch (group.kind.unicode()) {
            case u'K':
                // One keyword asked twice (in any letter case) is one keyword the element needs.
                if (!std::any_of(g.keywords.cbegin(), g.keywords.cend(), [&](const QString &k) {
                        return k.compare(group.value, Qt::CaseInsensitive) == 0;
                    }))
                    g.keywords.append(group.value);
                break;
            case u'D':
                g.conditions += u" AND "_s + like(m_table + u".KInf"_s, pattern);
                break;
            case u'C':
                g.conditions += u" AND "_s + like(m_table + u"_Com.CInf"_s, pattern);
                g.comments = true;
                break;
            case u'T':
                if (m_context.IsSQLDB)
                    g.conditions += u" AND ("_s + like(m_table + u"_Arch.Datei"_s, pattern)
                                    + u" OR "_s + like(m_table + u"_Arch.AInf"_s, pattern) + u")"_s;
                else
                    g.conditions += u" AND "_s + like(m_table + u"_Links.Pfad"_s, pattern);
                g.attachments = true;
                break;
            case u'O':
                if (m_context.IsSQLDB) {
                    g.conditions += u" AND "_s + like(m_table + u"_ArchRaw.ARaw"_s, pattern);
                    g.archiveText = true;
                } else {
                    // A memo file keeps no archive, so no element has archive text.
                    g.conditions += u" AND 1=0"_s;
                }
                break;
            }
        }
        return g;
    }

    SqlFragment selectList() const
    {
        QString select = u"SELECT %1.ID,%1.Typ,%1.Titel"_s.arg(m_table);
        if (m_context.Grouping == HitGrouping::ByDateCreated)
            select += u","_s
                      + SqlDialect::DateWithoutTime(m_table + u".FirstEdit"_s, m_context.IsSQLDB);
        else if (int(m_context.Grouping) > int(HitGrouping::ByDateCreated))
            select += u","_s
                      + SqlDialect::DateWithoutTime(m_table + u".LastEdit"_s, m_context.IsSQLDB);
        return select;
    }

    QString joins(const GroupConditions &g) const
    {
        QString joins;
        if (g.comments)
            joins += u" LEFT JOIN %1_Com ON %1.ID=%1_Com.MemoID"_s.arg(m_table);
        if (g.attachments)
            joins += (m_context.IsSQLDB ? u" LEFT JOIN %1_Arch ON %1.ID=%1_Arch.MemoID"_s
                                        : u" LEFT JOIN %1_Links ON %1.ID=%1_Links.MemoID"_s)
                             .arg(m_table);
        // Archive texts belong to archive entries, and those to the element; a join of its own,
        // so that file name and text may come from different entries.
        if (g.archiveText)
            joins += u" LEFT JOIN %1_Arch AS ArchOfText ON %1.ID=ArchOfText.MemoID"
                     " LEFT JOIN %1_ArchRaw ON ArchOfText.ID=%1_ArchRaw.ArchID"_s.arg(m_table);
        return joins;
    }

    // The element carries every keyword asked for (a keyword that does not exist: none does).
    SqlFragment keywordCondition(const QStringList &keywords) const
    {
        if (keywords.isEmpty())
            return {};
        SqlFragment names;
        for (const QString &keyword : keywords) {
            if (!names.isEmpty())
                names += u" OR "_s;
            names += SqlFragment::Bound(SqlDialect::LikeIgnoringCase(u"L.Bez"_s, m_context.IsSQLDB),
                                        SqlDialect::LikeLiteral(keyword),
                                        adVarWChar);
        }
        return u" AND %1.ID IN (SELECT K.MemoID FROM %1_Keywords K INNER JOIN %1_KWList L "
               "ON L.ID=K.KeyID WHERE ("_s.arg(m_table)
               + names
               + u") GROUP BY K.MemoID HAVING COUNT(DISTINCT K.KeyID)=%1)"_s.arg(keywords.size());
    }

    SqlFragment readableCondition() const
    {
        if (!m_context.IsSQLDB)
            return {};
        SqlFragment readable(
                u" AND %1.ID IN ("_s.arg(m_table)
                + ElementRights::IDFilter(m_table, ElementRights::Right::Read, m_context.Reader)
                + u")"_s);
        // The reader's values in the order of the filter's marks, as ElementRights::BindHolder
        // binds them to a command.
        readable.bind(m_context.Reader.userId, adVarChar);
        for (const QString &group : m_context.Reader.groupIds)
            readable.bind(group, adVarChar);
        return readable;
    }

    SqlFragment baseCondition() const
    {
        // Nearly every row is not deleted: on a file, walking the index of Del and looking up
        // each row costs more than reading the table, so "+" keeps the index out.
        return u" WHERE %1.ID<>'%2' AND %3%1.Del IS NULL AND %1.MPW IS NULL"_s
                .arg(m_table, MemoSchema::TrashID, m_context.IsSQLDB ? u""_s : u"+"_s);
    }

private:
    SqlFragment like(const QString &column, const QString &pattern) const
    {
        return SqlFragment::Bound(SqlDialect::LikeIgnoringCase(column, m_context.IsSQLDB),
                                  pattern,
                                  adVarWChar);
    }

    const SearchContext &m_context;
    const QString m_table;
};

} // namespace

CompiledQuery CompileQuery(const QString &searchText, const SearchContext &context)
{
    CompiledQuery query;
    const QueryParser::ParsedQuery parsed = QueryParser::Parse(searchText, context.DateOrder);
    query.HitWords = parsed.hitWords;
    query.HistoryText = parsed.historyText;
    query.failure = parsed.failure;
    if (parsed.failure != QueryParser::Failure::None)
        return query;
    // Only groups with unknown codes: nothing to filter on, so nothing is found (not everything).
    if (parsed.terms.isEmpty() && parsed.groups.isEmpty())
        return query;
    // The table name is spliced into the statement: only our own family names pass.
    QX_ASSERT(MemoSchema::IsFamilyBaseName(context.MemoTable), return query);

    const TermList terms(parsed.terms, context.MemoTable, context.IsSQLDB);
    // The condition is attached whenever there are terms, so that a query of only NOT or date
    // terms filters too, instead of listing every element.
    int wordCount = terms.count();
    SqlFragment wordCondition = terms.ContentOrTitle();
    ApplySearchScope(context.Scope,
                     context.LastSelectedNode,
                     terms,
                     context.MemoTable,
                     wordCondition,
                     wordCount);

    const StatementBuilder b(context);
    const GroupConditions groups = b.groupConditions(parsed.groups);
    SqlFragment statement = b.selectList() + u" FROM "_s + context.MemoTable + b.joins(groups)
                            + b.baseCondition() + b.readableCondition()
                            + b.keywordCondition(groups.keywords);
    if (wordCount > 0)
        statement += u" AND "_s + wordCondition;
    statement += groups.conditions;

    query.Statement = statement.text();
    query.Parameters = statement.parameters();
    return query;
}

} // namespace QueryCompiler

} // namespace qx
