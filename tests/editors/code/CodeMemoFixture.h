// A code memo editor over a stand-in memo window: a real code editor, the code toolbar and the
// main window's tools the commands read and set, and a session with the rights.
#pragma once

#include <editors/code/CodeMemoCommands.h>
#include <editors/code/CodeMemoHost.h>
#include <editors/code/CodeMemoSettings.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>

#include <platform/commandbars/CommandBars.h>
#include <platform/syntaxedit/SyntaxEdit.h>

#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <memory>

namespace qx::test {

// Plays the memo window for CodeMemoCommands. The overrides hand out real tools, editor and
// session, and count or record the calls that a real window would act on, so tests can check them.
class StandInCodeWindow final : public CodeMemoHost
{
public:
    // The order matters: tools first, then the editor and the toolbar, then the session's rights
    // and memo, and the commands last, since they are given this window as their host.
    StandInCodeWindow()
    {
        using platform::ToolKind;
        const QString format[] = {QStringLiteral("Save"), QStringLiteral("cboCodeSyntax"),
                                  QStringLiteral("CodeSfx"), QStringLiteral("CodeMemberList")};
        platform::CommandBar *bar = dockFormat.addBar(QStringLiteral("FormatCD"),
                                                      platform::BarKind::ToolBar);
        for (const QString &key : format) {
            // Only the syntax and the suffix are combo boxes; "Save" and "CodeMemberList" are
            // buttons.
            const bool combo = key == u"cboCodeSyntax" || key == u"CodeSfx";
            bar->addEntry(dockFormat.addTool(key, combo ? ToolKind::Combo : ToolKind::Button));
        }
        for (const char *key : {"Insert", "Cut", "Copy", "Undo", "Rueckg", "Redo", "Wdhlng",
                                "SelectAll", "SelectNone", "GoogleSuche", "WikiSuche",
                                "WoertbSuche", "Synonyms", "InsertText", "Printing"})
            dock.addTool(QString::fromLatin1(key), ToolKind::Button);
        for (const char *key : {"StatZe", "StatSp"})
            dock.addTool(QString::fromLatin1(key), ToolKind::StatusPane);
        platform::CommandTool *popup = dock.addTool(QStringLiteral("ktxCodePopup"), ToolKind::Popup);
        // The menu reuses the tools added above, so a state set on a tool also applies to its menu
        // entry. They must therefore exist before this loop.
        for (const char *key : {"Cut", "Copy", "GoogleSuche", "SelectAll", "SelectNone"})
            popup->addItem(dock.tool(QString::fromLatin1(key)));

        // A plain page in front of the editor makes the stack resemble a window with several
        // editors; isCodeEditorShown is true only while the editor's page is current.
        stack.addWidget(new QWidget);
        editor = new platform::SyntaxEdit(&stack);
        stack.addWidget(editor);
        stack.setCurrentWidget(editor);
        stack.resize(600, 400);
        // Created without a parent, so the unique_ptr is its sole owner.
        toolBar.reset(dockFormat.createToolBar(QStringLiteral("FormatCD"), nullptr));
        CodeMemoSettings::SetUpToolbar(*this);
        memo.rEdit = memo.rExp = true;
        memo.aktNode = {QStringLiteral("{C0DE0000-0000-4000-8000-000000000001}"),
                           QStringLiteral("{C0DE0000-0000-4000-8000-000000000001}"),
                           QStringLiteral("Abfrage für Müller's Kunden"),
                           MemoContent::CodeMemo};
        commands = std::make_unique<CodeMemoCommands>(*this);
        // Connected only after the commands exist, because both handlers dereference them.
        QObject::connect(editor, &platform::SyntaxEdit::CaretPositionChanged, editor,
                         [this](int line, int column) {
                             commands->synText_CaretPositionChanged(line, column);
                         });
        // As the memo window does: a change that leaves the caret in place counts as well.
        QObject::connect(editor, &platform::SyntaxEdit::textChanged, editor, [this] {
            commands->UpdateCodeTB();
        });
    }

    void show()
    {
        stack.show();
        // Waits until the window is really on screen; focus and visibility checks depend on it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&stack));
        editor->setFocus();
    }
    // Runs a command of the main window by its key, as the router hands it over.
    void edit(const QString &key)
    {
        // Commands without a tool in the constructor's lists, such as "ExportTxt", get a button on
        // first use, so any key can be run.
        platform::CommandTool *tool = dock.tool(key);
        if (!tool)
            tool = dock.addTool(key, platform::ToolKind::Button);
        commands->EditCode(*tool);
    }
    // Unlike edit, this adds nothing: the key has to be one of the four tools of the format bar.
    void toolbar(const QString &key) { commands->CodeDockClick(*dockFormat.tool(key)); }
    bool mainEnabled(const QString &key) const { return dock.tool(key)->Enabled(); }
    bool saveEnabled() const { return dockFormat.tool(QStringLiteral("Save"))->Enabled(); }

    MemoSession &session() override { return memo; }
    platform::SyntaxEdit &synText() override { return *editor; }
    bool isCodeEditorShown() const override { return stack.currentWidget() == editor; }
    platform::CommandBars &DockFormat() override { return dockFormat; }
    platform::CommandBars *mainDock() override { return &dock; }
    bool MemoSave(bool) override
    {
        // Counts every attempt, including those that saveResult makes fail.
        ++saves;
        return saveResult;
    }
    void SaveButtonStatus(bool bEnabled) override
    {
        dockFormat.tool(QStringLiteral("Save"))->setEnabled(bEnabled);
    }
    void SetRechte(bool) override { ++refreshes; }
    // Remembers that redrawing was switched off at least once. Switching it on again does not
    // clear the flag; a test resets it by hand.
    void setWindowRedraw(bool on) override { redrawOffDuringChange |= !on; }
    void repaintMemoTabs() override { ++tabRepaints; }

    MemoSession memo;
    platform::CommandBars dock;
    platform::CommandBars dockFormat;
    QStackedWidget stack;
    std::unique_ptr<QToolBar> toolBar;
    // Owned by the stack as its parent, hence a plain pointer.
    platform::SyntaxEdit *editor = nullptr;
    // Declared after the session, the tools and the stack, so it is destroyed before them.
    std::unique_ptr<CodeMemoCommands> commands;
    int saves = 0;
    bool saveResult = true;
    int refreshes = 0;
    int tabRepaints = 0;
    bool redrawOffDuringChange = false;
};

} // namespace qx::test
