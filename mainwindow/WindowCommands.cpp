/*
 * Carries out the main window's own commands. run maps a tool's key to a method or straight to a
 * call on the main window. Whatever reaches the desktop goes through the replaceable functions of
 * WindowCommandServices: the web and mail commands build a QUrl for openAddress, the calculator
 * and character map hand a list of candidates to runSystemTool, and both end in a message when
 * nothing could be opened. The history commands act on the memo window that RequireMemoWindow
 * supplies.
 */
#include "WindowCommands.h"
#include "CommandOwners.h"
#include "CommandRouter.h"
#include "IMemoWindow.h"
#include "frmMDI.h"

#include <core/FileHandlingDialogs.h>
#include <core/GlobalCompanions.h>
#include <core/GlobalMessages.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/DocumentHost.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QVersionNumber>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int MsgExclamation = 48;

// The desktop programs that stand in for the system's calculator and character map, in the
// order they are tried.
const QStringList CalculatorPrograms{u"gnome-calculator"_s,
                                     u"kcalc"_s,
                                     u"mate-calc"_s,
                                     u"galculator"_s,
                                     u"xcalc"_s};
const QStringList CharacterMapPrograms{u"gucharmap"_s, u"gnome-characters"_s, u"kcharselect"_s};

// The host of the product's web site, a setting with its default.
const QString WebHostSetting = u"WebHost"_s;
const QString WebHostDefault = u"www.tarnwell.com"_s;

} // namespace

WindowCommandServices WindowCommandServices::standard()
{
    WindowCommandServices s;
    s.openUrl = [](const QUrl &url) {
        // The desktop's opener answers after the hand-over; its failure is said then.
        const QString shown = url.toDisplayString();
        // As with the Windows call ShellExecute, a result above 32 counts as success. That answer
        // is immediate and becomes the return value; the callback reports what is only known
        // later. It captures the display text by value because url may be gone by then.
        return Global::ShellOpen(url.toString(QUrl::FullyEncoded),
                                 {},
                                 u"Open"_s,
                                 Global::ProgramStart::AskFirst,
                                 [shown](int result) {
                                     FileHandling::ReportOpenFailure(shown, result);
                                 })
               > 32;
    };
    s.findProgram = [](const QStringList &programs) {
        // The list order is the preference: the first program found wins, and its full path is
        // returned rather than the bare name.
        for (const QString &program : programs) {
            const QString found = QStandardPaths::findExecutable(program);
            if (!found.isEmpty())
                return found;
        }
        return QString();
    };
    s.startProgram = [](const QString &program) {
        // The program runs detached, so it lives on when this one ends; true only means that it
        // was started.
        return QProcess::startDetached(program, {});
    };
    s.showMsg = [](const QString &prompt, int buttons, const QString &title) {
        return Global::ShowMsg(prompt, buttons, title);
    };
    return s;
}

// Only references to mdi and memoWindows are kept, so both must outlive this object; settings and
// services are its own.
WindowCommands::WindowCommands(frmMDI &mdi,
                               const MemoWindowAccess &memoWindows,
                               MainWindowSettings settings,
                               WindowCommandServices services)
    : m_mdi(mdi)
    , m_memoWindows(memoWindows)
    , m_settings(std::move(settings))
    , m_services(std::move(services))
{}

void WindowCommands::run(platform::CommandTool &Command)
{
    // The fixed keys are compared first, and only a key that matches none of them is tested as a
    // history entry. A key that is neither does nothing.
    const QString key = Command.key();
    if (key == u"CloseOne")
        CloseOne();
    else if (key == u"CloseAll")
        CloseAll();
    else if (key == u"TabHorGroup")
        m_mdi.Documents->NewTabGroup(platform::TabGroupSplit::Horizontal);
    else if (key == u"TabVerGroup")
        m_mdi.Documents->NewTabGroup(platform::TabGroupSplit::Vertical);
    else if (key == u"ExitApp")
        m_mdi.close();
    else if (key == u"GoTray")
        m_mdi.SystemTray(true);
    else if (key == u"Feedback")
        Feedback();
    else if (key == u"TarnwellOnline")
        TarnwellOnline();
    else if (key == u"Help")
        m_mdi.ShowHelp();
    else if (key == u"Calc")
        Calc();
    else if (key == u"CharMap")
        CharMap();
    else if (key == u"hisBack")
        NodeHistoryStep(-1);
    else if (key == u"hisForw")
        NodeHistoryStep(1);
    else if (CommandRouter::isHistoryKey(key))
        NodeHistoryJump(key);
}

