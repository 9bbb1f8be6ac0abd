/*
 * Drives an update from a window: probes for write access, gets the running programs to end, runs
 * the checked setup, and then restarts the main program or reports the failure. The constructor
 * builds the controls, and Form_Load either starts the timer or leaves the window waiting for a
 * click. tmr_Timer asks the programs to end until a tick finds none, then calls RunSetup, which
 * ends in finishInstalled or showFailure. tmr and KillTicks carry one round of stopping, which
 * lblAction_Click can begin anew.
 */
#include "frmMain.h"
#include "ActionLink.h"

#include <core/FileHandling.h>
#include <core/GlobalMessages.h>
#include <platform/shell/Programs.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qx::kickoff {

namespace {

constexpr int WindowWidth = 440;
constexpr int BorderHeight = 132;
// The margin below the border that the no-write-access window cuts off.
constexpr int WindowHeight = BorderHeight + 14;
constexpr int TextLeft = 76;
constexpr int TextWidth = WindowWidth - TextLeft - 16;

const QString ProbeName = u"upd.cit"_s;
// CheckedSetup reads the file of this name in the update folder, and recordInstalledVersion
// overwrites or removes it, so the name has to match the one in SetupRun.cpp.
const QString VersionFileName = u"ver.txt"_s;

} // namespace

frmMain::frmMain(Launch launch, LauncherServices services, QWidget *parent)
    : QWidget(parent)
    , m_launch(std::move(launch))
    , m_services(std::move(services))
{
    setObjectName(u"frmMain"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // Form_Load changes the labels and starts the timer, so the controls must exist first. Both
    // calls need m_launch already set, for the language of the texts.
    createControls();
    Form_Load();
}

void frmMain::createControls()
{
    setWindowTitle(u"Quillbox Update"_s);
    setFixedSize(WindowWidth, WindowHeight);

    shpBrd = new QFrame(this);
    shpBrd->setObjectName(u"shpBrd"_s);
    shpBrd->setFrameShape(QFrame::Box);
    shpBrd->setGeometry(6, 6, WindowWidth - 12, BorderHeight - 6);

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setGeometry(18, 18, 48, 48);
    const QIcon picture = QIcon::fromTheme(u"system-software-update"_s,
                                           style()->standardIcon(QStyle::SP_BrowserReload));
    Image1->setPixmap(picture.pixmap(48, 48));

    for (int i = 0; i < 3; ++i) {
        lblInf[i] = new QLabel(this);
        lblInf[i]->setObjectName(u"lblInf(%1)"_s.arg(i));
        lblInf[i]->setTextFormat(Qt::PlainText);
        lblInf[i]->setGeometry(TextLeft, 16 + i * 24, TextWidth, 22);
    }
    QFont bold = lblInf[0]->font();
    bold.setBold(true);
    lblInf[0]->setFont(bold);

    const int linkTop = 16 + 3 * 24 + 8;
    for (int i = 0; i < 3; ++i) {
        lblAction[i] = new ActionLink(this);
        lblAction[i]->setObjectName(u"lblAction(%1)"_s.arg(i));
        lblAction[i]->hide();
        connect(lblAction[i], &ActionLink::Click, this, [this, i] { lblAction_Click(i); });
    }
    // Cancel and Repeat share the first row; the administrator link has a row of its own.
    lblAction[0]->setGeometry(TextLeft, linkTop, 110, 20);
    lblAction[1]->setGeometry(TextLeft + 120, linkTop, 110, 20);
    lblAction[2]->setGeometry(TextLeft + 120, linkTop, TextWidth - 120, 20);

    lblInf[0]->setText(
            text(u"Quillbox is being updated..."_s, u"Quillbox wird nun aktualisiert."_s));
    lblInf[1]->setText(text(u"A new version of Quillbox is available!"_s,
                            u"Eine neue Version von Quillbox ist verfügbar!"_s));
    lblInf[2]->setText(text(u"Initialization..."_s, u"Initialisierung..."_s));
    lblAction[0]->setText(text(u"Cancel"_s, u"Abbrechen"_s));
    lblAction[1]->setText(text(u"Repeat"_s, u"Wiederholen"_s));
    lblAction[2]->setText(text(u"Install the update with admin user account"_s,
                               u"Update mit administrativen Konto installieren"_s));

    tmr = new QTimer(this);
    tmr->setObjectName(u"tmr"_s);
    // keep-in-sync: launcher-stop-wait (mainwindow/TerminationRoad.h)
    tmr->setInterval(990);
    connect(tmr, &QTimer::timeout, this, &frmMain::tmr_Timer);
}

QString frmMain::text(const QString &english, const QString &german) const
{
    return Text(m_launch, english, german);
}

void frmMain::Form_Load()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The write test is a probe of its own: the installed version file stays until a setup has
    // replaced it, so that a cancelled update still knows the installed build.
    const bool mayWrite = m_services.WriteTextFile(m_launch.InstallFolder + ProbeName,
                                                   QDate::currentDate().toString(Qt::ISODate));
    if (mayWrite) {
        // The first tick comes after 990 ms, so even with nothing to stop, the window shows for
        // about a second before the setup is checked.
        tmr->start();
        return;
    }
    lblInf[0]->setText(text(u"You do not have a write authority."_s,
                            u"Ihnen fehlen jedoch die benötigten Schreibrechte."_s));
    lblInf[2]->setText(text(u"No write access to the install directory."_s,
                            u"Kein Schreibrecht auf Installationsverzeichnis."_s));
    QPalette darkRed = lblInf[2]->palette();
    darkRed.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblInf[2]->setPalette(darkRed);
    lblAction[0]->show();
    lblAction[2]->show();
    // bottom() is the frame's last row, 6 + 126 - 1 = 131, so the window shrinks from 146 to 130
    // and the frame's lower line is cut off with the margin.
    setFixedHeight(shpBrd->geometry().bottom() - 1);
}

