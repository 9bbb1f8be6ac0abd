// Leaving a changed text, calculation or code memo (a cell editor still open too), by every road
// a user has out of it, with automatic saving on and with the question answered each way: the
// typed text is in the database, or the question came and what the user answered happened.
// Losing typed text is the worst fault the program can have.
#include "MemoTabClicks.h"

#include <database/MemoSchema.h>
#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/FunctionBar.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <support/MemoFileRows.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum Answer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// How the user meets the change: automatic saving, or the question answered Yes, No or Cancel.
enum class Mode { AutoSave, Yes, No, Cancel };

const QString Typed = u"Notiz für Zoë: Öl, Brötchen & O'Neil's Käse"_s;

// The kind of the memo that is left: its text typed into the text editor, into a cell (Enter
// pressed, or the cell editor still open), into the formula entry (no Enter), or into the code
// editor.
enum class Kind { Text, Calc, CalcEditing, CalcFormulaEntry, Code };

// The program with a folder holding two memos, the second one opened and typed into.
struct Scene
{
    Scene(Mode mode, Kind kind)
        : program(test::RunningProgram::Start{mode == Mode::AutoSave, {}, {}, {}})
        , kind(kind)
    {
        folder = program.newFolder();
        otherMemo = program.newTextMemo();
        // Its tab stays beside the changed memo's.
        test::clickPinButton(program.memoWindow());
        changedMemo = kind == Kind::Text   ? program.newTextMemo()
                      : kind == Kind::Code ? program.newCodeMemo()
                                           : program.newCalcMemo();
        title = program.memoWindow().aktNode.Text;
        caption = program.memoWindow().windowTitle();
        switch (kind) {
        case Kind::Text:
            program.typeText(Typed);
            break;
        case Kind::Calc:
            program.typeIntoCell(2, 2, Typed);
            break;
        case Kind::CalcEditing:
            program.typeIntoCellEditor(2, 2, Typed);
            break;
        case Kind::CalcFormulaEntry:
            typeIntoFormulaEntry(2, 2);
            break;
        case Kind::Code:
            program.typeCode(Typed);
            break;
        }
    }

    void typeIntoFormulaEntry(int col, int row)
    {
        program.clickCell(col, row);
        QLineEdit *entry = formulaEntry();
        QTest::mouseClick(entry, Qt::LeftButton);
        for (const QChar c : Typed)
            QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(c), {});
        QCoreApplication::processEvents();
    }
    QLineEdit *formulaEntry() const { return program.memoWindow().calc().panFunc->txtFunc; }

    // What the memo's editor shows of the typed text.
    QString shown() const
    {
        switch (kind) {
        case Kind::Text:
            return program.editor().text();
        case Kind::Code:
            return program.codeEditor().text();
        case Kind::CalcFormulaEntry:
            return formulaEntry()->text();
        case Kind::Calc:
        case Kind::CalcEditing:
            break;
        }
        const platform::grid::SpreadGrid &grid = program.grid();
        return grid.isEditing() ? grid.editorText() : grid.sheet().text(2, 2);
    }
    bool isCalc() const
    {
        return kind == Kind::Calc || kind == Kind::CalcEditing || kind == Kind::CalcFormulaEntry;
    }
    // What the database holds of it.
    QString stored()
    {
        const QString raw = program.storedText(changedMemo);
        return isCalc() && !raw.isEmpty() ? raw.mid(1).chopped(1) : raw;
    }

    bool changesPending() const
    {
        frmMDI &main = program.mainWindow();
        for (const QString &key : main.Documents->keys())
            if (frmMemo *memo = main.memoWindow(key); memo && memo->hasUnsavedChanges())
                return true;
        return false;
    }

    test::RunningProgram program;
    Kind kind;
    QString folder, otherMemo, changedMemo, title, caption;
};

struct Road
{
    const char *name;
    // The closing roads ask "Changes in … Database" whatever AutoSave says; the others are
    // the change prompt, silent with AutoSave.
    bool closesTheWindow;
    std::function<void(Scene &)> leave;
    // Boxes that follow the question when the road goes on (their answers, in order).
    QList<test::MsgBoxAnswers::Action> afterGoingOn;
};

test::MsgBoxAnswers::Action clicking(int code)
{
    return [code](QDialog &dialog) {
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(dialog, code));
    };
}

