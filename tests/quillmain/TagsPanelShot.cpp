// Runs the real program on a fresh memo database with tagged elements, switches its navigation
// to the tags tab and saves a picture of the screen: the tag view grouped by tag
// (tagspanel.png), or with "editor" the quick-menu editor with the tag picker open
// (tagspanel-editor.png). scripts/screenshot runs it on a virtual X server with a private home.
#include "ShotStart.h"

#include <core/Global.h>
#include <database/MemoSchema.h>
#include <features/details/frmTagAddItem.h>
#include <features/details/sidTag.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>
#include <tree/MemoTree.h>

#include <QApplication>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace {

struct Element
{
    const char16_t *title;
    int type;
    int tag; // 0: none
};

void insert(ado::Connection &db, const QString &parent, int pos, const Element &e)
{
    ado::Command cmd(db,
                     u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel,Tag,FirstEdit,LastEdit) "
                     u"VALUES(?,?,?,?,?,?,?,?)"_s);
    const QDateTime when(QDate(2024, 5, 20), QTime(9, 30));
    cmd.Parameters(cmd.Append(ado::adGUID)).Value = qx::MemoSchema::NewGuid();
    cmd.Parameters(cmd.Append(ado::adGUID)).Value = parent;
    cmd.Parameters(cmd.Append(ado::adSmallInt)).Value = pos;
    cmd.Parameters(cmd.Append(ado::adTinyInt)).Value = e.type;
    cmd.Parameters(cmd.Append(ado::adVarChar, 255)).Value = QString::fromUtf16(e.title);
    cmd.Parameters(cmd.Append(ado::adSmallInt)).Value = e.tag ? QVariant(e.tag) : QVariant();
    cmd.Parameters(cmd.Append(ado::adDate)).Value = when;
    cmd.Parameters(cmd.Append(ado::adDate)).Value = when;
    cmd.Execute();
}

void fillDatabase(const QString &path)
{
    ado::Connection db;
    ado::ConnectionOptions options;
    options.dataSource = path;
    db.Open(options);
    const Element elements[] = {
            {u"Angebot Müller & Söhne", 10, 178},
            {u"Kostenplan 2024", 15, 178},
            {u"Projekte", 2, 178},
            {u"Brief an O'Neil", 10, 179},
            {u"Import-Skript", 21, 179},
            {u"Notizen zur Straße", 10, 237},
            {u"Budget", 15, 213},
            {u"Ohne Zeichen", 10, 0},
            {u"Rechnung Mai", 10, 26},
    };
    int pos = 0;
    for (const Element &e : elements)
        insert(db, qx::MemoSchema::RootID, ++pos, e);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"tagspanel.png"_s;
    const bool editor = argc > 2 && QByteArray(argv[2]) == "editor";
    qx::test::ShotStart program(u"mem.tpl"_s, u"Notes.qxr"_s);
    const auto setup = [&](qx::frmMemo &memo) {
        fillDatabase(program.database());
        memo.memoTree().EditTree(u"Refresh"_s);
        memo.tabNav->setCurrentIndex(2);
        auto *panel = memo.findChild<qx::sidTag *>();
        if (!panel || !editor)
            return;
        panel->Dock->Execute(panel->Dock->tool(u"Edit"_s));
        panel->rctRep->setFocusedRow(panel->rctRep->row(1));
        // The picker under "popAdd", as a click opens it.
        for (QToolButton *button : panel->findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->objectName() == u"popAdd")
                QTimer::singleShot(300, button, &QToolButton::showMenu);
    };
    return program.shoot(out, setup, editor ? 2400 : 2000);
}
