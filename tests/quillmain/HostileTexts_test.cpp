// Texts from a memo database shown as data: titles, tag names, descriptions, keywords,
// comments, favourites and the search history that hold markup show as typed in every widget
// of the running program, and markup naming a file ("/dev/zero") loads nothing.
#include "SearchProgram.h"

#include <support/NetworkInstallation.h>

#include <core/GlobalSettings.h>
#include <core/TagsFile.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/MemoWindowPanes.h>
#include <platform/ado/Command.h>
#include <platform/docking/TabBar.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Each text has a word of its own, so that any widget that shows a part of it can be told.
struct Hostile
{
    QString word;
    QString text;
};
const Hostile Texts[] = {
        {u"Ideen"_s, u"<img src=/dev/zero>Ideen"_s},
        {u"Fett"_s, u"<b>Fett</b> & Co"_s},
        {u"Söhne"_s, u"Müller &amp; Söhne"_s},
};

// The text with a kind of its own, as its kind of element holds it: "Ideen (Kommentar)".
QString hostile(int index, const QString &kind)
{
    return Texts[index].text + u" ("_s + kind + u')';
}

enum class Reading { Plain, Markup, AutoText, Mnemonic };

// What a user reads of a text that a widget interprets as said.
QString shown(const QString &text, Reading reading)
{
    switch (reading) {
    case Reading::Plain:
        return text;
    case Reading::AutoText:
        if (!Qt::mightBeRichText(text))
            return text;
        [[fallthrough]];
    case Reading::Markup: {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText().replace(QChar::LineSeparator, u'\n').replace(QChar::Nbsp, u' ');
    }
    case Reading::Mnemonic: {
        QString plain;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == u'&' && i + 1 < text.size())
                ++i;
            plain += text.at(i);
        }
        return plain;
    }
    }
    return text;
}

// A widget shows data as typed: what it interprets (markup, mnemonics) keeps every hostile
// text that it touches whole, and nothing shows an escaped form of one (escaped twice).
void expectShownAsTyped(const QString &text, Reading reading, const QString &where)
{
    if (text.isEmpty())
        return;
    const QString read = shown(text, reading);
    for (const QString &escaped : {u"&lt;img"_s, u"&lt;b&gt;"_s, u"&amp;amp;"_s})
        EXPECT_FALSE(read.contains(escaped))
                << where.toStdString() << " shows the escaped \"" << read.toStdString() << "\"";
    for (const Hostile &h : Texts) {
        if (reading == Reading::Plain || (!text.contains(h.word) && !read.contains(h.word)))
            continue;
        EXPECT_TRUE(read.contains(h.text))
                << where.toStdString() << " shows \"" << read.toStdString() << "\" of \""
                << text.toStdString() << "\"";
    }
}

QString nameOf(const QObject *object)
{
    QString name = QString::fromLatin1(object->metaObject()->className()) + u' '
                   + object->objectName();
    for (const QObject *p = object->parent(); p; p = p->parent())
        if (!p->objectName().isEmpty())
            return name + u" in "_s + p->objectName();
    return name;
}

Reading labelReading(const QLabel &label)
{
    switch (label.textFormat()) {
    case Qt::PlainText:
        return Reading::Plain;
    case Qt::RichText:
        return Reading::Markup;
    default:
        return Reading::AutoText;
    }
}

// The tooltip that the view shows over the index, as a user resting the mouse there sees it.
QString viewToolTip(QAbstractItemView &view, const QModelIndex &index)
{
    const QRect rect = view.visualRect(index);
    if (!rect.isValid() || !view.viewport()->rect().intersects(rect))
        return {};
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, rect.center(), view.viewport()->mapToGlobal(rect.center()));
    QCoreApplication::sendEvent(view.viewport(), &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
}

void walkItems(QAbstractItemView &view, const QModelIndex &parent, int depth)
{
    const QAbstractItemModel *model = view.model();
    for (int row = 0; row < model->rowCount(parent) && row < 200; ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            const QString where = nameOf(&view) + u" row %1 column %2"_s.arg(row).arg(column);
            expectShownAsTyped(index.data(Qt::DisplayRole).toString(), Reading::Plain, where);
            expectShownAsTyped(viewToolTip(view, index), Reading::AutoText, where + u" tooltip"_s);
        }
        const QModelIndex first = model->index(row, 0, parent);
        if (depth < 8 && model->hasChildren(first))
            walkItems(view, first, depth + 1);
    }
}

