// The list view of a memo window docked in the real main window, driven like a user: opening
// a folder, the grouping box, Enter and double clicks on rows, the vanished folder, the saved
// layout across a restart, the context menu, Ctrl+click on the header, Delete, hovering and
// drops of memo database files.
#include "ProgramWithProjects.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/FolderListRows.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <memowindow/frmRepFieldChooser.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/docking/DocumentHost.h>
#include <platform/reportlist/ReportFieldChooser.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/VBFormat.h>
#include <platform/treeview/TreeView.h>

#include <support/MsgBoxAnswers.h>
#include <support/TestEnvironment.h>

#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using qx::frmMemo;
using qx::MemoSchema::RootID;
using qx::platform::ReportList;
using qx::platform::ReportOrder;
using qx::platform::ReportRow;
namespace Rows = qx::FolderListRows;

namespace {

// Drives the list with real mouse and key events and reads the result back from its rows, the
// tree, the status bar and the database. The helpers work on the window that memo points to, so a
// test that closes and reopens the window must set memo again before using them.
class FolderListWindow : public qx::test::ProgramWithProjects
{
protected:
    ReportList &list() const { return *memo->rctAuswahl; }
    // Goes from the bar's entry to the widget that shows it. The cast gives null if that widget is
    // no combo box, which chooseGrouping() checks.
    QComboBox *grouping() const
    {
        auto *dock = memo->DockFormat;
        return qobject_cast<QComboBox *>(
                dock->widgetOf(dock->bar(u"Auswahl"_s)->entry(u"cboGrpTyp"_s)));
    }
    // Chooses the entry at position (1 "None" to 6 "by Editor") with the keyboard.
    void chooseGrouping(int position)
    {
        QComboBox *box = grouping();
        ASSERT_TRUE(box);
        box->setFocus();
        // Home goes to index 0, and each Down moves one further: position 2 takes one Down and
        // ends at index 1. The last check catches a box that did not follow the keys. A failed
        // assertion here leaves only this helper, not the calling test.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 1; i < position; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), position - 1);
    }
    // rowRect() is in the coordinates of the list, while mouse events go to the viewport of the
    // inner view, so the point has to be mapped between the two.
    QPoint centreOf(const ReportRow &row) const
    {
        return list().view()->viewport()->mapFrom(&list(), list().rowRect(row).center());
    }
    void clickRow(const ReportRow &row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(list().view()->viewport(), Qt::LeftButton, modifiers, centreOf(row));
    }
    // The header has a viewport of its own, so the column's centre is mapped into that one and not
    // into the rows' viewport.
    void clickHeader(int column, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *header = list().header()->viewport();
        QTest::mouseClick(header,
                          Qt::LeftButton,
                          modifiers,
                          header->mapFrom(&list(), list().headerRect(column).center()));
    }
    // The rows from top to bottom as the list has them now, with group captions in brackets, so
    // that "[Folder]" cannot be mistaken for an element of that title. Tests use the index of a
    // text here as the row number in the list.
    QStringList shown() const
    {
        QStringList texts;
        for (int i = 0; i < list().rowCount(); ++i) {
            const ReportRow row = list().row(i);
            texts << (row.isGroupRow() ? u'[' + row.groupCaption() + u']'
                                       : row.record()->item(Rows::ColTitle).value().toString());
        }
        return texts;
    }
    // Plays a drag in two steps, as Qt delivers it: the enter event decides whether the target
    // takes the data, and only then does the drop follow. A refusal at either step returns false.
    // The events are sent synchronously, so the mime data on the stack outlives their handling.
    bool drop(const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QWidget *target = list().view()->viewport();
        QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(30, 30), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        // Lets work that the drop put off until later finish, so the caller can check its outcome
        // at once.
        QCoreApplication::processEvents();
        return dropped.isAccepted();
    }
    // Asks for the entry's own visible flag, which says whether the menu offers it, whether or not
    // the menu is open.
    bool menuEntryShown(const QString &key) const
    {
        return memo->DockFormat->tool(u"ktxListMenu"_s)->item(key)->Visible();
    }

};

} // namespace