QString otherDatabase(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"Zweite Datenbank.qxr"_s);
    QFile::copy(test::binDir() + u"/res/mem.tpl"_s, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

const Road Roads[] = {
        {"TreeClickOnFolder", false, [](Scene &s) { s.program.clickNode(s.folder); }, {}},
        {"TreeClickOnRecycleBin", false, [](Scene &s) { s.program.clickNode(u"X"_s); }, {}},
        {"TreeClickOnAnotherMemo", false, [](Scene &s) { s.program.clickNode(s.otherMemo); }, {}},
        {"NewMemoFromTheTreeBar", false, [](Scene &s) { s.program.newTextMemo(); }, {}},
        {"HistoryBackButton",
         false,
         [](Scene &s) { s.program.click(s.program.mainBars(), u"hisBack"_s); },
         {}},
        {"HistoryListJump",
         false,
         [](Scene &s) { s.program.clickMenuItem(s.program.mainBars(), u"hisBack"_s, u"his_B|0"_s); },
         {}},
        {"MemoTabOfAnotherMemo",
         false,
         [](Scene &s) {
             frmMemo &memo = s.program.memoWindow();
             test::clickMemoTab(memo, test::memoTabOf(memo, s.otherMemo));
         },
         {}},
        {"MemoTabCloseButton",
         false,
         [](Scene &s) {
             frmMemo &memo = s.program.memoWindow();
             test::clickTabCloseButton(memo, test::memoTabOf(memo, s.changedMemo));
         },
         {}},
        {"MemoTabContextMenuClose",
         false,
         [](Scene &s) {
             frmMemo &memo = s.program.memoWindow();
             test::rightClickMemoTab(memo, test::memoTabOf(memo, s.changedMemo));
             s.program.clickMenuItem(*memo.DockFormat, u"ktxTabMemo"_s, u"MemoTabClose"_s);
         },
         {}},
        {"MemoTabNewTab", false, [](Scene &s) { test::clickNewTab(s.program.memoWindow()); }, {}},
        {"DragOverAnotherMemoTab",
         false,
         [](Scene &s) {
             frmMemo &memo = s.program.memoWindow();
             test::dragTextOverMemoTab(memo, test::memoTabOf(memo, s.otherMemo));
         },
         {}},
        {"CloseTheTab",
         true,
         [](Scene &s) {
             s.program.clickMenuItem(s.program.mainBars(), u"mnuDatei"_s, u"CloseOne"_s);
         },
         {}},
        {"CloseTheMainWindow", true, [](Scene &s) { s.program.quit(); }, {}},
        // The command that the session's expiry runs too.
        {"ExitFromTheFileMenu",
         true,
         [](Scene &s) {
             s.program.clickMenuItem(s.program.mainBars(), u"mnuDatei"_s, u"ExitApp"_s);
         },
         {}},
        // The update launcher asks the program to end before it installs an update.
        {"TerminationRequest",
         true,
         [](Scene &s) {
             ASSERT_EQ(::raise(SIGTERM), 0);
             for (int i = 0; i < 100 && s.program.answers().shown().isEmpty(); ++i)
                 QCoreApplication::processEvents();
         },
         {}},
        {"CompactTheDatabase",
         true,
         [](Scene &s) { s.program.clickMenuItem(s.program.mainBars(), u"mnuExtras"_s, u"Reorg"_s); },
         {clicking(AnswerOk)}}, // "compressed successfully": OK opens it again
        // The wizard opens on the memo's folder.
        {"ImportWizard",
         false,
         [](Scene &s) {
             s.program.clickMenuItem(s.program.mainBars(), u"SubImport"_s, u"ImportAssist"_s);
         },
         {[](QDialog &wizard) {
             wizard.reject();
         }}},
        {"SecondStartWithAnotherDatabase",
         true,
         [](Scene &s) {
             QTemporaryDir dir;
             EXPECT_EQ(s.program.secondStart({otherDatabase(dir)}), 0);
         },
         {}},
        {"SecondStartWithALinkToAnotherMemo",
         true,
         [](Scene &s) {
             const frmMemo &memo = s.program.memoWindow();
             EXPECT_EQ(s.program.secondStart({u"L|M"_s + memo.DBPfad + u"|"_s + memo.aktDBID
                                              + u"|"_s + s.otherMemo + u"||"_s}),
                       0);
         },
         {}},
};

struct Case
{
    Road road;
    Mode mode;
    Kind kind;
};

const char *const ModeNames[] = {"AutoSave", "AnsweredYes", "AnsweredNo", "Cancelled"};
const char *const KindNames[] = {"TextMemo",
                                 "CalcMemo",
                                 "CalcMemoCellEditorOpen",
                                 "CalcMemoFormulaEntryTyped",
                                 "CodeMemo"};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << KindNames[int(c.kind)] << ", " << c.road.name << ", " << ModeNames[int(c.mode)];
}

std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return std::string(KindNames[int(info.param.kind)]) + "_" + info.param.road.name + "_"
           + ModeNames[int(info.param.mode)];
}