// Every widget of the program, each laid out (so that whatever its markup names would be
// loaded now), read as a user reads it.
void walkEveryWidget()
{
    QList<QPointer<QWidget>> widgets;
    for (QWidget *widget : QApplication::allWidgets())
        widgets << widget;
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget)
            continue;
        const QString where = nameOf(widget);
        expectShownAsTyped(widget->toolTip(), Reading::AutoText, where + u" tooltip"_s);
        if (widget->isWindow())
            expectShownAsTyped(widget->windowTitle(), Reading::Plain, where + u" window title"_s);
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            (void) label->sizeHint();
            expectShownAsTyped(label->text(), labelReading(*label), where);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            expectShownAsTyped(button->text(), Reading::Mnemonic, where);
        } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                expectShownAsTyped(tabs->tabText(i), Reading::Mnemonic, where + u" tab"_s);
                expectShownAsTyped(tabs->tabToolTip(i),
                                   Reading::AutoText,
                                   where + u" tab tooltip"_s);
            }
        } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
            (void) edit->document()->size();
            expectShownAsTyped(edit->toPlainText(), Reading::Plain, where);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
            walkItems(*view, view->rootIndex(), 0);
        }
        for (QAction *action : widget->actions()) {
            const QString at = where + u" action "_s + action->objectName();
            expectShownAsTyped(action->text(), Reading::Mnemonic, at);
            expectShownAsTyped(action->toolTip(), Reading::AutoText, at + u" tooltip"_s);
        }
    }
}

// Runs a statement with its values bound in order.
void run(platform::ado::Connection &db, const QString &sql, const QVariantList &values)
{
    platform::ado::ExecuteWith(db, sql, values);
}

// The user's tags file: the first three tags named with the hostile texts.
void writeTagNames()
{
    platform::PropertyBag bag;
    bag.WriteProperty(TagsFile::CountKey, QVariant::fromValue(qint16(3)));
    for (int i = 0; i < 3; ++i) {
        bag.WriteProperty(TagsFile::PosKey(i + 1), double(TagsFile::FirstTag + i));
        bag.WriteProperty(TagsFile::BezKey(TagsFile::FirstTag + i), hostile(i, u"Zeichen"_s));
    }
    ASSERT_TRUE(TagsFile::Write(TagsFile::UserPath(), bag));
}

test::RunningProgram::Start hostileStart()
{
    test::RunningProgram::Start how;
    how.settings = {{u"SuchHis"_s,
                     QStringList{hostile(0, u"Suche"_s),
                                 hostile(1, u"Suche"_s),
                                 hostile(2, u"Suche"_s)}
                             .join(u"¿"_s)},
                    {u"QXDetailsProps"_s, u"0|0|1|0|300|4500|4500"_s}};
    return how;
}

// A folder below the root with a memo in it, and beside it a memo of each hostile text: tagged,
// described, with a comment, a keyword and a favourite of the owner. addMemo writes one
// element row. The ids of the folder and then of the three memos.
QStringList addHostileElements(
        platform::ado::Connection &db,
        const QString &table,
        const QString &owner,
        const std::function<QString(
                const QString &parent, int pos, int typ, const QString &title, const QString &text)>
                &addMemo)
{
    QStringList ids{addMemo(MemoSchema::RootID, 10, 2, hostile(0, u"Ordner"_s), {})};
    addMemo(ids.constFirst(), 1, 10, hostile(1, u"im Ordner"_s), {});
    for (int i = 0; i < 3; ++i) {
        const QString id = addMemo(MemoSchema::RootID,
                                   11 + i,
                                   10,
                                   hostile(i, u"Titel"_s),
                                   Texts[i].text + u" Inhalt"_s);
        ids << id;
        run(db,
            u"UPDATE %1 SET Tag=?, KInf=? WHERE ID=?"_s.arg(table),
            {TagsFile::FirstTag + i, hostile(i, u"Beschreibung"_s), id});
        run(db,
            u"INSERT INTO %1_Com (ID, MemoID, CInf, FirstUsr, LastUsr) VALUES (?,?,?,?,?)"_s.arg(
                    table),
            {MemoSchema::NewGuid(), id, hostile(i, u"Kommentar"_s), owner, owner});
        const QString keyword = MemoSchema::NewGuid();
        run(db,
            u"INSERT INTO %1_KWList (ID, Bez) VALUES (?,?)"_s.arg(table),
            {keyword, hostile(i, u"Stichwort"_s)});
        run(db, u"INSERT INTO %1_Keywords (MemoID, KeyID) VALUES (?,?)"_s.arg(table), {id, keyword});
        run(db,
            u"INSERT INTO %1_Fav (MemoID, OwnerID, Typ, Bez) VALUES (?,?,?,?)"_s.arg(table),
            {id, owner, 10, hostile(i, u"Favorit"_s)});
    }
    return ids;
}

void openNavigationTab(frmMemo &memo, int tab)
{
    QTabBar *strip = memo.tabNav;
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tab).center());
    QCoreApplication::processEvents();
}