TEST_F(FolderListWindow, AFolderOpensAsListGroupedByTheChoiceAndTheRowAfterAGroupRowOpens)
{
    clickNode(projects);
    EXPECT_TRUE(list().isVisible());
    // Ungrouped, the list has one row for each element: the 2 folders and 8 memos of the status
    // bar make 10.
    EXPECT_EQ(list().rowCount(), 10);
    EXPECT_EQ(status(u"StatZe"_s), u"Folder: 2"_s);
    EXPECT_EQ(status(u"StatSp"_s), u"Memos: 8"_s);
    EXPECT_EQ(grouping()->currentText(), u"None"_s);

    chooseGrouping(2);
    EXPECT_EQ(list().groupOrder(), (ReportOrder{{Rows::ColType, true}}));
    ASSERT_TRUE(list().row(0).isGroupRow());
    EXPECT_EQ(list().row(0).groupCaption(), u"Calculation Memo"_s);
    // The fallback is 1, so reading 2 shows that the choice was really stored.
    EXPECT_EQ(qx::Global::ReadFormSetting(*memo, u"GrpFilter"_s, 1), 2);

    // The second row, the first element of the first group, opens with Enter.
    clickRow(list().row(1));
    QTest::keyClick(list().view(), Qt::Key_Return);
    // Row 0 is the caption, so row 1 is the first element. Opening it changes the current node and
    // moves the focus from the list to the tree.
    EXPECT_EQ(memo->aktNode.DataKey, ids.value(u"Kosten"_s));
    EXPECT_TRUE(memo->treMemo->hasFocus());
}

TEST_F(FolderListWindow, EnterOnAGroupRowOrAFolderRowAndDoubleClickOnAMemoRow)
{
    clickNode(projects);
    chooseGrouping(2);
    clickRow(list().row(0));
    QTest::keyClick(list().view(), Qt::Key_Return);
    EXPECT_EQ(memo->aktNode.DataKey, projects); // a group row opens nothing

    // An empty folder opens as its own empty list; the focus goes to the tree.
    const int folderGroup = shown().indexOf(u"[Folder]"_s);
    // The element below the caption is the only folder needed here; its row number depends on the
    // grouping, so it is looked up and not written as a number.
    clickRow(list().row(folderGroup + 1));
    QTest::keyClick(list().view(), Qt::Key_Return);
    EXPECT_EQ(memo->aktNode.DataKey, ids.value(u"Briefe"_s));
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_EQ(status(u"StatSp"_s), u"Memos: 0"_s);
    EXPECT_TRUE(memo->treMemo->hasFocus());

    // The list now shows the empty folder, so the project folder has to be opened again before its
    // rows can be searched.
    clickNode(projects);
    const int textRow = shown().indexOf(u"Notiz Ä"_s);
    QTest::mouseDClick(list().view()->viewport(), Qt::LeftButton, {}, centreOf(list().row(textRow)));
    EXPECT_EQ(memo->aktNode.DataKey, ids.value(u"Notiz Ä"_s));
    EXPECT_EQ(memo->aktNode.Picture, 10);
}

TEST_F(FolderListWindow, AFolderGoneMeanwhileIsReportedAndTheRootOpens)
{
    clickNode(projects);
    // Another workstation deletes the folder.
    run(u"DELETE FROM %1 WHERE Parent=?"_s.arg(table()), projects);
    // The children go first and then the folder itself, both straight in the table, so the window
    // knows nothing of it and its tree still shows the folder.
    run(u"DELETE FROM %1 WHERE ID=?"_s.arg(table()), projects);
    // The answer has to be waiting before the grouping changes, because the message appears while
    // that change is still being handled.
    answers().answer(1);
    chooseGrouping(2);
    // Choosing a grouping fills the list again, and that is when the missing folder is noticed.
    // Exactly one message may appear.
    ASSERT_EQ(answers().shown().size(), 1);
    EXPECT_EQ(answers().shown().at(0).title, u"Data not available."_s);
    EXPECT_EQ(answers().shown().at(0).prompt,
              u"Meanwhile, the memo folder has been deleted or has been moved!"_s);
    // The window falls back to the root in both places that hold a position, its current node and
    // the tree's selection, so the two stay in step.
    EXPECT_EQ(memo->aktNode.DataKey, RootID);
    EXPECT_EQ(memo->treMemo->selectedNode().dataKey(), RootID);
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_EQ(status(u"StatZe"_s), u"Folder: 0"_s);
}

