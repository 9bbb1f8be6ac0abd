// A memo tree on a fresh memo database of either kind, with a session as the memo window sets
// it up, a main window for message boxes and the main window's tools the tree uses.
#pragma once

#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>

#include <core/FakeMainWindow.h>
#include <database/MemoDatabases.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/treeview/TreeView.h>

#include <support/MsgBoxAnswers.h>

#include <QStringList>

#include <memory>

namespace qx::test {

inline const QString UserA = QStringLiteral("{AAAAAAAA-0000-4000-8000-000000000001}");
inline const QString UserB = QStringLiteral("{BBBBBBBB-0000-4000-8000-000000000002}");

// Holds one row as addElement writes it. addFolder and addMemo fill it by position with {parent,
// pos, typ, title}, so those four fields must keep their order; the variants after them then stay
// empty.
struct ElementRow
{
    QString parent;
    int pos = 0;
    int typ = 10;
    QString title;
    QVariant clr{};
    QVariant tag{};
    QVariant mpw{};
    QVariant del{};
};

class MemoTreeFixture : public EitherMemoDatabase
{
protected:
    // The base comes first, since conn(), table() and isSQL() supply the session's values. The
    // session is filled before PrepareMemoCommands gets it, and the hooks are set before a test
    // calls Init.
    void SetUp() override
    {
        EitherMemoDatabase::SetUp();
        // A skip in the base ends just its own SetUp, so this one has to return by itself.
        if (IsSkipped())
            return;
        session.DB = &conn();
        session.MemoTable = table();
        session.IsSQLDB = isSQL();
        session.UserID = UserA;
        session.aktDBID = QString::number(aktDBID);
        session.rEdit = true;
        session.rEditTestObOK = true;
        PrepareMemoCommands(session, {});

        bars.addTool(QStringLiteral("hisBack"), platform::ToolKind::SplitButton);
        bars.addTool(QStringLiteral("hisForw"), platform::ToolKind::SplitButton);
        for (const char16_t *key : {u"PosTop", u"PosUp", u"PosDown", u"PosBottom"})
            bars.addTool(QString::fromUtf16(key), platform::ToolKind::Button);
        bars.addTool(QStringLiteral("StatMsg"), platform::ToolKind::StatusPane);

        tree = std::make_unique<platform::TreeView>(&mainWindow);
        tree->resize(300, 500);
        memo = std::make_unique<MemoTree>(session, *tree);
        MemoTreeHooks &h = memo->hooks();
        // Stands in for the memo window's opening of a node: the node becomes the session's
        // current one, and its key is logged for checks such as opened.last().
        h.MyNodeClick = [this](const platform::TreeNode &node, bool) {
            session.aktNode = MemoTreeNodes::toMemoNode(node);
            opened << node.key();
        };
        h.MainCommandBars = [this] {
            return &bars;
        };
        h.ShowTreeTab = [this] {
            ++treeTabShown;
        };
    }

    // memo was built on *tree and is released first. After a skipped SetUp both pointers are null,
    // and reset does nothing.
    void TearDown() override
    {
        memo.reset();
        tree.reset();
    }