// What a user opens around the hostile memos, each element clicked; then every widget read.
void walkTheRoads(test::RunningProgram &program, const QStringList &ids)
{
    for (const QString &id : ids)
        program.clickNode(id);
    frmMemo &memo = program.memoWindow();
    openNavigationTab(memo, MemoWindowPanes::TagsTab);
    openNavigationTab(memo, MemoWindowPanes::FavouritesTab);
    // The tag menu, built as it opens.
    QMenu *tags = program.mainBars().popupMenu(u"NodeTag"_s);
    ASSERT_TRUE(tags);
    Q_EMIT tags->aboutToShow();
    walkEveryWidget();
    openNavigationTab(memo, MemoWindowPanes::TreeTab);
    walkEveryWidget();
}

class HostileTexts : public test::SearchProgram
{
protected:
    void SetUp() override
    {
        start(hostileStart());
        writeTagNames();
        platform::ado::Connection &db = program->database();
        ids = addHostileElements(db,
                                 u"Memos"_s,
                                 program->memoWindow().UserID,
                                 [&](const QString &parent,
                                     int pos,
                                     int typ,
                                     const QString &title,
                                     const QString &text) {
                                     return test::SearchableMemos::add(db,
                                                                       parent,
                                                                       pos,
                                                                       {title,
                                                                        typ,
                                                                        text,
                                                                        day(5, pos)});
                                 });
        // The next start reads the tag names, the favourites and the history afresh.
        program->restart();
        memo = &program->memoWindow();
    }

    QStringList ids;
};

TEST_F(HostileTexts, EveryWidgetShowsThemAsTypedAndLoadsNothing)
{
    walkTheRoads(*program, ids);
    EXPECT_EQ(program->editor().text().trimmed(), Texts[2].text + u" Inhalt"_s);
}

TEST_F(HostileTexts, AMemoOfAnImageTitleOpensFromTheTreeAndTheSearchAsTyped)
{
    program->clickNode(ids.at(1));
    EXPECT_EQ(program->editor().text().trimmed(), Texts[0].text + u" Inhalt"_s);
    program->clickNode(ids.at(0));
    // The search opens its first hit at once.
    search(u"Ideen"_s);
    ASSERT_GT(hits().rowCount(), 0);
    chooseHit(hostile(0, u"Titel"_s));
    QCoreApplication::processEvents();
    EXPECT_EQ(memo->aktNode.Text, hostile(0, u"Titel"_s));
    const int tab = memo->tabMemos->currentIndex();
    EXPECT_EQ(shown(memo->tabMemos->tabText(tab), Reading::Mnemonic), hostile(0, u"Titel"_s));
    EXPECT_EQ(program->tree().node(ids.at(1)).text(), hostile(0, u"Titel"_s));
    walkEveryWidget();
}

// The same texts in a server memo database: the program logs in through its client
// configuration and opens catalogue entry 12 from its autostart list.
class HostileTextsOnServer : public testing::Test
{
protected:
    void SetUp() override
    {
        QX_REQUIRE_PG(pg);
        server = std::make_unique<test::NetworkInstallation>(pg);
        const QString login = server->newLogin(u"jörg"_s);
        const QString owner = server->admin().AddUser({login, u"Jörg"_s, 3, 3, false, true});
        admin::CatalogueSpec entry;
        entry.title = hostile(1, u"Datenbank"_s);
        entry.ownerId = owner;
        entry.number = 12;
        ASSERT_EQ(server->admin().AddCatalogueEntry(entry), 12);
        platform::ado::Connection &db = server->conn();
        ids = addHostileElements(
                db,
                u"Memos12"_s,
                owner,
                [&](const QString &parent, int pos, int typ, const QString &title, const QString &) {
                    const QString id = MemoSchema::NewGuid();
                    run(db,
                        u"INSERT INTO Memos12 (ID, Parent, Pos, Typ, Titel, FirstUsr, LastUsr) VALUES (?,?,?,?,?,?,?)"_s,
                        {id, parent, pos, typ, title, owner, owner});
                    return id;
                });
        test::RunningProgram::Start how = hostileStart();
        how.argument = u"-"_s;
        how.programFolder = server->programFolder();
        program = std::make_unique<test::RunningProgram>(how);
        // Installed while the program runs (the settings are in place then); the next start
        // logs in and opens the database.
        writeTagNames();
        server->writeClientConfig(login);
        ASSERT_TRUE(Global::WriteSetting(u"AStartE1"_s, u"12|"_s + entry.title, /*isNumber*/ false));
        program->restart();
        ASSERT_TRUE(program->hasMemoWindow());
    }
    void TearDown() override
    {
        program.reset();
        server.reset();
    }

    std::unique_ptr<test::NetworkInstallation> server;
    std::unique_ptr<test::RunningProgram> program;
    QStringList ids;
};

TEST_F(HostileTextsOnServer, EveryWidgetShowsThemAsTypedAndLoadsNothing)
{
    walkTheRoads(*program, ids);
    EXPECT_EQ(program->memoWindow().aktNode.Text, hostile(2, u"Titel"_s));
}

} // namespace
