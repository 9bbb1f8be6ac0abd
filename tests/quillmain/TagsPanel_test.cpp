// The tags panel in the real program: the tag view of the tags tab (filter, grouping, sorting,
// opening an element or a group), the quick-menu editor reached from the tag menu's
// "Tags &Customize..." (rename, move, remove, the tag picker) working on the main window's tag
// menu at once, and the user tags file it writes, read again by the next start.
#include <core/Global.h>
#include <core/TagsFile.h>
#include <database/MemoSchema.h>
#include <features/details/frmTagAddItem.h>
#include <features/details/sidTag.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <support/MemoFileRows.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using MemoSchema::RootID;

namespace {

// Answers handed to answers().answer(). Each is set before the step that raises the box, because
// the box comes up while that step is still running.
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int No = 7;

// The order counts, since the tests compare whole lists. The user tags file holds the same seven
// as 178, 179, 26, 237, 213, 214 and 215. DefaultMenu.mid(1) is therefore the menu once
// "Important" has been removed.
const QStringList DefaultMenu{u"Important"_s,
                              u"To Do"_s,
                              u"Red Flag"_s,
                              u"Idea"_s,
                              u"Priority High"_s,
                              u"Priority Normal"_s,
                              u"Priority Low"_s};

// What a report list shows: "[caption]" for a group row, else the text of the item that its
// title column shows.
QStringList shownRows(const platform::ReportList &list, int titleItem = 1)
{
    // The result has one entry for each row, group rows included, so an index found in it with
    // indexOf is also the list's row index and can go straight to clickRow. A group of one element
    // gives two entries, such as "[Red Flag]" and "Handbuch".
    QStringList rows;
    for (int i = 0; i < list.rowCount(); ++i) {
        const platform::ReportRow row = list.row(i);
        // Group rows are told apart first and give their caption. The record is read for element
        // rows alone.
        rows << (row.isGroupRow() ? u"["_s + row.groupCaption() + u"]"_s
                                  : row.record()->item(titleItem).value().toString());
    }
    return rows;
}

// The tags of the main window's tag menu as its menu shows them, without "Without Tag" and
// "Tags &Customize...".
QStringList menuTags(platform::CommandBars &bars)
{
    // Both failure paths return a readable text instead of an empty list. An empty list is a valid
    // result here, the menu without tags, and a broken menu must not pass for it.
    QMenu *menu = bars.popupMenu(u"NodeTag"_s);
    if (!menu)
        return {u"no menu"_s};
    QStringList tags;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator() && action->isVisible())
            tags << action->text();
    // The two fixed entries must be the last ones and in this order. A menu emptied of its tags
    // has just these two, so size 2 passes the check and mid(0, 0) gives the empty list.
    if (tags.size() >= 2
        && tags.mid(tags.size() - 2) == QStringList{u"Without Tag"_s, u"Tags &Customize..."_s})
        return tags.mid(0, tags.size() - 2);
    // The extra entry makes a comparison with an expected menu fail and shows the cause in the
    // test's output, next to the entries that were found.
    return tags << u"(menu without its last two entries)"_s;
}

// The tag numbers of the user tags file's menu positions until the 0.
QList<int> fileMenu(const platform::PropertyBag &bag)
{
    // Positions count from 1 and the 0 ends the menu before Count does. With Count 40, Pos1 30 and
    // Pos2 0 the result is {30}. The position values may be stored as doubles, which toInt()
    // converts.
    QList<int> tags;
    for (int i = 1; i <= bag.ReadProperty(TagsFile::CountKey).toInt(); ++i) {
        const int tag = bag.ReadProperty(TagsFile::PosKey(i)).toInt();
        if (tag == 0)
            break;
        tags << tag;
    }
    return tags;
}

// Gives each test a running program whose database holds the same nine elements, with the untagged
// one selected. Tests act through clicks and keys and then compare up to four places that must
// agree: the panel's list, the main window's tag menu, the user tags file and the database.
class TagsPanel : public testing::Test
{
protected:
    // A test that needs other start options ends this program first and calls start() again with
    // its own.
    void SetUp() override { start({}); }
    // Ends the program while the fixture's members still exist. A question that the end may raise
    // needs its answer set before the test body returns.
    void TearDown() override { program.reset(); }

    void start(test::RunningProgram::Start how)
    {
        // The new program is built before the assignment would delete an old one, so a caller that
        // already has a program must reset the pointer first, or two would run side by side.
        program = std::make_unique<test::RunningProgram>(std::move(how));
        addElements();
    }