TEST_F(FolderListWindow, TheLayoutAndTheGroupingChoiceSurviveARestart)
{
    clickNode(projects);
    chooseGrouping(2);
    // Sorting by title leaves the grouping alone: the restart below has to bring back both orders,
    // each from its own part of the layout.
    clickHeader(Rows::ColTitle);
    EXPECT_EQ(list().sortOrder(), (ReportOrder{{Rows::ColTitle, true}}));
    list().header()->resizeSection(Rows::ColTitle, 260);
    // Closing the document ends this memo window, so what the reopened one shows can only come
    // from stored settings.
    ASSERT_TRUE(main->Documents->closeDocument(main->Documents->activeKey()));

    main->OeffneMemo(program->databasePath());
    // The old pointer belongs to the closed window, and list() and grouping() go through it, so it
    // is replaced before they are used again.
    memo = &program->memoWindow();
    // Both orders are back before any folder is opened; the click below only supplies the rows.
    EXPECT_EQ(list().sortOrder(), (ReportOrder{{Rows::ColTitle, true}}));
    EXPECT_EQ(list().groupOrder(), (ReportOrder{{Rows::ColType, true}}));
    EXPECT_EQ(grouping()->currentText(), u"by Type"_s);
    clickNode(projects);
    // The groups follow the type and the titles are sorted within each group. The expected list
    // has Handbuch.pdf under the calculation caption, between Budget and Kosten.
    EXPECT_EQ(shown().mid(0, 4),
              (QStringList{u"[Calculation Memo]"_s, u"Budget"_s, u"Handbuch.pdf"_s, u"Kosten"_s}));
}

