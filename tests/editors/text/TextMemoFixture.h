// A text memo editor on a window of its own: a real text editor, the real main window's and
// memo window's command bars, a main window for message boxes, and a host that records what
// the editor asked of its memo window.
#pragma once

#include <editors/text/FormatBarHost.h>
#include <editors/text/TextMemoEditor.h>
#include <editors/text/TextMemoHost.h>

#include <core/FakeMainWindow.h>
#include <core/FormatPainterData.h>
#include <core/Global.h>
#include <core/GlobalStyling.h>
#include <mainwindow/MainWindowLayout.h>
#include <memosession/MemoSession.h>
#include <memowindow/MemoWindowLayout.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/ComError.h>
#include <platform/textcontrol/TextControl.h>

#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qx::test {

// The host answers the editor's questions from plain public members and turns the editor's
// requests into counters, flags and lists, so a test sets a member, acts on the editor and reads
// what was recorded. It implements both interfaces, which is why the fixture hands the same object
// to the editor twice. SetUp shows the window and focuses the editor before a test; run() then
// looks up a command, passes it to the text command handler and drains the event queue. The editor
// under test holds on to the host, so the host has to outlive it.
class FakeTextHost final
    : public TextMemoHost
    , public FormatBarHost
{
public:
    FakeTextHost()
    {
        window.resize(800, 600);
        auto *layout = new QVBoxLayout(&window);
        // The window owns the editor as its Qt parent, so the pointer is never deleted here.
        editor = new platform::TextControl(&window);
        editor->setObjectName(QStringLiteral("rtfText"));
        layout->addWidget(editor);
        MainWindowLayout::BuildDock(dock);
        MemoWindowLayout::BuildDockFormat(format);
        // The texts come with the bars' tables, as the windows' loads apply them.
        GlobalStyling::ApplyBarTexts(dock, QStringLiteral("frmMDIDock"));
        GlobalStyling::ApplyBarTexts(format, QStringLiteral("frmMemoDockFormat"));
        session_.aktNode = {QStringLiteral("{1}"),
                            QStringLiteral("{1}"),
                            QStringLiteral("Memo"),
                            10};
        // The edit right starts granted; a test about a missing right sets rEdit to false before
        // it refreshes.
        session_.rEdit = true;
        session_.rExp = true;
    }
    // The fields are children of the editor's viewport. This body runs before the members are
    // destroyed, so each field leaves its parent here and the window's destructor does not delete
    // it again. A field deleted elsewhere must also be taken out of the list.
    ~FakeTextHost() override { qDeleteAll(fields); }

    MemoSession &session() override { return session_; }
    platform::TextControl &rtfText() override { return *editor; }
    bool isTextEditorShown() const override { return textShown; }
    QList<platform::TextControl *> txIns() override
    {
        // The session's count decides which fields exist for the editor: with three loaded and a
        // count of 2, the third is left out.
        return fields.mid(0, session_.nTextControls);
    }
    // Does not raise the session's count, so txIns() leaves the new field out until the caller has
    // done so. The field also stays hidden until it is shown.
    platform::TextControl *loadInputField() override
    {
        auto *field = new platform::TextControl(editor->viewport());
        field->setObjectName(QStringLiteral("txIns"));
        fields.append(field);
        return field;
    }
    QString activeControlName() const override
    {
        // A focus outside this window, such as in a message box, gives an empty name. Input fields
        // share the name "txIns", so the name tells a field from the editor but not one field from
        // another.
        const QWidget *focus = QApplication::focusWidget();
        return focus && window.isAncestorOf(focus) ? focus->objectName() : QString();
    }
    QString caption() const override { return windowCaption; }
    platform::CommandBars &DockFormat() override { return format; }
    platform::CommandBars *mainDock() override { return otherMainDock ? otherMainDock : &dock; }
    void runMainCommand(platform::CommandTool &tool) override { mainCommands.append(tool.key()); }
    void EnableDisableIcons(bool focusOnTree) override { iconRefreshes.append(focusOnTree); }
    bool MemoSave(bool) override
    {
        // Counted even when the save is set to fail, so a refused save differs from one that was
        // never asked for.
        ++saves;
        return saveSucceeds;
    }
    void SaveButtonStatus(bool enabled) override { saveEnabled = enabled; }
    void SetRechte(bool) override { ++toolbarRefreshes; }
    void PaneResizeErzwingen() override {}
    void endTreeLabelEdit() override {}
    bool MemoChange() override
    {
        ++memoChanges;
        return memoChangeAllowed;
    }
    void Jump2Node(int position) override { historyJumps.append(position); }
    int zoomFactor() const override { return zoom; }
    void setZoomFactor(int percent) override { zoom = percent; }
    void insertTextFrame(int left, int top, int width, int height) override
    {
        frames.append(QRect(left, top, width, height));
    }
    int editedPart() const override { return part; }
    void setTableGridLines(bool shown) override { gridLines = shown; }
    void setRulersEnabled(bool enabled) override { rulerSwitches.append(enabled); }
    int rulerHeight() const override { return 360; }
    int rulerTextOffset() const override { return 394; }
    // Hiding drops the position: 120 shown stores 120, and 120 hidden stores -1, which stands for
    // no line.
    void showGuideLine(int x, bool shown) override { guideLine = shown ? x : -1; }

    void GridDockClick(platform::CommandTool &Command) override
    {
        // The throw comes before the recording, so a failed click leaves no entry in barCommands.
        if (gridFails)
            throw platform::ComError(5, QStringLiteral("kaputt"));
        barCommands.append(QStringLiteral("grid:") + Command.key() + u'='
                           + Command.Tag().toString());
    }
    void CodeDockClick(platform::CommandTool &Command) override
    {
        barCommands.append(QStringLiteral("code:") + Command.key());
    }
    void PdfDockClick(platform::CommandTool &Command) override
    {
        barCommands.append(QStringLiteral("pdf:") + Command.key());
    }
    void StartBoxSearch() override { barCommands.append(QStringLiteral("search")); }
    bool SearchAssistant() override
    {
        barCommands.append(QStringLiteral("assistant"));
        return assistantApplies;
    }
    void MemoTabPin() override { barCommands.append(QStringLiteral("pin")); }
    void MemoTabClose() override { barCommands.append(QStringLiteral("close")); }
    void ShowPalette(platform::CommandTool &Command, int defaultColor) override
    {
        barCommands.append(QStringLiteral("palette:%1:%2").arg(Command.key()).arg(defaultColor));
    }

    // Adds n input fields tagged "Feld1" ... as the loader makes them.
    void addInputFields(int n)
    {
        for (int i = 1; i <= n; ++i) {
            platform::TextControl *field = loadInputField();
            field->Tag = QStringLiteral("Feld%1").arg(i);
            field->resize(120, 22);
            // The fields are 120 wide and 130 apart: the first starts at 10, the second at 140.
            // Positions and tags restart at 1 on a second call.
            field->move(10 + 130 * (i - 1), 10);
            field->show();
            // Raised last, so txIns() does not hand out a field before it has its tag and place.
            ++session_.nTextControls;
        }
    }

    QWidget window;
    platform::TextControl *editor = nullptr;
    QList<platform::TextControl *> fields;
    platform::CommandBars dock;
    platform::CommandBars format;
    platform::CommandBars *otherMainDock = nullptr; // stands in for dock when set
    QString windowCaption = QStringLiteral("Memos*");
    bool textShown = true;
    bool saveSucceeds = true;
    bool saveEnabled = false;
    bool gridLines = true;
    int saves = 0;
    int memoChanges = 0;
    bool memoChangeAllowed = true;
    int toolbarRefreshes = 0; // every toolbar refresh asks for the rights first
    int zoom = 100;
    int part = 16;
    QStringList mainCommands;
    QList<bool> iconRefreshes;
    QList<int> historyJumps;
    QList<QRect> frames;
    QList<bool> rulerSwitches;
    int guideLine = -1;
    QStringList barCommands;
    bool assistantApplies = false;
    bool gridFails = false;

private:
    MemoSession session_;
};

class TextMemoFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This global points into the host's own bar, so TearDown resets it before the host is
        // destroyed with the fixture.
        Global::FormatPainterTool = host.dock.tool(QStringLiteral("FormatUE"));
        Global::FormatPainterData.clear();
        host.window.show();
        // Qt gives keyboard focus only within the active window, so the window is activated before
        // the editor asks for focus, and the events are processed before the test starts.
        QApplication::setActiveWindow(&host.window);
        editor().setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        Global::FormatPainterTool = nullptr;
        Global::FormatPainterData.clear();
    }

    platform::TextControl &editor() { return *host.editor; }
    platform::CommandTool &mainTool(const char16_t *key)
    {
        // The key must name a tool of the bar, because the pointer is dereferenced at once. A key
        // that the main bar may lack goes through run().
        return *host.dock.tool(QString::fromUtf16(key));
    }
    platform::CommandTool &formatTool(const char16_t *key)
    {
        return *host.format.tool(QString::fromUtf16(key));
    }
    // Runs the command of the key through the text command handler.
    void run(const QString &key)
    {
        platform::CommandTool *tool = host.dock.tool(key);
        // A command without a tool in the main bar gets a button in a separate bar, which leaves
        // the main bar as it was built.
        if (!tool)
            tool = extraTools.addTool(key, platform::ToolKind::Button);
        text.commands().EditRTF(*tool);
        QCoreApplication::processEvents();
    }
    // Text typed key by key (non-ASCII too) into the widget.
    static void type(QWidget *widget, const QString &text)
    {
        // The text travels in the event while the key code stays unknown. A QChar is one UTF-16
        // unit, so a character beyond the basic plane would arrive as two events.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCoreApplication::processEvents();
    }
    void select(int start, int length)
    {
        // The start goes first: setting it alone leaves a caret, as makeLink() uses it, and would
        // lose a length set earlier.
        editor().setSelStart(start);
        editor().setSelLength(length);
    }
    // A link field over the characters from start, the caret inside it.
    void makeLink(int start, int length, const QString &target)
    {
        select(start, length);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(editor().fieldInsert(editor().selText()));
        editor().setFieldKind(platform::TextControl::FieldLink);
        editor().setFieldData(target);
        editor().setSelStart(start + 1);
    }

    ProgramSettings settings;
    FakeMainWindow mainWindow; // shows the message boxes
    MsgBoxAnswers answers;
    FakeTextHost host;
    // Declared after the host, so it is built from a finished host and destroyed before it.
    TextMemoEditor text{host, host};
    platform::CommandBars extraTools;
};

} // namespace qx::test