void frmMain::tmr_Timer()
{
    // At most one program per tick, the main program first.
    QString name;
    // The request is sent again on each tick that still finds the program, and the second
    // program's turn comes only on a tick that does not find the first.
    if (m_services.KillProcessByName(m_launch.ProgramFolder + u"/quillmain"_s))
        name = u"Quillbox"_s;
    else if (m_services.KillProcessByName(m_launch.ProgramFolder + u"/lookout"_s))
        name = text(u"Update Assistant"_s, u"Update-Assistent"_s);
    if (name.isEmpty()) {
        // Running the setup can let events through while it waits, and a timer still going would
        // then call RunSetup a second time.
        tmr->stop();
        RunSetup();
        return;
    }
    // KillTicks counts for both programs together. The first three ticks that find one raise it
    // from 0 to 3 and wait on; a fourth, about 4 seconds (4 x 990 ms) into the round, gives up and
    // offers Repeat.
    if (KillTicks <= 2) {
        ++KillTicks;
        return;
    }
    tmr->stop();
    lblInf[2]->hide();
    lblAction[0]->show();
    lblAction[1]->show();
    lblInf[1]->setText(u"'"_s + name + text(u"' is being used!"_s, u"' steht im Zugriff!"_s));
    lblInf[0]->setText(text(u"Please close it and click on 'Repeat'."_s,
                            u"Bitte beenden und auf 'Wiederholen' klicken."_s));
}

void frmMain::lblAction_Click(int Index)
{
    if (Index == 0) {
        close();
        return;
    }
    // Repeat and the administrator link both get here and start the same round; whose rights the
    // setup runs with is decided later, in RunSetup, from the digit.
    lblInf[1]->setText(text(u"A new version of Quillbox is available!"_s,
                            u"Eine neue Version von Quillbox ist verfügbar!"_s));
    lblInf[0]->setText(text(u"It is tried once more to update Quillbox."_s,
                            u"Es wird erneut versucht, Quillbox zu aktualisieren."_s));
    lblInf[2]->show();
    lblAction[0]->hide();
    lblAction[1]->hide();
    lblAction[2]->setEnabled(false);
    // Left at 3, the count would make the first tick that finds a program give up at once.
    KillTicks = 0;
    tmr->start();
}

