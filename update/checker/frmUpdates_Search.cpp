// The update search of the update window: the version file of the update server against the
// installed build, and its four outcomes.
#include "FileHandling.h"
#include "Global.h"
#include "UpdateBrowser.h"
#include "clsDownload.h"
#include "frmUpdates.h"

#include <controls/TWXLineHover.h>
#include <core/PendingUpdate.h>
#include <core/UpdateSignature.h>
#include <core/clsLogger.h>
#include <platform/runtime/VBDates.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx::lookout {

namespace {

const QString DefaultServer = u"https://update.tarnwell.de/quillbox"_s;
const QString DefaultDataPath = u"/data/"_s;
const QString DefaultPagePath = u"/pages/"_s;
// Appended to the server address, which gives each major version its own folder on the server.
constexpr char MajorVersion = '4';
// The index in hovAktion of the link that is enabled again after a search without a connection.
constexpr int SearchLink = 2;

QString settingText(const QString &key, const QString &defaultValue)
{
    return Global::ReadSetting(key, defaultValue).toString();
}

// A build number as the program counts builds; 0 when it is none or out of range.
qint32 wholeBuild(double build)
{
    // 120.6 becomes 121. The test below is written as a negation so that NaN, which fails every
    // comparison, also gives 0; the upper bound keeps the cast within qint32.
    const double rounded = std::nearbyint(build);
    if (!(rounded >= 0) || rounded > double(std::numeric_limits<qint32>::max()))
        return 0;
    return qint32(rounded);
}

} // namespace

// Sets DataURL and PageURL, which the fetches and the result pages are built on, so it has to run
// before the search. The digit follows the server setting without a separator: with the defaults,
// DataURL ends in "quillbox4/data/".
void frmUpdates::readServerAddresses()
{
    const QString base = settingText(u"UpdateServer"_s, DefaultServer)
                         + QChar::fromLatin1(MajorVersion);
    DataURL = base + settingText(u"UpdateDataPath"_s, DefaultDataPath);
    PageURL = base + settingText(u"UpdatePagePath"_s, DefaultPagePath);
    if (Global::IsEnglish) {
        // replace() changes every ".de" in the address, including one that comes from a setting.
        DataURL.replace(u".de"_s, u".org"_s);
        PageURL.replace(u".de"_s, u".org"_s);
    }
}

// In admin mode the build last placed in the update folder by handOver() counts, so an update
// already handed over is not offered again. A result of 0 makes any offered build from 1 up count
// as newer.
void frmUpdates::readInstalledBuild()
{
    const QString versionFile = Global::AdminMode ? Global::UpdDir + u"/ver.txt"_s
                                                  : Global::AppPath + u"/ver.txt"_s;
    InstalledBuild = wholeBuild(PendingUpdate::BuildNumber(FileHandling::ReadTextFile(versionFile)));
}

// Used by the search and by the hand-over, so both check against the key of the program folder and
// not against anything in the work folder.
QByteArray frmUpdates::publisherKey() const
{
    return UpdateSignature::PublisherKey(Global::AppPath);
}

// Runs the whole search and picks its outcome: an update, no update, maintenance, or no
// connection. DataURL, PageURL and InstalledBuild must be set before. A silent run opens no page
// view and ends in ShowResult(), which closes the window.
void frmUpdates::searchForUpdate()
{
    if (!Global::Silent) {
        Global::Hourglass(true);
        lblStatus->setStyleSheet(u"color: rgb(64, 64, 64);"_s);
        lblStatus->setText(Global::Text(u"Please wait, searching for updates..."_s,
                                        u"Bitte warten, es wird nach Updates gesucht..."_s));
        AddStatusLine(u"UpdateCheck..."_s);
    }
    // Written before the fetch, so a search that fails also counts as the check of this day.
    Global::WriteSetting(u"LastUpdateCheck"_s,
                         platform::vb::OleDayNumber(QDate::currentDate()),
                         /*isNumber*/ true);

    const bool fetched = DownloadOne(u"ver.txt"_s);
    if (m_unloaded)
        return;
    // The result of the signature fetch is not looked at: DownloadOne() has removed any older
    // copy, and versionFileSigned() decides on what is there.
    if (fetched) {
        // The signature decides before anything in the version file is believed.
        DownloadOne(u"ver.txt"_s + QLatin1String(UpdateSignature::SignatureSuffix));
        if (m_unloaded)
            return;
        AddStatusLine(u"Logout..."_s);
        Global::Hourglass(false);
        ShowFileAnim(false);
        if (IsUpdate()) {
            if (Global::Silent) {
                ShowResult(true);
            } else {
                brw->Navigate(PageURL + u"UpdateYes.htm"_s);
                brw->show();
            }
            return;
        }
        // A version file that is refused or unreadable ends here as well, since IsUpdate() returns
        // false for it too.
        brw->Navigate(PageURL + u"UpdateNo.htm"_s);
        if (Global::Silent)
            ShowResult(false);
        else
            brw->show();
        return;
    }
    // A silent run does not tell maintenance from a missing connection: both are reported as no
    // update.
    if (Global::Silent) {
        ShowResult(false);
        return;
    }
    // Tells the two failures apart: if this file loads although ver.txt did not, the server is up
    // and under maintenance. The file needs some content, because DownloadOne() counts an empty
    // one as failed.
    const bool reachable = DownloadOne(u"_FlagIsConnect"_s);
    if (m_unloaded)
        return;
    QApplication::beep();
    lblStatus->setStyleSheet(u"color: rgb(128, 0, 0);"_s);
    if (reachable) {
        lblStatus->setText(Global::Text(u"Maintenance work, please try again later."_s,
                                        u"Wartungsarbeiten, bitte versuchen Sie es später noch "
                                        "einmal."_s));
        brw->Navigate(PageURL + u"WartungMsg.htm"_s);
        Global::Hourglass(false);
        ShowFileAnim(false);
        brw->show();
        return;
    }
    lstStat->setStyleSheet(u"color: rgb(192, 0, 0);"_s);
    lblStatus->setText(Global::Text(u"Please check your Internet connection and try again."_s,
                                    u"Überprüfen Sie Ihre Internetverbindung und versuchen Sie es "
                                    "noch einmal."_s));
    Global::Hourglass(false);
    ShowFileAnim(false);
    // The page shows the failure alone: nothing is in progress, nothing waits.
    for (QWidget *stale : {static_cast<QWidget *>(lblTotal_OLD),
                           static_cast<QWidget *>(lblDatei),
                           static_cast<QWidget *>(cmdDoUpdate)})
        stale->hide();
    // The message asks the user to try again, so the link must be usable.
    hovAktion[SearchLink]->setEnabled(true);
}