// Every road and answer for text memos; for the other kinds every road with automatic saving
// and with the question cancelled: the question's answers are the same code for every kind.
std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const Road &road : Roads) {
        for (Mode mode : {Mode::AutoSave, Mode::Yes, Mode::No, Mode::Cancel})
            cases.push_back({road, mode, Kind::Text});
        for (Mode mode : {Mode::AutoSave, Mode::Cancel})
            for (Kind kind : {Kind::Calc, Kind::CalcEditing, Kind::CalcFormulaEntry, Kind::Code})
                cases.push_back({road, mode, kind});
    }
    return cases;
}

class LeavingChangedMemo : public testing::TestWithParam<Case>
{};

TEST_P(LeavingChangedMemo, SavesOrAsksAndDoesWhatTheAnswerSays)
{
    const Road &road = GetParam().road;
    const Mode mode = GetParam().mode;
    Scene scene(mode, GetParam().kind);
    test::RunningProgram &program = scene.program;
    // Asking the window would end a cell editor, or write an entry, that the road must meet
    // open.
    if (GetParam().kind == Kind::CalcEditing)
        ASSERT_TRUE(program.grid().isEditing());
    else if (GetParam().kind == Kind::CalcFormulaEntry)
        ASSERT_TRUE(scene.formulaEntry()->isModified());
    else
        ASSERT_TRUE(scene.changesPending());
    ASSERT_EQ(scene.shown(), Typed);

    const bool asked = road.closesTheWindow || mode != Mode::AutoSave;
    const int answer = mode == Mode::No       ? AnswerNo
                       : mode == Mode::Cancel ? AnswerCancel
                                              : AnswerYes;
    if (asked)
        program.answers().answer(answer);
    if (answer != AnswerCancel)
        for (const test::MsgBoxAnswers::Action &next : road.afterGoingOn)
            program.answers().answerWith(next);

    road.leave(scene);

    // The question that came, if any: the closing roads name the database, the change
    // prompt the memo.
    const QList<test::ShownBox> &shown = program.answers().shown();
    if (asked) {
        ASSERT_GE(shown.size(), 1);
        EXPECT_EQ(shown.first().title,
                  road.closesTheWindow ? u"Changes in "_s + scene.caption + u" Database"_s
                                       : scene.title + u" save?"_s);
        EXPECT_EQ(shown.first().prompt,
                  u"Would you like to save the changes in '"_s + scene.title + u"'?"_s);
    } else {
        // No question, only what the road itself shows.
        EXPECT_EQ(shown.size(), road.afterGoingOn.size())
                << (shown.isEmpty() ? std::string() : shown.first().title.toStdString());
    }

    const bool saved = mode == Mode::AutoSave || mode == Mode::Yes;
    if (mode == Mode::Cancel) {
        // The user stays on the memo with his text, and nothing else happened.
        ASSERT_TRUE(program.hasMemoWindow());
        EXPECT_EQ(program.memoWindow().aktNode.DataKey, scene.changedMemo);
        EXPECT_EQ(scene.shown(), Typed);
        EXPECT_TRUE(program.memoWindow().hasUnsavedChanges());
        EXPECT_EQ(program.mainWindow().Documents->count(), 1);
    }
    // What is unsaved after No or Cancel is asked about once more when the program ends.
    if (scene.changesPending())
        program.answers().answer(AnswerNo);
    program.quit();
    EXPECT_EQ(scene.stored(), saved ? Typed : QString());
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, LeavingChangedMemo, testing::ValuesIn(allCases()), caseName);

// A memo row that another program wrote may lack the change stamp or hold one of another form:
// typing into it is a change like any other, and leaving it saves it.
TEST(LeavingAMemoWithAForeignStamp, TypingIsAChangeAndLeavingSavesIt)
{
    const struct
    {
        const char *name;
        const char16_t *stamp;
    } cases[] = {{"no last editor", u"LastUsr=NULL"},
                 {"no stamp at all", u"LastUsr=NULL, LastEdit=NULL"},
                 {"an editor that is no id", u"LastUsr='Fremdprogramm'"},
                 {"an id in small letters", u"LastUsr=lower(ID)"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::RunningProgram program;
        const QString memo = test::addMemoFileRow(program.database(),
                                                  MemoSchema::RootID,
                                                  1,
                                                  10,
                                                  u"Fremd"_s);
        program.database().Execute(
                u"UPDATE Memos SET %1 WHERE ID='%2'"_s.arg(QString::fromUtf16(c.stamp), memo));
        program.memoWindow().memoTree().EditTree(u"Refresh"_s);
        const QString other = program.newTextMemo();
        program.clickNode(memo);
        program.typeText(Typed);
        EXPECT_TRUE(program.saveEnabled());
        program.clickNode(other);
        EXPECT_EQ(program.storedText(memo), Typed);
        EXPECT_TRUE(program.answers().shown().isEmpty());
    }
}

} // namespace
