// Runs the real program on a fresh memo database whose folder "Projekte" is open as a list
// grouped by type (folderlist.png), or with the field chooser and the search tab's panel too
// ("chooser": folderlist-chooser.png), or the empty folder "Privat" shown again after a new
// text memo was made in it, the memo selected in its list ("newelement":
// folderlist-newelement.png), and saves a picture of the screen. scripts/screenshot
// runs it on a virtual X server with a private home.
#include "ShotStart.h"

#include <core/Global.h>
#include <database/MemoSchema.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QApplication>
#include <QDateTime>
#include <QTabBar>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

// One row for insert(), holding only what differs between elements. The two dates are worked out
// from daysAgo and type, and the two users from the position among the siblings.
struct Element
{
    const char16_t *title;
    int type;
    // Counted back from 20 May 2024, 09:30, not from today.
    int daysAgo;
};

const QString Anna = u"{A0000000-0000-4000-8000-00000000000A}"_s;
const QString Bert = u"{B0000000-0000-4000-8000-00000000000B}"_s;

void insert(ado::Connection &db, const QString &id, const QString &parent, int pos, const Element &e)
{
    // The nine placeholders are filled in the order in which the parameters are appended below, so
    // that order must match the column list. Swapping two appends would put values into the wrong
    // columns.
    ado::Command cmd(db,
                     u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel,FirstEdit,LastEdit,FirstUsr,"
                     u"LastUsr) VALUES(?,?,?,?,?,?,?,?,?)"_s);
    // A fixed base date keeps the dates in the picture the same on every run: daysAgo 3 gives 17
    // May 2024, 09:30.
    const QDateTime when = QDateTime(QDate(2024, 5, 20), QTime(9, 30)).addDays(-e.daysAgo);
    cmd.Parameters(cmd.Append(ado::adGUID)).Value = id;
    cmd.Parameters(cmd.Append(ado::adGUID)).Value = parent;
    cmd.Parameters(cmd.Append(ado::adSmallInt)).Value = pos;
    cmd.Parameters(cmd.Append(ado::adTinyInt)).Value = e.type;
    cmd.Parameters(cmd.Append(ado::adVarChar, 255)).Value = QString::fromUtf16(e.title);
    cmd.Parameters(cmd.Append(ado::adDate)).Value = when;
    // The type doubles as a number of hours, so the two date columns differ: type 10 gives 19:30
    // on the same day, type 21 gives 06:30 on the next.
    cmd.Parameters(cmd.Append(ado::adDate)).Value = when.addSecs(3600 * e.type);
    // The remainders mix the users across the rows: position 1 has Anna twice, 2 has Anna then
    // Bert, 3 has Bert then Anna, 6 has Bert twice.
    cmd.Parameters(cmd.Append(ado::adGUID)).Value = pos % 3 ? Anna : Bert;
    cmd.Parameters(cmd.Append(ado::adGUID)).Value = pos % 2 ? Anna : Bert;
    cmd.Execute();
}

// The folders and memos, added after the program's first opening stamped the new file.
void fillDatabase(const QString &path)
{
    ado::Connection db;
    ado::ConnectionOptions options;
    options.dataSource = path;
    db.Open(options);
    // The doubled quote is SQL's way of writing one inside a literal, so the stored name is Bert
    // O'Neil.
    db.Execute(u"INSERT INTO Benutzer (ID, WinUsr, Fullname) VALUES ('%1', 'anna', 'Anna Müller'),"
               u" ('%2', 'bert', 'Bert O''Neil')"_s.arg(Anna, Bert));
    // Kept in a variable because the children below need it as their parent.
    const QString projects = qx::MemoSchema::NewGuid();
    insert(db, projects, qx::MemoSchema::RootID, 1, {u"Projekte", 2, 90});
    insert(db, qx::MemoSchema::NewGuid(), qx::MemoSchema::RootID, 2, {u"Privat", 2, 80});
    const Element children[] = {
            {u"Briefe", 2, 40},           {u"Angebot Müller & Söhne", 10, 3},
            {u"Kostenplan 2024", 15, 12}, {u"Handbuch.pdf", 18, 30},
            {u"Import-Skript", 21, 7},    {u"Besprechung <Bold>Mai</Bold>", 10, 1},
            {u"Archiv", 2, 60},           {u"Brief an O'Neil", 10, 5},
            {u"Budget", 15, 20},          {u"Notizen zur Straße", 10, 2},
    };
    int pos = 0;
    for (const Element &e : children)
        insert(db, qx::MemoSchema::NewGuid(), projects, ++pos, e);
}

void showProjects(qx::frmMemo &memo, bool withChooser)
{
    // The rows came in through a connection of their own, so the tree has to be read again before
    // the new folders can be found in it.
    memo.memoTree().EditTree(u"Refresh"_s);
    for (const qx::platform::TreeNode &node : memo.treMemo->allNodes()) {
        if (node.text() == u"Projekte") {
            memo.treMemo->setSelectedNode(node);
            Q_EMIT memo.treMemo->NodeClick(node);
        }
    }
    qx::platform::CommandTool *grouping = memo.DockFormat->tool(u"cboGrpTyp"_s);
    // The text goes in before the click is emitted, so the handler finds the new choice in the
    // tool it is given.
    grouping->setText(u"by Type"_s);
    Q_EMIT memo.DockFormat->CommandClick(grouping);
    if (withChooser) {
        // The chooser offers hidden columns, so one is hidden to give it an entry.
        memo.rctAuswahl->column(4)->setVisible(false);
        memo.DockFormat->Execute(memo.DockFormat->tool(u"FieldChooser"_s));
        memo.tabNav->setCurrentIndex(1);
    }
}

void showNewElement(qx::frmMemo &memo)
{
    memo.memoTree().EditTree(u"Refresh"_s);
    // Looks the node up afresh for each use, because the new memo changes the tree in between.
    // Without a match it returns a default node.
    const auto privat = [&memo] {
        for (const qx::platform::TreeNode &node : memo.treMemo->allNodes()) {
            if (node.text() == u"Privat")
                return node;
        }
        return qx::platform::TreeNode();
    };
    memo.treMemo->setSelectedNode(privat());
    Q_EMIT memo.treMemo->NodeClick(privat());
    memo.memoTree().EditTree(u"NeuMemo"_s);
    // Ends a label edit on the new node before the selection goes back to the folder.
    memo.treMemo->endLabelEdit();
    memo.treMemo->setSelectedNode(privat());
    Q_EMIT memo.treMemo->NodeClick(privat());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"folderlist.png"_s;
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    qx::test::ShotStart program(u"mem.tpl"_s, u"Notes.qxr"_s);
    // The callback fills the database first and then drives the window. A missing or unknown mode
    // matches neither comparison and gives the plain grouped list.
    return program.shoot(out, [&](qx::frmMemo &memo) {
        fillDatabase(program.database());
        if (mode == "newelement")
            showNewElement(memo);
        else
            showProjects(memo, mode == "chooser");
    });
}