TEST_F(FolderListWindow, TheContextMenuOffersTheGroupCommandsOnlyWhileGrouped)
{
    clickNode(projects);
    QMenu *menu = memo->DockFormat->popupMenu(u"ktxListMenu"_s);
    // Row 1 is an element row both with and without grouping, so the same click serves both halves
    // of the test.
    const auto rightClickRows = [&] {
        QTest::mouseClick(list().view()->viewport(), Qt::RightButton, {}, centreOf(list().row(1)));
    };
    rightClickRows();
    EXPECT_TRUE(menu->isVisible());
    for (const QString &key : {u"GroupRowSortUp"_s, u"GroupRowSortDown"_s, u"GroupsOpen"_s,
                               u"GroupsClose"_s})
        EXPECT_FALSE(menuEntryShown(key)) << key.toStdString();
    EXPECT_TRUE(menuEntryShown(u"FieldChooser"_s));
    EXPECT_TRUE(menuEntryShown(u"SelRowsDelete"_s));
    menu->hide();

    chooseGrouping(2);
    rightClickRows();
    // The groups run upwards after choosing a grouping, so only the opposite direction is offered.
    // Once they run downwards, the two entries change places.
    EXPECT_FALSE(menuEntryShown(u"GroupRowSortUp"_s));
    EXPECT_TRUE(menuEntryShown(u"GroupRowSortDown"_s));
    EXPECT_TRUE(menuEntryShown(u"GroupsOpen"_s));
    menu->hide();
    memo->DockFormat->Execute(memo->DockFormat->tool(u"GroupRowSortDown"_s));
    // Sorting the groups downwards brings the caption that stood last to the top.
    EXPECT_EQ(shown().first(), u"[Text Memo]"_s);
    rightClickRows();
    EXPECT_TRUE(menuEntryShown(u"GroupRowSortUp"_s));
    EXPECT_FALSE(menuEntryShown(u"GroupRowSortDown"_s));
    menu->hide();
    memo->DockFormat->Execute(memo->DockFormat->tool(u"GroupsClose"_s));
    // With the groups closed only their captions remain as rows, one for each of the 4 groups.
    EXPECT_EQ(list().rowCount(), 4);

    // Not over the group-by box.
    QTest::mouseClick(list().groupBox(), Qt::RightButton, {}, QPoint(20, 10));
    // The menu was hidden before this click, so finding it invisible means that the click did not
    // open it.
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(FolderListWindow, OnlyAPlainCtrlClickOnTheHeaderClearsTheSortOrder)
{
    clickNode(projects);
    clickHeader(Rows::ColTitle);
    // With Shift held as well, the click must neither clear the order nor turn it round, so the
    // ascending title order of the first click is still expected.
    clickHeader(Rows::ColTitle, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(list().sortOrder(), (ReportOrder{{Rows::ColTitle, true}}));
    clickHeader(Rows::ColTitle, Qt::ControlModifier);
    EXPECT_TRUE(list().sortOrder().isEmpty());
    EXPECT_EQ(shown().first(), u"Briefe"_s); // back in position order
}

TEST_F(FolderListWindow, TheSelectionEnablesDeletingAndDeleteDeletesTheSelectedElements)
{
    clickNode(projects);
    chooseGrouping(2);
    const auto enabled = [&](const QString &key) {
        return memo->DockFormat->tool(key)->Enabled();
    };
    EXPECT_FALSE(enabled(u"SelRowsDelete"_s)); // every fill starts without a selection
    // A selected caption is not an element, so the three commands stay disabled although a row is
    // selected.
    clickRow(list().row(0));
    for (const QString &key : {u"SelRowsDelete"_s, u"NodesMove"_s, u"NodesCopy"_s})
        EXPECT_FALSE(enabled(key)) << key.toStdString();
    QTest::keyClick(list().view(), Qt::Key_Delete);
    EXPECT_TRUE(answers().shown().isEmpty()); // only a group row: Delete does nothing

    // The PDF memo and the budget, the group row not among them.
    clickRow(list().row(2), Qt::ControlModifier);
    // Ctrl adds to the selection, so the caption clicked earlier is still part of it. The question
    // then counts one PDF memo and one calculation memo, which shows that the caption is left out.
    clickRow(list().row(3), Qt::ControlModifier);
    for (const QString &key : {u"SelRowsDelete"_s, u"NodesMove"_s, u"NodesCopy"_s})
        EXPECT_TRUE(enabled(key)) << key.toStdString();
    // Queued before the key press, because the question is asked while the key is being handled.
    answers().answer(6);
    QTest::keyClick(list().view(), Qt::Key_Delete);
    ASSERT_EQ(answers().shown().size(), 1);
    EXPECT_TRUE(answers().shown().at(0).prompt.contains(u"Number of the to be deleted PDF Memos: 1"_s));
    EXPECT_TRUE(answers().shown().at(0).prompt.contains(
            u"Number of the to be deleted Calculation Memos: 1"_s));
    for (const QString &title : {u"Handbuch.pdf"_s, u"Budget"_s}) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_FALSE(shown().contains(title));
        // Checks only that the element no longer hangs under the project folder, not where it
        // went.
        EXPECT_NE(value(u"SELECT Parent FROM %1 WHERE ID=?"_s.arg(table()), ids.value(title))
                          .toString(),
                  projects);
    }
    // Kosten stands in the same group as the deleted rows but was not selected, so it must
    // survive.
    EXPECT_TRUE(shown().contains(u"Kosten"_s));
}

TEST_F(FolderListWindow, HoveringLightsOneElementRowAtATime)
{
    clickNode(projects);
    chooseGrouping(2);
    const QColor hover(238, 243, 249);
    QTest::mouseMove(list().view()->viewport(), centreOf(list().row(2)));
    EXPECT_EQ(list().cellColours(list().row(2), Rows::ColTitle).backColour, hover);
    EXPECT_NE(list().cellColours(list().row(3), Rows::ColTitle).backColour, hover);
    // Moving onto a caption does two things: the caption itself stays unlit, and the element row
    // lit before loses its colour.
    QTest::mouseMove(list().view()->viewport(), centreOf(list().row(0)));
    EXPECT_NE(list().cellColours(list().row(0), Rows::ColTitle).backColour, hover);
    EXPECT_NE(list().cellColours(list().row(2), Rows::ColTitle).backColour, hover);
}

TEST_F(FolderListWindow, AMemoDatabaseDroppedOnTheListOpensOthersAreRefused)
{
    clickNode(projects);
    QTemporaryDir other;
    // The extension is in capitals here, so opening this file below also shows that its case does
    // not matter.
    const QString copy = other.filePath(u"Kopie.QXR"_s);
    ASSERT_TRUE(QFile::copy(qx::test::binDir() + u"/res/mem.tpl"_s, copy));
    // QFile::copy takes over the permissions of its source, so a template that is read-only would
    // otherwise give a database that cannot be written.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    const QString text = other.filePath(u"notes.txt"_s);
    QFile(text).open(QIODevice::WriteOnly);

    EXPECT_FALSE(drop({QUrl::fromLocalFile(text)}));
    // The path ends like a memo database, but the URL is not a local file, so it must be refused.
    EXPECT_FALSE(drop({QUrl(u"https://example.org/a.qxr"_s)}));
    // A tree node cannot be dropped on the list.
    std::unique_ptr<QMimeData> node(memo->treMemo->createNodeDragData());
    QDragEnterEvent enter(QPoint(30, 30), Qt::MoveAction, node.get(), Qt::LeftButton, {});
    QApplication::sendEvent(list().view()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // None of the refused drags may have opened a window.
    EXPECT_EQ(main->Documents->count(), 1);

    EXPECT_TRUE(drop({QUrl::fromLocalFile(copy)}));
    EXPECT_EQ(main->Documents->count(), 2);
    // The dropped database gets a window of its own, which becomes the current one; memo still
    // points to the first.
    ASSERT_NE(qx::Global::CurrentMemoWindow, memo);
    EXPECT_EQ(qx::Global::CurrentMemoWindow->DBPfad, copy);
}

TEST_F(FolderListWindow, TheFieldChooserOffersTheHiddenColumns)
{
    clickNode(projects);
    // The chooser lists hidden columns, so hiding this one must make it the single entry.
    list().column(Rows::ColCreator)->setVisible(false);
    memo->DockFormat->Execute(memo->DockFormat->tool(u"FieldChooser"_s));
    qx::frmRepFieldChooser *chooser = qx::frmRepFieldChooser::Current();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), u" Field selection"_s);
    // The link is checked from the list's side: it must use the very chooser control that sits in
    // the window.
    EXPECT_EQ(list().fieldChooser(), chooser->Chooser);
    ASSERT_EQ(chooser->Chooser->count(), 1); // the id column is kept out
    EXPECT_EQ(chooser->Chooser->item(0)->text(), u"Created by"_s);
    chooser->close();
}

TEST_F(FolderListWindow, TheDateColumnsShowEveryDateUnshortened)
{
    clickNode(projects);
    const QFontMetrics metrics(list().view()->font());
    for (int column : {Rows::ColCreated, Rows::ColModified}) {
        // What is left for the text once the margins are taken off: a header 130 wide leaves 124.
        const int room = list().headerRect(column).width() - 6; // the cell's margins
        for (int i = 0; i < list().rowCount(); ++i) {
            const ReportRow row = list().row(i);
            if (row.isGroupRow())
                continue;
            const QString shown
                    = qx::platform::vb::Format(row.record()->item(column).value().toDateTime(),
                                               u"General Date"_s);
            SCOPED_TRACE(shown.toStdString());
            // elidedText() returns the string unchanged when it fits and a shortened one with an
            // ellipsis when it does not, so equality means that the whole date has room.
            EXPECT_EQ(metrics.elidedText(shown, Qt::ElideRight, room), shown);
        }
    }
    EXPECT_EQ(list().timeColumnWidth(900), 900) << "a wider layout stays";
}