void frmMain::RunSetup()
{
    const QString probe = m_launch.ProgramFolder + u'/' + ProbeName;
    // With an earlier probe out of the way, the write below has to create a file, not just
    // overwrite one.
    QFile::remove(probe);
    const bool mayWrite = m_launch.SetupDigit == u'0'
                          && m_services.WriteTextFile(probe,
                                                      QDate::currentDate().toString(Qt::ISODate));
    const StartVerb verb = ChooseVerb(m_launch.SetupDigit, mayWrite);

    const CheckedSetup setup(m_launch.UpdateFolder, m_launch.InstallFolder, m_services.PublisherKey);
    if (setup.error() == SetupError::NotNewer) {
        showFailure(setup.refusal().detail, setup.refusal().title);
        return;
    }
    if (setup.error() != 0) {
        showFailure(SetupErrorText(setup.error(), m_launch.UpdateFolder, m_launch.LaunchEnglish));
        return;
    }
    lblInf[2]->setText(text(u"Updating..."_s, u"Aktualisierung..."_s));
    lblInf[2]->repaint();
    // From here to the reset, closeEvent refuses to close. WA_DeleteOnClose could otherwise
    // destroy the window while this method still uses it.
    m_setupRunning = true;
    const SetupEnd end = m_services.RunSetupProgram(
            {setup.path(), {u"/SILENT"_s}, m_launch.ProgramFolder, verb});
    m_setupRunning = false;
    // Both parts are needed: a SetupEnd that never started has Code 0 by default.
    if (end.Started && end.Code == 0) {
        finishInstalled();
        return;
    }
    // A setup that failed would fail again at every start of the main program, which hands a
    // waiting update over before its window opens: the user could never get back in. The
    // update checker offers the update again.
    recordInstalledVersion();
    // The same number means different things on the two roads: 5 is AccessDenied when the setup
    // did not start, but an exit code 5 is the setup's own and is shown as a bare number.
    if (!end.Started)
        showFailure(SetupErrorText(end.Code, m_launch.UpdateFolder, m_launch.LaunchEnglish));
    else
        showFailure(SetupFailedText(end.Code, m_launch.LaunchEnglish));
}

// The update folder names the installed build: the main program's start finds nothing newer
// waiting.
void frmMain::recordInstalledVersion()
{
    const QString installed = m_launch.InstallFolder + VersionFileName;
    const QString waiting = m_launch.UpdateFolder + VersionFileName;
    // With no installed version file there is nothing to copy, so the waiting one is removed; a
    // later check of that folder then ends with NoSignature.
    if (FileHandling::FileExists(installed))
        FileHandling::CopyFileTo(installed, waiting);
    else
        QFile::remove(waiting);
}

void frmMain::finishInstalled()
{
    // This comes after the setup, which may have replaced the installed version file, and before
    // the main program is started, because that start looks for a waiting update.
    recordInstalledVersion();
    move(-2 * width(), -2 * height());
    platform::shell::StartProgram(m_launch.ProgramFolder + u"/quillmain"_s,
                                  {},
                                  m_launch.ProgramFolder);
    close();
}

void frmMain::showFailure(const QString &message, const QString &title)
{
    // The timer has to be stopped by now, as tmr_Timer does before RunSetup: a later tick could
    // otherwise run the setup again after the failure.
    Global::ShowMsg(message,
                    /*vbExclamation + vbSystemModal*/ 48 + 4096,
                    title.isEmpty() ? text(u"No update process possible."_s,
                                           u"Kein Update-Kopiervorgang möglich!"_s)
                                    : title);
    lblInf[1]->setText(
            text(u"Update is not possible!"_s, u"Keine Programmaktualisierung möglich!"_s));
    lblInf[0]->clear();
    lblInf[2]->hide();
    // Nothing is left to try: only Cancel.
    lblAction[0]->show();
    lblAction[1]->hide();
    lblAction[2]->hide();
}

// The Cancel link comes through here too, as it calls close(). An accepted close deletes the
// window, and main() quits the program on its destroyed signal.
void frmMain::closeEvent(QCloseEvent *event)
{
    // The window waits for the setup inside its own events: it must outlive that wait.
    if (m_setupRunning)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

} // namespace qx::kickoff