    // Writes straight to the table without telling the tree, so tests add their rows before Init
    // or expand the folder afterwards to get the nodes.
    QString addElement(const ElementRow &row, QString id = {})
    {
        if (id.isEmpty())
            id = MemoSchema::NewGuid();
        platform::ado::Command
                insert(conn(),
                       QStringLiteral("INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,Clr,Tag,MPW,Del) "
                                      "VALUES (?,?,?,?,?,?,?,?,?)")
                               .arg(table()));
        // The order must match the column list and the types below. An empty parent goes in as a
        // null variant, not as empty text.
        const QVariantList values = {id,
                                     row.parent.isEmpty() ? QVariant() : QVariant(row.parent),
                                     row.pos,
                                     row.typ,
                                     row.title,
                                     row.clr,
                                     row.tag,
                                     row.mpw,
                                     row.del};
        // One type for each value, by index; Pos as adSmallInt limits positions to -32768 to
        // 32767.
        const platform::ado::DataType types[] = {platform::ado::adVarChar,
                                                 platform::ado::adVarChar,
                                                 platform::ado::adSmallInt,
                                                 platform::ado::adTinyInt,
                                                 platform::ado::adVarWChar,
                                                 platform::ado::adInteger,
                                                 platform::ado::adSmallInt,
                                                 platform::ado::adVarChar,
                                                 platform::ado::adVarChar};
        for (int i = 0; i < values.size(); ++i)
            insert.Parameters(insert.Append(types[i])).Value = values.at(i);
        insert.Execute();
        return id;
    }
    QString addFolder(const QString &parent, int pos, const QString &title)
    {
        return addElement({parent, pos, 2, title});
    }
    QString addMemo(const QString &parent, int pos, const QString &title, int typ = 10)
    {
        return addElement({parent, pos, typ, title});
    }

    // Reads the first column of the first row. No row gives an invalid variant, which isNull()
    // reports just like a stored NULL, so a check for null doesn't prove that the row exists.
    QVariant value(const QString &sql, const QVariantList &ids = {})
    {
        // arg() is called just when there is a %1 to replace; Qt warns about an argument without a
        // place marker.
        platform::ado::Command cmd(conn(),
                                   sql.contains(QStringLiteral("%1")) ? sql.arg(table()) : sql);
        for (const QVariant &id : ids)
            cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = id;
        platform::ado::Recordset rs = cmd.Execute();
        return rs.IsEOF() ? QVariant() : rs.Value(0);
    }
    // The titles of the folder's rows by position, each with its position.
    QString stored(const QString &parent)
    {
        QStringList rows;
        platform::ado::Command cmd(conn(),
                                   QStringLiteral("SELECT Titel, Pos FROM %1 WHERE Parent=? "
                                                  "ORDER BY Pos, Titel")
                                           .arg(table()));
        cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = parent;
        // A memo A at 3 and a memo B at 4 give "A 3, B 4"; a folder without rows gives an empty
        // string.
        for (platform::ado::Recordset rs = cmd.Execute(); !rs.IsEOF(); rs.MoveNext())
            rows << rs.Value(0).toString() + u' ' + rs.Value(1).toString();
        return rows.join(QStringLiteral(", "));
    }
    // Returns 0 for a missing row as well as for a stored 0.
    int posOf(const QString &id)
    {
        return value(QStringLiteral("SELECT Pos FROM %1 WHERE ID=?"), {id}).toInt();
    }
    QString parentOf(const QString &id)
    {
        return value(QStringLiteral("SELECT Parent FROM %1 WHERE ID=?"), {id}).toString();
    }

    // Follows the tree's sibling chain, not the table, so comparing it with stored() shows whether
    // both agree.
    static QStringList childTexts(const platform::TreeNode &node)
    {
        QStringList texts;
        for (platform::TreeNode c = node.firstChild(); c; c = c.next())
            texts << c.text();
        return texts;
    }
    platform::TreeNode root() const { return tree->firstNode(); }
    platform::TreeNode node(const QString &key) const { return tree->node(key); }
    // Opens a node as a click would.
    void open(const QString &key)
    {
        // Selects and then calls the hook through hooks(), so a test's replacement for MyNodeClick
        // is the one that runs.
        const platform::TreeNode n = node(key);
        tree->setSelectedNode(n);
        memo->hooks().MyNodeClick(n, true);
    }
    QString statusText() { return bars.tool(QStringLiteral("StatMsg"))->Text(); }

    FakeMainWindow mainWindow;
    MemoSession session;
    platform::CommandBars bars;
    std::unique_ptr<platform::TreeView> tree;
    std::unique_ptr<MemoTree> memo;
    QStringList opened;
    int treeTabShown = 0;
};

} // namespace qx::test