    void addElements()
    {
        // Three elements share tag 178, so one group has several rows and three different types.
        // Tags 24 and 30 are both absent from the menu, yet 24 must stay out of the tag view and
        // 30 must appear in it. The untagged element and the deleted one must not be listed
        // either.
        const struct
        {
            const char16_t *title;
            int typ;
            int tag;
        } elements[] = {
                {u"Angebot Müller", 10, 178},
                {u"Kostenplan", 15, 178},
                {u"Projekte", 2, 178},
                {u"Brief an O'Neil", 21, 179},
                {u"Handbuch", 18, 26},
                {u"Ohne Zeichen", 10, 0},
                {u"Grenzfall", 10, 24},
                {u"Eigene Marke", 10, 30},
                {u"Gelöscht", 10, 178},
        };
        int pos = 0;
        for (const auto &e : elements) {
            const QString title = QString::fromUtf16(e.title);
            // The row is added without its tag, which the UPDATE below sets. The counter is raised
            // before use, so the nine elements get positions 1 to 9 under the root.
            const QString id = test::addMemoFileRow(program->database(), RootID, ++pos, e.typ, title);
            ids[title] = id;
            // For tag 0 the column is left as the new row has it, so the element counts as
            // untagged.
            if (e.tag)
                run(u"UPDATE Memos SET Tag=? WHERE ID=?"_s, {e.tag, id});
        }
        // Comes after the loop because it needs the id stored there. The element keeps tag 178, so
        // its place in the recycle bin is what must keep it out of the tag view.
        run(u"UPDATE Memos SET Parent=?, Del='x' WHERE ID=?"_s,
            {MemoSchema::TrashID, ids[u"Gelöscht"_s]});
        // The rows went straight into the database, past the tree, so the tree has to read them
        // again before a node can be clicked.
        program->memoWindow().memoTree().EditTree(u"Refresh"_s);
        // Starts each test on an element without a tag. Tests of the editor or the menu commands
        // then click the element they need.
        program->clickNode(ids[u"Ohne Zeichen"_s]);
    }

    void run(const QString &sql, const QVariantList &values)
    {
        // The values fill the question marks in their order, so a title such as "Brief an O'Neil"
        // or an id needs no quoting in the SQL text.
        platform::ado::ExecuteWith(program->database(), sql, values);
    }

    frmMemo &memo() { return program->memoWindow(); }
    platform::CommandBars &bars() { return program->mainBars(); }

    // The tags tab chosen in the navigation strip; its panel.
    sidTag &openTagsTab()
    {
        // The tab is chosen with a real click on its rectangle, so the strip's own handling runs
        // as it does for a user. The events are processed before the panel is looked up.
        QTabBar *strip = memo().tabNav;
        QTest::mouseClick(strip,
                          Qt::LeftButton,
                          {},
                          strip->tabRect(MemoWindowPanes::TagsTab).center());
        QCoreApplication::processEvents();
        return shownPanel();
    }
    sidTag &shownPanel()
    {
        // The list of side panels starts one place after the strip's tabs, hence the 1 taken from
        // the tab's index.
        auto *panel = qobject_cast<sidTag *>(memo().SidePanels()[MemoWindowPanes::TagsTab - 1].data());
        EXPECT_TRUE(panel && panel->isVisible()) << "the tags panel is in front";
        return *panel;
    }
    // The tag menu's "Tags &Customize..." on the current element.
    sidTag &openEditor()
    {
        // The command works from the current element, so the tests click a node before they call
        // this, and again after a restart.
        program->clickMenuItem(bars(), u"NodeTag"_s, u"KennEdit"_s);
        sidTag &panel = shownPanel();
        EXPECT_TRUE(panel.isEditorShown());
        return panel;
    }
    // Asks the pane anew at each call, because the title changes with the view shown and with the
    // tool under the pointer.
    QString paneTitle() { return memo().Panes->FindPane(MemoWindowPanes::SidePaneId)->Title(); }