// A refusal goes to the log with its reason and is not shown to the user; the search then goes on
// as if there were no update.
bool frmUpdates::versionFileSigned()
{
    const Result<void> check = UpdateSignature::VerifyVersionFile(Global::WorkFolder + u"ver.txt"_s,
                                                                  publisherKey());
    if (check)
        return true;
    if (Logger)
        Logger->IUPrint(1, u"Remote-ver ignored: "_s + check.failure().detail);
    return false;
}

// Checks the signature first, then the text, then the build number. An offer is left in
// UpdateFiles for cmdDoUpdate_Click().
bool frmUpdates::IsUpdate()
{
    const QString path = Global::WorkFolder + u"ver.txt"_s;
    UpdateFound = 0;
    if (!versionFileSigned())
        return false;
    const QString text = FileHandling::ReadTextFile(path);
    const double remote = PendingUpdate::BuildNumber(text);
    // A text without "|QX" or with a build below 1 is an error and brings the message box. An
    // older or equal build is none: it passes here and just leaves UpdateFound at 0.
    if (remote >= 1 && text.contains(u"|QX"_s)) {
        // Only a newer build of this program's own line: never a downgrade, never another
        // major version, whose setup the start-up would not hand over.
        const qint32 build = wholeBuild(remote);
        // With build 1200 installed, 1201 is offered while 1200 and 1199 are not. A number too
        // large for qint32, such as 3000000000, has become 0 in wholeBuild() and is never offered.
        if (PendingUpdate::IsOfThisMajorVersion(text) && build > InstalledBuild) {
            // DownloadUpdateFiles() loads this list, and handOver() takes its first entry as the
            // setup.
            UpdateFiles = {QString::fromLatin1(PendingUpdate::SetupName)};
            if (Logger)
                Logger->IUPrint(1,
                                u"IsUpdate: AppUpdate from "_s + QString::number(InstalledBuild)
                                        + u" to "_s + QString::number(build));
            UpdateFound = 1;
        }
    } else {
        if (Logger)
            Logger->IUPrint(1, u"Error at Remote-ver: online-ver 0"_s);
        Global::PlainMessage(QMessageBox::Critical,
                             Global::Text(u"The remote version file is not readable."_s,
                                          u"Die Remote-Versionsdatei ist nicht lesbar."_s),
                             Global::Text(u"Error during reading process:"_s,
                                          u"Fehler bei Lesevorgang:"_s)
                                     + u"\r\n\r\n"_s + path);
    }
    return UpdateFound > 0;
}

// Ends the window after the message, so callers must do no further work on it.
void frmUpdates::ShowResult(bool found)
{
    Global::ShowMsg(found ? Global::Text(u"A new update is available!"_s,
                                         u"Neues Update verfügbar!"_s)
                          : Global::Text(u"No Update available!"_s, u"Kein Neues Update!"_s),
                    4160,
                    Global::Text(u"Result!"_s, u"Resultat!"_s),
                    {},
                    0,
                    0,
                    {},
                    {},
                    u"Default"_s);
    close();
}

} // namespace qx::lookout