void WindowCommands::CloseOne()
{
    const QString active = m_mdi.Documents->activeKey();
    if (!active.isEmpty())
        m_mdi.Documents->closeDocument(active);
}

void WindowCommands::CloseAll()
{
    // As many closes as there were documents, but a document that refused to close is not
    // asked again: its refusal ends the command.
    const int count = m_mdi.Documents->count();
    // The active key is read again in each round because the previous one has just been closed.
    // With three documents of which the second refuses, one is closed and two stay open.
    for (int i = 0; i < count; ++i) {
        const QString active = m_mdi.Documents->activeKey();
        if (active.isEmpty() || !m_mdi.Documents->closeDocument(active))
            return;
    }
}

QString WindowCommands::versionText()
{
    // Parsing to numbers drops leading zeros, and a missing part reads as 0: "5.07" becomes
    // "5.7.0". A fourth part would be left out.
    const QVersionNumber v = QVersionNumber::fromString(Global::ProgramVersion());
    return u"%1.%2.%3"_s.arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

QUrl WindowCommands::feedbackUrl() const
{
    const QString address = m_settings.supportMailAddress();
    // The spaces in the subject can stand as they are: QUrl parses tolerantly, and the standard
    // openUrl passes the address on fully encoded, with %20 in their place.
    return QUrl(u"mailto:"_s + address + u"?Subject=Feedback to Quillbox - Version "_s
                + versionText() + u"&Body="_s);
}

QUrl WindowCommands::webSiteUrl() const
{
    // Secure web scheme: the site is only ever reached over TLS.
    const QString host = m_settings.read(WebHostSetting, WebHostDefault).toString();
    // The setting has to be a bare host name, since the scheme is put in front of it here.
    return QUrl(u"https://"_s + host);
}

void WindowCommands::Feedback()
{
    openAddress(feedbackUrl());
}

void WindowCommands::TarnwellOnline()
{
    openAddress(webSiteUrl());
}

void WindowCommands::openAddress(const QUrl &url)
{
    // A service that was not supplied counts as a failure; calling an empty std::function would
    // throw.
    if (m_services.openUrl && m_services.openUrl(url))
        return;
    // Without a word the menu entry would look dead.
    if (m_services.showMsg)
        m_services.showMsg(u"No program on this computer opens the address:\r\n"_s
                                   + url.toDisplayString(),
                           MsgExclamation,
                           u"The address could not be opened"_s);
}

void WindowCommands::Calc()
{
    runSystemTool(CalculatorPrograms);
}

void WindowCommands::CharMap()
{
    runSystemTool(CharacterMapPrograms);
}

void WindowCommands::runSystemTool(const QStringList &programs)
{
    // Without a findProgram service the name stays empty, which is handled like a search that
    // found nothing.
    const QString program = m_services.findProgram ? m_services.findProgram(programs) : QString();
    if (!program.isEmpty() && m_services.startProgram && m_services.startProgram(program))
        return;
    // The beep sounds for both failures, even when there is no message service. An empty program
    // then means that none was found, so the message lists all candidates; otherwise it names the
    // one that would not start.
    QApplication::beep();
    if (!m_services.showMsg)
        return;
    // The system's own tool is one of several desktop programs here: say which were looked for.
    const QString prompt = program.isEmpty() ? u"The file was not found.\r\n\r\nPlease check the "
                                               u"following data path:\r\n"_s
                                                       + programs.join(u"\r\n"_s)
                                             : u"The program could not be started:\r\n"_s + program;
    m_services.showMsg(prompt, MsgExclamation, u"Error during file access"_s);
}

void WindowCommands::NodeHistoryStep(int step)
{
    IMemoWindow &memo = RequireMemoWindow(m_memoWindows);
    // The step counts from the present position: at 4, "hisBack" asks for 3 and "hisForw" for 5.
    // The sum is passed on without a range check here.
    memo.Jump2Node(memo.NodeHistoriePointer() + step);
    if (memo.selectedNavigationTab() != 0)
        memo.ShowTreeTab();
}

void WindowCommands::NodeHistoryJump(const QString &key)
{
    // "his_B|3": the position is the key's second field.
    bool isNumber = false;
    // Fields count from 0, so "his_B|3" gives "3". A key without a numeric second field leaves
    // isNumber false, and the memo window is not even asked for.
    const int position = key.section(u'|', 1, 1).toInt(&isNumber);
    if (isNumber)
        RequireMemoWindow(m_memoWindows).Jump2Node(position);
}

} // namespace qx