    void clickRow(platform::ReportList &list, int index)
    {
        // rowRect is in the coordinates of the list widget, while the click goes to the viewport
        // inside its view. Without the mapping the click would be off by the viewport's offset
        // within the list.
        const QPoint at = list.view()->viewport()->mapFrom(&list,
                                                           list.rowRect(list.row(index)).center());
        QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // A key on a list box of the panel's bar: the next or the previous entry, as the arrow keys
    // choose them.
    void stepBox(sidTag &panel, const QString &key, Qt::Key arrow, int times = 1)
    {
        // The assertion leaves this helper alone and not the test that called it. The test runs on
        // with a recorded failure.
        QComboBox *box = panel.Dock->comboBox(key);
        ASSERT_TRUE(box && box->isVisible());
        box->setFocus();
        // Each key press moves one entry from the current one. In the filter, one Down from "All
        // Tags" gives "Important", and four more pass "To Do", "Red Flag" and "Idea" to reach
        // "Priority High".
        for (int i = 0; i < times; ++i)
            QTest::keyClick(box, arrow);
        QCoreApplication::processEvents();
    }

    // Opens the picker under "popAdd" as a click does and runs work while it is open; the
    // picker's OK closes it, else it is closed afterwards.
    void withPicker(sidTag &panel, const std::function<void(frmTagAddItem &)> &work)
    {
        // The button has no name of its own to search by, so it is found through its default
        // action.
        QToolButton *add = nullptr;
        for (QToolButton *button : panel.findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->objectName() == u"popAdd")
                add = button;
        ASSERT_TRUE(add && add->isVisible() && add->isEnabled());
        // The timer must be set before the click, because the click on the button does not return
        // while its menu is open. The timer fires inside the menu's own event loop, and work runs
        // there.
        QTimer::singleShot(0, [&] {
            frmTagAddItem *picker = panel.picker;
            EXPECT_TRUE(picker && picker->isVisible()) << "the picker drops down";
            if (picker && picker->isVisible()) {
                work(*picker);
                // The menu is the picker's window. When work has not closed it with OK, it is
                // hidden here, otherwise the click below would go on waiting for it.
                if (auto *dropDown = qobject_cast<QMenu *>(picker->window());
                    dropDown && dropDown->isVisible())
                    dropDown->hide();
            }
        });
        QTest::mouseClick(add, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    static void chooseInPicker(frmTagAddItem &picker, const QStringList &names)
    {
        // Each name is looked up in the rows shown at that moment, so a filter typed before limits
        // what can be chosen. A name that is not shown ends the helper with a failure.
        for (const QString &name : names) {
            const int row = pickerRows(picker).indexOf(name);
            ASSERT_GE(row, 0) << name.toStdString();
            // The picker may list about 210 tags, so a row can lie outside the visible part. It is
            // scrolled into view before its rectangle is taken, or the click would miss it.
            picker.rctRep->ensureVisible(picker.rctRep->row(row));
            const QPoint at = picker.rctRep->view()->viewport()->mapFrom(
                    picker.rctRep, picker.rctRep->rowRect(picker.rctRep->row(row)).center());
            // Control adds the row to those already selected. A plain click would leave just the
            // last name chosen.
            QTest::mouseClick(picker.rctRep->view()->viewport(),
                              Qt::LeftButton,
                              Qt::ControlModifier,
                              at);
        }
        // The button is disabled while nothing is picked, so this also proves that the clicks
        // above reached their rows.
        ASSERT_TRUE(picker.cmdOK->isEnabled());
        QTest::mouseClick(picker.cmdOK, Qt::LeftButton);
    }

    // Text typed key by key, non-ASCII too.
    static void typeInto(QWidget *widget, const QString &text)
    {
        // The character travels as the event's text with an unknown key code, which is enough for
        // a line edit. QTest::keyClicks maps characters to key codes and is meant for plain ASCII,
        // so "ü" or "ë" would not work there.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static QStringList pickerRows(const frmTagAddItem &picker)
    {
        // The picker has the tag's name in item 0, where the panel's list has its title in item 1.
        return shownRows(*picker.rctRep, /*titleItem*/ 0);
    }

    // Reads from the disk at each call, so a test sees what the program really wrote and not what
    // it holds in memory.
    static platform::PropertyBag userFile() { return TagsFile::Read(TagsFile::UserPath()); }

    std::unique_ptr<test::RunningProgram> program;
    // From an element's title to its id in the database. The ids are new for each start of the
    // fixture and stay valid across restart().
    QMap<QString, QString> ids;
};

} // namespace

TEST_F(TagsPanel, TheTagViewListsTaggedElementsOutsideTheBinGroupedByTagWithTheirNames)
{
    sidTag &panel = openTagsTab();
    EXPECT_EQ(paneTitle(), u"Tags"_s);
    EXPECT_FALSE(panel.isEditorShown());
    // Tag 30 is in no menu but a tag all the same, under the program's name for it.
    const QString thirty
            = TagsFile::Read(TagsFile::ProgramPath()).ReadProperty(u"Bez30"_s).toString();
    // A QMap runs through its keys in ascending order, so the loop below yields the groups in the
    // order the view must show, wherever the name of tag 30 falls. The titles within a group are
    // written in ascending order by hand.
    const QMap<QString, QStringList> groups{{u"Important"_s,
                                             {u"Angebot Müller"_s, u"Kostenplan"_s, u"Projekte"_s}},
                                            {u"Red Flag"_s, {u"Handbuch"_s}},
                                            {u"To Do"_s, {u"Brief an O'Neil"_s}},
                                            {thirty, {u"Eigene Marke"_s}}};
    QStringList expected;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        expected << u"["_s + it.key() + u"]"_s << it.value();
    EXPECT_EQ(shownRows(*panel.rctRep), expected) << "grouped by the tags' names, ascending";
    EXPECT_FALSE(shownRows(*panel.rctRep).contains(u"Grenzfall"_s))
            << "24 is the tree's own picture";
    EXPECT_FALSE(shownRows(*panel.rctRep).contains(u"Gelöscht"_s)) << "the recycle bin";
    EXPECT_FALSE(panel.Dock->tool(u"SortUp"_s)->Visible());
    EXPECT_TRUE(panel.Dock->tool(u"SortDown"_s)->Visible()) << "the button for the other direction";
    EXPECT_FALSE(panel.Dock->tool(u"Delete"_s)->Visible());

    // The filter offers "All Tags" and the quick-menu tags; one tag lists its elements alone.
    QComboBox *filter = panel.Dock->comboBox(u"cboFilter"_s);
    ASSERT_NE(filter, nullptr);
    QStringList entries;
    for (int i = 0; i < filter->count(); ++i)
        entries << filter->itemText(i);
    // The untagged elements and tag 30 have no entry here, although the view for "All Tags" does
    // list tag 30.
    EXPECT_EQ(entries, QStringList{u"All Tags"_s} + DefaultMenu);
    stepBox(panel, u"cboFilter"_s, Qt::Key_Down);
    EXPECT_EQ(shownRows(*panel.rctRep),
              (QStringList{u"[Important]"_s, u"Angebot Müller"_s, u"Kostenplan"_s, u"Projekte"_s}));
    // Goes on from "Important" to "Priority High", tag 213, which no element of the fixture
    // carries. The list is then empty and shows its text for that case.
    stepBox(panel, u"cboFilter"_s, Qt::Key_Down, 4);
    EXPECT_EQ(shownRows(*panel.rctRep), QStringList{});
    EXPECT_EQ(panel.rctRep->emptyText(), u"No matches for this Tag."_s);
}

TEST_F(TagsPanel, GroupingAndDirectionAreChosenInTheBarAndKeptForTheNextStart)
{
    sidTag &panel = openTagsTab();
    stepBox(panel, u"cboGrpTyp"_s, Qt::Key_Up); // "by Type"
    // Captions ascend, and so do the titles within each group. "Handbuch" has type 18 and
    // "Kostenplan" type 15, yet both stand in one group.
    const QStringList byType{u"[Calculation Memo]"_s,
                             u"Handbuch"_s,
                             u"Kostenplan"_s,
                             u"[Code Memo]"_s,
                             u"Brief an O'Neil"_s,
                             u"[Folder]"_s,
                             u"Projekte"_s,
                             u"[Text Memo]"_s,
                             u"Angebot Müller"_s,
                             u"Eigene Marke"_s};
    EXPECT_EQ(shownRows(*panel.rctRep), byType) << "a PDF memo counts as a calculation memo";
    program->click(*panel.Dock, u"SortDown"_s);
    // The direction turns the groups and the titles within them alike, so this is the previous
    // list read from its end.
    QStringList reversed{u"[Text Memo]"_s,
                         u"Eigene Marke"_s,
                         u"Angebot Müller"_s,
                         u"[Folder]"_s,
                         u"Projekte"_s,
                         u"[Code Memo]"_s,
                         u"Brief an O'Neil"_s,
                         u"[Calculation Memo]"_s,
                         u"Kostenplan"_s,
                         u"Handbuch"_s};
    EXPECT_EQ(shownRows(*panel.rctRep), reversed);
    EXPECT_TRUE(panel.Dock->tool(u"SortUp"_s)->Visible());
    EXPECT_FALSE(panel.Dock->tool(u"SortDown"_s)->Visible());

    // Both choices must come from stored settings now, since the program and its panel are built
    // anew. The reference to the old panel must not be used after this line.
    program->restart();
    program->clickNode(ids[u"Ohne Zeichen"_s]);
    EXPECT_EQ(shownRows(*openTagsTab().rctRep), reversed);
    EXPECT_EQ(shownPanel().Dock->tool(u"cboGrpTyp"_s)->Text(), u"by Type"_s);
}

TEST_F(TagsPanel, AnElementRowOpensTheElementAndAGroupRowShowsItsElementsInTheList)
{
    sidTag &panel = openTagsTab();
    clickRow(*panel.rctRep, shownRows(*panel.rctRep).indexOf(u"Kostenplan"_s));
    EXPECT_EQ(memo().aktNode.DataKey, ids[u"Kostenplan"_s]);
    // The pane shows the tag's name before the path of the element, so the click has to update the
    // tag part as well.
    EXPECT_EQ(program->statusPane(u"StatMsg"_s), u"Important » Memos\\Kostenplan"_s);
    EXPECT_TRUE(panel.isVisible()) << "a single click stays in the panel";

    clickRow(*panel.rctRep, shownRows(*panel.rctRep).indexOf(u"[Important]"_s));
    QStringList listed;
    // The selection list has the title in item 2. The titles are sorted before the comparison
    // because the test is about which elements are listed and not about their order.
    for (int i = 0; i < memo().rctAuswahl->recordCount(); ++i)
        listed << memo().rctAuswahl->record(i).item(2).value().toString();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u"Angebot Müller"_s, u"Kostenplan"_s, u"Projekte"_s}));
    EXPECT_TRUE(memo().rctAuswahl->isVisible());

