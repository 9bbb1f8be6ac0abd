/*
 * Builds the rows of a hot-key list from two sources: the key table of the memo database and the
 * shortcuts of the program's command tools. Read joins keys to their elements, drops those the
 * Readable refuses, and has a PathBuilder climb the Parent chain for each remaining row.
 * ReadRightOf supplies that Readable, and PathBuilder asks it again for each ancestor. ProgramKeys
 * needs no database and only shares the row format.
 */
#include "HotkeyListRows.h"

#include <core/Global.h>
#include <database/ElementRights.h>
#include <features/details/HotKeys.h>
#include <memosession/MemoSession.h>
#include <memosession/UserSettingsRow.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/VirtualKeys.h>

#include <QKeySequence>
#include <QRegularExpression>
#include <QSet>

#include <memory>

using namespace Qt::StringLiterals;

namespace qx {

namespace {

using namespace platform::ado;

// The memo table's name goes into the statements as text: only a plain name may.
QString checkedTable(const QString &memoTable)
{
    // Lets through up to 64 letters, digits and underscores, not starting with a digit: "Memo_1"
    // passes, "1Memo" raises.
    static const QRegularExpression plainName(u"^[A-Za-z_][A-Za-z0-9_]{0,63}$"_s);
    if (!plainName.match(memoTable).hasMatch())
        throw platform::ComError(5, u"Invalid memo table"_s, u"HotkeyList"_s);
    return memoTable;
}

// The path of an element from its parent upwards; one prepared statement for every step.
class PathBuilder
{
public:
    // Keeps only a reference to readable, so the caller's function must outlive the builder.
    PathBuilder(Connection &db, const QString &table, const HotkeyListRows::Readable &readable)
        : m_lookup(db, u"SELECT Titel, Parent FROM %1 WHERE ID=?"_s.arg(table))
        , m_readable(readable)
    {
        // Declares the one GUID parameter without a value; prependAncestors sets it before each
        // Execute.
        m_lookup.Parameters(m_lookup.Append(adGUID));
    }

    // The ancestors' titles from the root down, each followed by "\", before title.
    QString PathOf(const QString &elementId, const QString &title, const QVariant &parent)
    {
        QString path = title;
        if (parent.isNull())
            return path;
        // The lambda changes path by reference, so the titles put in front before an error remain
        // in the result.
        Global::Trap(u"HotkeyParents"_s,
                     [&] { prependAncestors(elementId, parent.toString(), path); });
        return path;
    }

private:
    void prependAncestors(const QString &elementId, QString id, QString &path)
    {
        // Starting with the element itself catches a chain that leads back to it, not just a loop
        // among its ancestors.
        QSet<QString> visited{elementId};
        for (int depth = 0;; ++depth) {
            // Checked before the query: 256 ancestors are read, and a 257th raises, as does an id
            // met before.
            if (visited.contains(id) || depth >= HotkeyListRows::MaxDepth)
                throw platform::ComError(28, u"Out of stack space"_s, u"HotkeyParents"_s);
            visited.insert(id);
            m_lookup.Parameters(0).Value = id;
            const Recordset rs = m_lookup.Execute();
            // A parent id without a row ends the climb quietly, and the path then starts at the
            // last ancestor found.
            if (rs.IsEOF())
                return;
            // A folder the user may not read lends no title to the paths below it.
            const QString title = !m_readable || m_readable(id) ? rs.Value(0).toString() : u"..."_s;
            // Climbing puts each title in front: "C" becomes "B\C", then "A\B\C". An unreadable
            // folder still passes on its own parent, so the climb goes on above it.
            path.prepend(title + u'\\');
            const QVariant parent = rs.Value(1);
            if (parent.isNull())
                return;
            id = parent.toString();
        }
    }

    Command m_lookup;
    const HotkeyListRows::Readable &m_readable;
};

// A key in the list's own words ("Strg + V") where the key list names it, else as the desktop
// writes it.
QString keyText(const QKeySequence &keys)
{
    // Only a single combination can be split into key and shift state; a sequence of several goes
    // to the desktop's notation below.
    if (keys.count() == 1) {
        const QKeyCombination combination = keys[0];
        const int keyB = platform::VirtualKeys::fromQtKey(combination.key());
        const int keyA = platform::VirtualKeys::shiftState(combination.keyboardModifiers());
        // The key is looked up by its bare name, without modifiers, because the list is searched
        // for the key alone; keyA joins it only in the text returned.
        if (keyB != 0
            && HotKeys::KeyList().contains(HotKeys::KeysToText(HotKeys::KeyNameOnly, keyB)))
            return HotKeys::KeysToText(keyA, keyB);
    }
    return keys.toString(QKeySequence::NativeText);
}

} // namespace

QList<HotkeyListRow> HotkeyListRows::ProgramKeys(const QList<platform::CommandTool *> &tools)
{
    QList<HotkeyListRow> rows;
    for (const platform::CommandTool *tool : tools) {
        if (!tool)
            continue;
        // A tool without shortcuts adds no row, and one with two adds two rows with the same path.
        for (const QKeySequence &keys : tool->Shortcuts()) {
            if (keys.isEmpty())
                continue;
            rows.append({u"   "_s + keyText(keys), u"Quillbox\\"_s + tool->commandName(), 0});
        }
    }
    return rows;
}

QList<HotkeyListRow> HotkeyListRows::Read(MemoSession &session, const Readable &readable)
{
    const QString table = checkedTable(session.MemoTable);
    // The inner join gives one row per key, so an element with several keys appears several times.
    // The statement sets no order, so rows come as the database delivers them.
    Command keys(*session.DB,
                 u"SELECT M.ID, M.Typ, M.Titel, M.Parent, H.KeyA, H.KeyB FROM %1 M INNER JOIN "
                 u"%1_TP H ON M.ID=H.MemoID WHERE H.OwnerID=? OR H.IsGlobal<>0"_s.arg(table));
    keys.Parameters(keys.Append(adGUID)).Value = session.UserID;
    Recordset rs = keys.Execute();
    PathBuilder paths(*session.DB, table, readable);
    QList<HotkeyListRow> rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString id = rs.Value(0).toString();
        // Tested before PathOf, so a refused element costs no parent lookups.
        if (readable && !readable(id))
            continue;
        HotkeyListRow row;
        row.type = rs.Value(1).toInt();
        row.keyText = u"   "_s + HotKeys::KeysToText(rs.Value(4).toInt(), rs.Value(5).toInt());
        row.path = paths.PathOf(id, rs.Value(2).toString(), rs.Value(3));
        rows.append(row);
    }
    return rows;
}

HotkeyListRows::Readable HotkeyListRows::ReadRightOf(MemoSession &session)
{
    // The empty function makes Read and PathBuilder skip their checks altogether.
    if (!session.IsSQLDB)
        return {};
    // The user's groups are read once, here; a later change to them shows only in a newly made
    // reader.
    ElementRights::RightsHolder holder{session.UserID, UserSettingsRow::ReadUserGroups(session)};
    // Shared ownership lets the returned std::function be copied, with all copies using one
    // evaluator that lives as long as the last of them.
    auto rights = std::make_shared<ElementRights::Evaluator>(*session.DB,
                                                             session.MemoTable,
                                                             std::move(holder),
                                                             true);
    return [rights](const QString &id) {
        return rights->Evaluate(id).rRead;
    };
}

} // namespace qx
