// One workstation of the multi-process tests of the memo window: the real program (start-up,
// main window, memo window) offscreen, started on a memo file, with a memo opened and, when
// given, text typed into it. It reports as JSON lines on its standard output and takes the
// user's next steps as lines on its standard input:
//
//   memo_window_child <file> <memo id> <text or "-"> <answers>
//
// <answers> are the result codes, comma-separated, of the boxes the user will answer in their
// order (6 Yes, 7 No, 1 OK, 2 Cancel); each box shown is reported as "asked", a box beyond them
// as "box" (a failure) and ended with its most harmless button.
//   "leave"  the command "Collapse Tree Elements": the user leaves the memo for its folder
//   "quit"   the main window's close box
// "ended" is reported when the program has ended by itself.
#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStart.h>
#include <core/ProgramFolder.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/runtime/ModalWait.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/ChildReports.h>
#include <support/MsgBoxAnswers.h>

#include <QApplication>
#include <QDialog>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

using test::child::fail;
using test::child::report;

void answerBoxes(const QList<int> &codes)
{
    // Shared: the modal wait may run a copy of the answerer each time.
    auto answers = std::make_shared<QList<int>>(codes);
    platform::ModalWait::SetAnswerer([answers](QDialog &dialog, const QString &kind) {
        QCoreApplication::processEvents();
        const QJsonObject shown{{u"kind"_s, kind},
                                {u"title"_s, dialog.windowTitle().trimmed()},
                                {u"prompt"_s, dialog.property("modalPrompt").toString()}};
        if (!answers->isEmpty() && test::MsgBoxAnswers::clickResult(dialog, answers->constFirst())) {
            answers->removeFirst();
            report(u"asked"_s, shown);
            return;
        }
        report(u"box"_s, shown);
        for (const int code : {2, 7, 1, 5, 3, 4, 6}) {
            if (test::MsgBoxAnswers::clickResult(dialog, code))
                return;
        }
        dialog.done(QDialog::Rejected);
    });
}

// A first start without the update reminder: nothing but the road under test asks anything.
void prepareSettings()
{
    cRegSettings settings;
    Global::ConfigureProgramSettings(settings);
    settings.SetSetting({}, u"UpdRemember"_s, u"0"_s, /*IsNumberValue*/ true);
}

void typeText(platform::TextControl &editor, const QString &text)
{
    editor.setFocus();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class User final : public QObject
{
public:
    explicit User(MainWindowStart &program)
        : m_program(program)
        , m_input([this](const QString &line) { run(line); })
    {}

private:
    frmMDI *mainWindow() const { return m_program.window(); }

    void run(const QString &line)
    {
        if (line == u"leave") {
            platform::CommandTool *collapse = mainWindow()->Dock->tool(u"Collapse"_s);
            if (!collapse || !collapse->Enabled())
                fail(u"the command Collapse is not there to click"_s);
            mainWindow()->Dock->Execute(collapse);
        } else if (line == u"quit") {
            if (mainWindow())
                mainWindow()->close();
        } else {
            fail(u"unknown command "_s + line);
        }
        const frmMDI *main = mainWindow();
        report(u"done"_s,
               {{u"command"_s, line},
                {u"mainWindowShown"_s, main && main->isVisible()},
                {u"documents"_s, main ? main->Documents->count() : 0}});
    }

    MainWindowStart &m_program;
    test::child::InputLines m_input;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 4)
        fail(u"usage: <file> <memo id> <text or -> <answers>"_s);
    QList<int> answers;
    for (const QString &code : args.at(3).split(u',', Qt::SkipEmptyParts))
        answers.append(code.toInt());
    answerBoxes(answers);
    Global::SetProgramFolder(QString::fromLocal8Bit(qgetenv("QX_BIN_DIR")));
    prepareSettings();

    MainWindowStart program;
    if (Global::Main({args.at(0)}) != Global::StartEnd::MainWindowRunning)
        fail(u"the program did not start"_s);
    frmMemo *memo = Global::CurrentMemoWindow;
    if (!memo)
        fail(u"the memo file did not open"_s);
    if (!memo->Jump2TreeNode(args.at(1)))
        fail(u"no memo "_s + args.at(1));
    if (args.at(2) != u"-")
        typeText(*memo->rtfText, args.at(2));
    report(u"ready"_s,
           {{u"memo"_s, memo->aktNode.Text},
            {u"saveEnabled"_s, memo->DockFormat->tool(u"Save"_s)->Enabled()}});

    User user(program);
    const int code = QApplication::exec();
    report(u"ended"_s, {{u"code"_s, code}});
    return code;
}