    // Enter on an element row goes back to the tree, as a double click does.
    clickRow(*panel.rctRep, shownRows(*panel.rctRep).indexOf(u"Angebot Müller"_s));
    // The key goes to the view, which has the keyboard, while mouse events go to its viewport.
    QTest::keyClick(panel.rctRep->view(), Qt::Key_Return);
    EXPECT_EQ(memo().tabNav->currentIndex(), MemoWindowPanes::TreeTab);
    EXPECT_EQ(program->tree().selectedNode().key(), ids[u"Angebot Müller"_s]);
    // Enter has switched to the tree tab, so the tags tab must be in front again before the rows
    // can take the double click.
    openTagsTab();

    // A double click on an element row goes back to the tree with the element selected.
    const int row = shownRows(*panel.rctRep).indexOf(u"Brief an O'Neil"_s);
    const QPoint at = panel.rctRep->view()
                              ->viewport()
                              ->mapFrom(panel.rctRep,
                                        panel.rctRep->rowRect(panel.rctRep->row(row)).center());
    QWidget *rows = panel.rctRep->view()->viewport();
    QTest::mouseDClick(rows, Qt::LeftButton, {}, at);
    // The button's release after the double click, as a mouse sends it.
    QMouseEvent release(QEvent::MouseButtonRelease,
                        at,
                        rows->mapToGlobal(at),
                        Qt::LeftButton,
                        Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(rows, &release);
    QCoreApplication::processEvents();
    EXPECT_EQ(memo().tabNav->currentIndex(), MemoWindowPanes::TreeTab);
    EXPECT_TRUE(program->tree().isVisible());
    EXPECT_EQ(program->tree().selectedNode().key(), ids[u"Brief an O'Neil"_s]);
}

TEST_F(TagsPanel, LeavingAChangedMemoFromTheTagViewAsksAndCancelKeepsIt)
{
    // The first program has to end before the second starts, see start(). The second gets its own
    // elements, and ids is filled again with theirs.
    program.reset();
    test::RunningProgram::Start manual;
    // With automatic saving on, leaving the memo would not raise the question that this test is
    // about.
    manual.autoSave = false;
    start(manual);
    const QString memoId = program->newTextMemo();
    program->typeText(u"Noch nicht gespeichert"_s);
    sidTag &panel = openTagsTab();
    program->answers().answer(Cancel);
    clickRow(*panel.rctRep, shownRows(*panel.rctRep).indexOf(u"Kostenplan"_s));
    // Exactly one question must have come. The checks below then show that the cancelled click
    // changed neither the current element, nor the tree's selection, nor the text.
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(memo().aktNode.DataKey, memoId);
    EXPECT_EQ(program->tree().selectedNode().key(), memoId);
    EXPECT_EQ(program->editor().text(), u"Noch nicht gespeichert"_s);
    EXPECT_TRUE(memo().hasUnsavedChanges());
    program->answers().answer(No); // the program's end asks again
}

TEST_F(TagsPanel, TheEditorRenamesAndMovesTheMenusTagsAtOnceAndWritesTheFile)
{
    program->clickNode(ids[u"Angebot Müller"_s]);
    sidTag &panel = openEditor();
    EXPECT_EQ(paneTitle(), u"Filter Choice to adapt"_s);
    EXPECT_EQ(panel.Dock->tool(u"Edit"_s)->Description(), u"Tags"_s) << "it names the other view";
    EXPECT_EQ(shownRows(*panel.rctRep), DefaultMenu);
    EXPECT_FALSE(QFile::exists(TagsFile::UserPath())) << "nothing written before a change";

    // The pointer over a tool names it in the pane's title until it leaves the bar.
    platform::CommandBar *top = panel.Dock->bar(u"MenuTop"_s);
    // Hovering the action sends the same signal as the pointer would, without moving a real
    // pointer. The Leave event below goes to the tool bar itself, because that is what restores
    // the title.
    panel.Dock->actionOf(top->entry(u"Delete"_s))->hover();
    EXPECT_EQ(paneTitle(), u"> Remove Tag"_s);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(panel.findChild<QToolBar *>(u"MenuTop"_s), &leave);
    EXPECT_EQ(paneTitle(), u"Filter Choice to adapt"_s);

    // The first row one up moves nothing but writes the file: the default menu's 7 tags.
    clickRow(*panel.rctRep, 0);
    // A first row cannot go up, so the test moves it down and up again. The order is as before,
    // but the file has now been written.
    EXPECT_FALSE(panel.Dock->tool(u"MoveUp"_s)->Enabled());
    program->click(*panel.Dock, u"MoveDown"_s);
    program->click(*panel.Dock, u"MoveUp"_s);
    EXPECT_EQ(menuTags(bars()), DefaultMenu);
    platform::PropertyBag file = userFile();
    // One key is Count. The 7 tags and the closing 0 have two keys each, which makes 16, and the
    // 209 tags outside the menu have two each, which makes 418. Together that is 435.
    EXPECT_EQ(file.keys().size(), 1 + 2 * 8 + 2 * 209);
    EXPECT_EQ(fileMenu(file), (QList<int>{178, 179, 26, 237, 213, 214, 215}));

    // F2 renames in place; the menu, the file and the path status take the new name.
    clickRow(*panel.rctRep, 1);
    QTest::keyClick(panel.rctRep->view(), Qt::Key_F2);
    // The line edit is a child of the viewport while a row is being edited, so finding it visible
    // proves that F2 opened the editor.
    QLineEdit *edit = panel.rctRep->view()->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(edit && edit->isVisible());
    // The old name is selected so that the typed text replaces it instead of being added to it.
    edit->selectAll();
    typeInto(edit, u"Erledigen für Zoë"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(menuTags(bars()).at(1), u"Erledigen für Zoë"_s);
    EXPECT_EQ(userFile().ReadProperty(u"Bez179"_s).toString(), u"Erledigen für Zoë"_s);

    // "To Do" two down: the menu and the file follow, the moved row stays focused.
    program->click(*panel.Dock, u"MoveDown"_s);
    // "To Do" starts at index 1, passes "Red Flag" to index 2 and "Idea" to index 3. Its number
    // 179 makes the same way in the file.
    program->click(*panel.Dock, u"MoveDown"_s);
    const QStringList moved{u"Important"_s,
                            u"Red Flag"_s,
                            u"Idea"_s,
                            u"Erledigen für Zoë"_s,
                            u"Priority High"_s,
                            u"Priority Normal"_s,
                            u"Priority Low"_s};
    EXPECT_EQ(menuTags(bars()), moved);
    EXPECT_EQ(shownRows(*panel.rctRep), moved);
    EXPECT_EQ(panel.rctRep->focusedRow().index(), 3);
    EXPECT_EQ(fileMenu(userFile()), (QList<int>{178, 26, 237, 179, 213, 214, 215}));

    // The tag view shows the new name as the group of its elements.
    program->click(*panel.Dock, u"Edit"_s);
    // "Edit" switches between the editor and the tag view in both directions. The title tells
    // which one is in front.
    EXPECT_EQ(paneTitle(), u"Tags"_s);
    EXPECT_TRUE(shownRows(*panel.rctRep).contains(u"[Erledigen für Zoë]"_s));

    // The next start builds the same menu from the file.
    program->restart();
    EXPECT_EQ(menuTags(program->mainBars()), moved);
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(TagsPanel, ARemovedTagStaysOnItsElementsAndThePickerOffersItAgain)
{
    program->clickNode(ids[u"Angebot Müller"_s]);
    sidTag &panel = openEditor();
    clickRow(*panel.rctRep, 0);
    // Takes the tool's way into the editor, where the test before used F2.
    program->click(*panel.Dock, u"Rename"_s);
    QLineEdit *edit = panel.rctRep->view()->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(edit && edit->isVisible());
    edit->selectAll();
    typeInto(edit, u"Wichtig!"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits after its key
    ASSERT_EQ(menuTags(bars()).first(), u"Wichtig!"_s);
    program->click(*panel.Dock, u"Delete"_s);
    EXPECT_TRUE(program->answers().shown().isEmpty()) << "no question";
    EXPECT_EQ(menuTags(bars()), DefaultMenu.mid(1));
    // The tag's command goes from the bars together with its menu entry, so no shortcut to it is
    // left under that key.
    EXPECT_EQ(bars().tool(u"T178"_s), nullptr);
    EXPECT_EQ(shownRows(*panel.rctRep), DefaultMenu.mid(1));
    EXPECT_EQ(panel.rctRep->focusedRow().index(), 0) << "the row after it";

    // The element keeps its tag in the database and in the tree, and the tag view lists it.
    EXPECT_EQ(test::memoFileColumn(program->database(), u"Tag"_s, ids[u"Angebot Müller"_s]).toInt(),
              178);
    // Removing a tag from the menu must not touch the elements. The database and the tree's
    // picture are checked apart because each could lose the tag alone.
    EXPECT_EQ(program->tree().node(ids[u"Angebot Müller"_s]).tagPicture(), 178);
    program->click(*panel.Dock, u"Edit"_s);
    EXPECT_TRUE(shownRows(*panel.rctRep).contains(u"[Wichtig!]"_s));
    EXPECT_EQ(panel.Dock->comboBox(u"cboFilter"_s)->findText(u"Wichtig!"_s), -1)
            << "the filter offers the menu's tags only";

    // The picker offers it again, under the name it was given.
    program->click(*panel.Dock, u"Edit"_s);
    clickRow(*panel.rctRep, 0);
    withPicker(panel, [&](frmTagAddItem &picker) {
        const QStringList offered = pickerRows(picker);
        EXPECT_TRUE(offered.contains(u"Wichtig!"_s));
        EXPECT_FALSE(offered.contains(u"To Do"_s)) << "a tag of the menu";
        // With the program's own tags 216 can be picked, less those in the menu. Six are left
        // there after the removal, so 210 are offered.
        EXPECT_EQ(offered.size(), 216 - 6);
        EXPECT_FALSE(picker.cmdOK->isEnabled());
        chooseInPicker(picker, {u"Wichtig!"_s});
    });
    EXPECT_EQ(menuTags(bars()), QStringList{u"Wichtig!"_s} + DefaultMenu.mid(1));
    EXPECT_EQ(fileMenu(userFile()), (QList<int>{178, 179, 26, 237, 213, 214, 215}));
}

TEST_F(TagsPanel, SeveralPicksGoAboveTheFocusedRowTheLastOnTop)
{
    program->clickNode(ids[u"Angebot Müller"_s]);
    sidTag &panel = openEditor();
    clickRow(*panel.rctRep, 1); // "To Do"
    withPicker(panel, [&](frmTagAddItem &picker) {
        // Typing narrows the list at each key; emptying the box shows all again.
        picker.txtFilter->setFocus();
        EXPECT_TRUE(picker.txtFilter->text().isEmpty()) << "the placeholder goes with the focus";
        // The filter matches inside a name, not just at its start: "ppro" finds "Approved". Two
        // Backspaces leave "pp", which "Appointment" contains too.
        QTest::keyClicks(picker.txtFilter, u"ppro"_s);
        EXPECT_EQ(pickerRows(picker), QStringList{u"Approved"_s});
        QTest::keyClick(picker.txtFilter, Qt::Key_Backspace);
        QTest::keyClick(picker.txtFilter, Qt::Key_Backspace);
        EXPECT_EQ(pickerRows(picker), (QStringList{u"Appointment"_s, u"Approved"_s}));
        picker.txtFilter->clear();
        EXPECT_EQ(picker.rctRep->rowCount(), 216 - 7);
        // Each pick goes in at the focused index 1 and pushes the earlier ones down: first Anchor,
        // then Approved above it, then Back above both. "To Do" ends at index 4.
        chooseInPicker(picker, {u"Anchor"_s, u"Approved"_s, u"Back"_s});
    });
    EXPECT_EQ(menuTags(bars()),
              (QStringList{u"Important"_s, u"Back"_s, u"Approved"_s, u"Anchor"_s, u"To Do"_s}
               + DefaultMenu.mid(2)));
    EXPECT_EQ(shownRows(*panel.rctRep), menuTags(bars()));
    EXPECT_EQ(panel.rctRep->focusedRow().index(), 1) << "the row index kept: the last one inserted";
    // The seven tags of the default menu and the three picks.
    EXPECT_EQ(fileMenu(userFile()).size(), 10);

    // A picked tag is a tag command of the menu like any other.
    program->clickMenuItem(bars(),
                           u"NodeTag"_s,
                           u"T"_s + QString::number(fileMenu(userFile()).at(1)));
    // The number of "Back" is taken from the file, position 2 of the menu, instead of being
    // written here. The menu command and the database must both use that number.
    EXPECT_EQ(test::memoFileColumn(program->database(), u"Tag"_s, ids[u"Angebot Müller"_s]).toInt(),
              fileMenu(userFile()).at(1));
}

TEST_F(TagsPanel, AnEmptyMenuEndsAtPositionOneAndComesBackEmpty)
{
    program->clickNode(ids[u"Angebot Müller"_s]);
    sidTag &panel = openEditor();
    // Row 0 is clicked in each pass because the rows move up after a removal. Seven passes empty
    // the list.
    for (int i = 0; i < DefaultMenu.size(); ++i) {
        clickRow(*panel.rctRep, 0);
        program->click(*panel.Dock, u"Delete"_s);
    }
    EXPECT_EQ(shownRows(*panel.rctRep), QStringList{});
    EXPECT_EQ(panel.rctRep->emptyText(), u"No Tags."_s);
    for (const char *key : {"Delete", "Rename", "MoveUp", "MoveDown"})
        EXPECT_FALSE(panel.Dock->tool(QString::fromLatin1(key))->Enabled()) << key;
    const platform::PropertyBag file = userFile();
    // The 0 that ends the menu has moved up to the first position, and "Without Tag" keeps its
    // name under number 0.
    EXPECT_EQ(file.ReadProperty(u"Pos1"_s).toDouble(), 0.0);
    EXPECT_EQ(file.ReadProperty(u"Bez0"_s).toString(), u"Without Tag"_s);
    EXPECT_EQ(menuTags(bars()), QStringList{});

    // An empty menu is a valid choice of the user, so the next start must neither report it nor
    // put the default menu in its place.
    program->restart();
    EXPECT_EQ(menuTags(program->mainBars()), QStringList{});
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(TagsPanel, CountComesFromTheUsersFileAndStaysInIt)
{
    // A user file of an older program with 40 pictures, tag 30 in its menu.
    platform::PropertyBag older;
    // Count is stored as a 16-bit integer and the positions as doubles, so the reader must cope
    // with both kinds of number.
    older.WriteProperty(TagsFile::CountKey, QVariant::fromValue(qint16(40)));
    older.WriteProperty(TagsFile::PosKey(1), 30.0);
    older.WriteProperty(TagsFile::BezKey(30), u"Dreißig"_s);
    older.WriteProperty(TagsFile::PosKey(2), 0.0);
    // Fifteen names, 25 to 40 without 30, which has its own above. They differ from the program's
    // names, so the picker shows which file it took them from.
    for (int tag = 25; tag <= 40; ++tag)
        if (tag != 30)
            older.WriteProperty(TagsFile::BezKey(tag), u"Früher %1"_s.arg(tag));
    ASSERT_TRUE(TagsFile::Write(TagsFile::UserPath(), older));
    program->restart();
    program->clickNode(ids[u"Angebot Müller"_s]);
    EXPECT_EQ(menuTags(bars()), QStringList{u"Dreißig"_s});
    sidTag &panel = openEditor();
    // No row has been clicked, and none may have the focus here, because a focused row would
    // decide where the picks are inserted.
    ASSERT_FALSE(panel.rctRep->focusedRow());
    QStringList picked;
    withPicker(panel, [&](frmTagAddItem &picker) {
        EXPECT_EQ(picker.rctRep->rowCount(), 40 - 24 - 1) << "25 to 40 without 30";
        picked = pickerRows(picker).mid(0, 2);
        EXPECT_EQ(picked, (QStringList{u"Früher 25"_s, u"Früher 26"_s}))
                << "the names of the user's file";
        chooseInPicker(picker, picked);
    });
    EXPECT_EQ(menuTags(bars()), QStringList{u"Dreißig"_s} + picked)
            << "without a focused row each goes before \"Without Tag\", in the order handled";
    // The editor has written the file again by now, and it must keep the 40 it read instead of the
    // program's own larger number of tags.
    EXPECT_EQ(userFile().ReadProperty(TagsFile::CountKey).toInt(), 40);
}

TEST_F(TagsPanel, AFileCutHalfWayIsRefusedAndTheProgramsMenuStandsIn)
{
    program->clickNode(ids[u"Angebot Müller"_s]);
    sidTag &panel = openEditor();
    clickRow(*panel.rctRep, 0);
    // The removal makes the program write the user file, so there is a real one to cut.
    program->click(*panel.Dock, u"Delete"_s);
    QFile file(TagsFile::UserPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();

    // The box comes up during the start, inside restart(), so the answer has to be ready before
    // it.
    program->answers().answer(Ok);
    program->restart();
    ASSERT_EQ(program->answers().shown().size(), 1);
    const test::ShownBox &report = program->answers().shown().first();
    EXPECT_TRUE(report.title.contains(u"Procedure: \"Tags Initialization\""_s))
            << report.title.toStdString();
    EXPECT_TRUE(report.prompt.contains(u"Tags.dat can not be read."_s))
            << report.prompt.toStdString();
    // "Important" is back although it was removed above. The refused file is not used in part, so
    // the removal stored in it has no effect.
    EXPECT_EQ(menuTags(program->mainBars()), DefaultMenu);
}

TEST_F(TagsPanel, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
    program->clickNode(ids[u"Angebot Müller"_s]);
    sidTag &panel = openEditor();
    // A folder where the file should go: nothing can replace it.
    ASSERT_TRUE(QDir().mkpath(TagsFile::UserPath() + u"/inside"_s));
    clickRow(*panel.rctRep, 0);
    // The failed write raises its box within the click, so the answer is set first.
    program->answers().answer(Ok);
    program->click(*panel.Dock, u"Delete"_s);
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_TRUE(program->answers().shown().first().title.contains(
            u"Procedure: \"Custom Icon Settings\""_s))
            << program->answers().shown().first().title.toStdString();
    // The folder and its content must still be there. An attempt to write may not clear away what
    // stands in the file's place.
    EXPECT_TRUE(QFileInfo(TagsFile::UserPath() + u"/inside"_s).isDir());
    EXPECT_EQ(menuTags(bars()), DefaultMenu.mid(1))
            << "the menu keeps the change for the next save";
}
