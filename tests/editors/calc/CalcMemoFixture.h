// A calculation memo editor over a stand-in memo window: the real grid, function bar and
// journal, the main window's tools the editor reads and sets, its copy grid, and a session with
// the rights.
#pragma once

#include <controls/SprSel.h>
#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/CalcMemoHost.h>
#include <editors/calc/FunctionBar.h>
#include <editors/calc/clsSpread.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>

#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>

#include <QTest>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <memory>

namespace qx::test {

// Gives a CalcMemoEditor the host it needs without the real main window. The constructor prepares
// tools, copy grid and rights, then creates the editor and loads a new memo, so a test can start
// at once and calls show when it needs a visible, focused grid. Commands go in through edit. What
// the editor asks of its host comes back through the overrides, which either pass on the members
// here or count and record the call for the tests.
class StandInCalcWindow final : public CalcMemoHost
{
public:
    StandInCalcWindow()
    {
        using platform::ToolKind;
        platform::CommandBar *bar = dockFormat.addBar(QStringLiteral("FormatXL"),
                                                      platform::BarKind::ToolBar);
        for (const char *key : {"Save", "Bold", "Multiline"})
            bar->addEntry(dockFormat.addTool(QString::fromLatin1(key), ToolKind::Button));
        dockFormat.tool(QStringLiteral("Save"))->setEnabled(false);
        // HotKeyEinfügen has an umlaut, so these keys are read as UTF-8; the plain ASCII lists get
        // by with fromLatin1.
        for (const char *key :
             {"Insert",     "InsertText",     "HotKeyEinfügen", "Cut",       "Copy",
              "Undo",       "Rueckg",         "RueckgAlle",     "Redo",      "Wdhlng",
              "WdhlngAlle", "SubRowOrColDel", "DeleteSplit",    "Chars",     "TSortUp",
              "TSortDown",  "GridH",          "GridV",          "GridHeadH", "GridHeadV",
              "RowFix",     "ColFix",         "CellFullDel"})
            dock.addTool(QString::fromUtf8(key), ToolKind::Button);
        dock.addTool(QStringLiteral("StatMsg"), ToolKind::StatusPane);
        for (const char *key : {"RowFix", "ColFix"})
            dock.tool(QString::fromLatin1(key))->setCaption(QStringLiteral("Freeze Panes"));
        // Without rows and columns the copy grid holds no cells at the start.
        copyGrid.sheet(1).setMaxRows(0);
        copyGrid.sheet(1).setMaxColumns(0);
        // Has to come before the editor loads the memo. A test that needs other rights at loading
        // changes them and calls LoadCalcMemo again.
        memo.rRead = memo.rEdit = memo.rExp = true;
        memo.aktNode = {QStringLiteral("{CA1C0000-0000-4000-8000-000000000001}"),
                        QStringLiteral("{CA1C0000-0000-4000-8000-000000000001}"),
                        QStringLiteral("Kalkulation für Müller's Kunden"),
                        MemoContent::CalcMemo};
        window.resize(900, 600);
        editor = std::make_unique<CalcMemoEditor>(*this, &window);
        editor->page()->resize(900, 600);
        // A new memo, as its opening leaves it.
        editor->LoadCalcMemo(std::nullopt, /*memoVisible*/ true, {});
    }

    void show()
    {
        window.show();
        // The focus is set only after the window has appeared, as a window that is not yet on
        // screen may not take it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        grid().setFocus();
    }
    platform::grid::SpreadGrid &grid() { return *editor->sprGrid; }
    platform::grid::Sheet &sheet() { return editor->sprGrid->sheet(); }
    clsSpread &spread() { return editor->spread(); }
    FunctionBar &bar() { return *editor->panFunc; }
    // Runs a command of the main window by its key, as the router hands it over.
    void edit(const QString &key)
    {
        platform::CommandTool *tool = dock.tool(key);
        // The constructor adds just part of the commands; others, such as Printing or LinkURL, get
        // their tool at first use.
        if (!tool)
            tool = dock.addTool(key, platform::ToolKind::Button);
        // A command may take its tool out of the dock, as a noted memo link does, so the tool must
        // not be used after this call.
        editor->EditGRD(*tool);
    }
    // The key must belong to an existing tool, since tool gives null for an unknown one and the
    // result is used unchecked.
    bool mainEnabled(const QString &key) const { return dock.tool(key)->Enabled(); }
    bool saveEnabled() const { return dockFormat.tool(QStringLiteral("Save"))->Enabled(); }

    MemoSession &session() override { return memo; }
    platform::CommandBars &DockFormat() override { return dockFormat; }
    platform::CommandBars *mainDock() override { return &dock; }
    // The editor reports through this whether there is something to save, and saveEnabled reads
    // the same tool.
    void SaveButtonStatus(bool bEnabled) override
    {
        dockFormat.tool(QStringLiteral("Save"))->setEnabled(bEnabled);
    }
    platform::grid::Workbook *SprGU() override { return &copyGrid; }
    void SetRechte(bool) override {}
    QString activeControlName() const override { return activeControl; }
    bool MemoChange() override
    {
        ++memoChanges;
        return memoChangeAllowed;
    }
    void OpenDroppedMemoDatabase(const QMimeData *, int &effect) override
    {
        ++databasesOpened;
        // Differs on purpose from the CopyAction that the drop test expects, so an effect passed
        // through unchanged would show.
        effect = platform::grid::SpreadGrid::DropMove;
    }
    void ViewFolder() override { ++folderViews; }
    void archAdd(const QString &sFile) override { archived.append(sFile); }

    MemoSession memo;
    platform::CommandBars dock;
    platform::CommandBars dockFormat;
    platform::grid::Workbook copyGrid;
    QString activeControl = QStringLiteral("sprGrid");
    int memoChanges = 0;
    // Set to false, it makes MemoChange refuse the change; the call is counted either way.
    bool memoChangeAllowed = true;
    int databasesOpened = 0;
    int folderViews = 0;
    QStringList archived; // the files handed to archAdd, in order
    QWidget window;
    // Declared last and so destroyed first, while the session, the tools and the window it works
    // with still exist.
    std::unique_ptr<CalcMemoEditor> editor;
};

} // namespace qx::test
