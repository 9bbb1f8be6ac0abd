// The update download of the update window: the files of an offered update into the work
// folder, and their hand-over to the update folder once the signed version file vouches for
// the setup.
#include "FileHandling.h"
#include "Global.h"
#include "UpdateBrowser.h"
#include "clsDownload.h"
#include "frmUpdates.h"

#include <controls/TWXProgress.h>
#include <core/PendingUpdate.h>
#include <core/UpdateSignature.h>
#include <core/clsLogger.h>
#include <platform/runtime/FolderEntry.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBDates.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <cmath>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qx::lookout {

namespace {

// Given to Downloadfile() when content is wanted. The size query in DownloadUpdateFiles() passes 0
// in its place.
constexpr qint32 BlockSize = 1024;
const QString AgentName = u"Download"_s;

void placeInTwips(QWidget &widget, int left, int top, int width, int height)
{
    widget.setGeometry(platform::twipsToPixels(left),
                       platform::twipsToPixels(top),
                       platform::twipsToPixels(width),
                       platform::twipsToPixels(height));
}

void moveTopInTwips(QWidget &widget, int top)
{
    widget.move(widget.x(), platform::twipsToPixels(top));
}

// The number a failure shows as the title of its box.
QString failureNumber(const std::exception &failure)
{
    return dynamic_cast<const std::invalid_argument *>(&failure) ? u"5"_s : u"0"_s;
}

} // namespace

// DownloadOne() calls this before each fetch, so the single files of the search load without the
// progress bar.
void frmUpdates::searchLayout()
{
    moveTopInTwips(*lblStatus, 2280);
    placeInTwips(*lstStat, 4080, 3000, 4965, 1515);
    PBar->hide();
}

void frmUpdates::downloadLayout()
{
    moveTopInTwips(*lblStatus, 1200);
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);
    lblStatus->setStyleSheet(u"color: rgb(128, 0, 0);"_s);
    placeInTwips(*lstStat, 4080, 1680, 4965, 2010);
    PBar->show();
    lblDatei->show();
    lblTotal_OLD->show();
}

// True means that the window is unloaded, by this close() or an earlier one, and the caller must
// stop there. With no request pending it only reports that state.
bool frmUpdates::closeWhenAsked()
{
    // A close asked for during the fetch ends the window now, whether or not the fetch made a
    // progress report since.
    if (CancelRequested && !m_unloaded) {
        // Cleared before close(): if the window stays open after all, a request left behind would
        // cancel the next fetch at its first progress report.
        CancelRequested = false;
        Global::Hourglass(false);
        close();
    }
    return m_unloaded;
}

// Replaces the file in the work folder. True only when the file was opened, took all bytes and was
// flushed; after any failure the partial file is removed.
bool frmUpdates::fetchInto(const QString &fileName, const QByteArray &content)
{
    const QString path = Global::WorkFolder + fileName;
    QFile::remove(path);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush())
        return true;
    // QFile::remove() closes the open file before it deletes it.
    file.remove();
    return false;
}

// Fetches one file from DataURL into the work folder, without a message when it fails. False
// stands for a failed fetch and also for a window closed meanwhile, so callers look at m_unloaded
// before they act on the result.
bool frmUpdates::DownloadOne(const QString &fileName)
{
    searchLayout();
    // Goes before the fetch, so that a failed one cannot leave the copy of an earlier run to be
    // read as the new file.
    QFile::remove(Global::WorkFolder + fileName);
    QString url = DataURL + fileName;
    qint32 block = BlockSize;
    QString agent = AgentName;
    QByteArray content;
    // While this is true, cmdClose_Click() only notes the request, because the progress reports
    // handle clicks in the middle of the call.
    Downloading = true;
    try {
        content = cDownload->Downloadfile(url, block, agent);
    } catch (const std::exception &) {
        content.clear();
    }
    Downloading = false;
    if (closeWhenAsked())
        return false;
    // A file that came short is no copy of the server's: it is not kept.
    if (content.isEmpty() || !cDownload->LastComplete())
        return false;
    return fetchInto(fileName, content);
}

// Works in two passes: the first asks for the size of each file, the second loads the files and
// compares them with those sizes. Failure is reported through m_downloadFailed, which the caller
// must clear beforehand. A close during a fetch returns without setting it, so m_unloaded has to
// be checked first.
void frmUpdates::DownloadUpdateFiles(const QStringList &files)
{
    const auto n = QString::number(files.size());
    const QString start = Global::Text(u"Initialization..."_s, u"Initialisierung..."_s);
    lblStatus->setText(start);
    AddStatusLine(start);
    try {
        QList<qint64> sizes;
        qint64 total = 0;
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString position = QString::number(i + 1);
            AddStatusLine(Global::Text(u"Check "_s + position + u" of "_s + n,
                                       u"Prüfe "_s + position + u" von "_s + n));
            QString url = DataURL + files[i];
            // With a block size of 0 the answer is the file's size as text; toLongLong() makes 0
            // of anything that is not a number.
            qint32 sizeQuery = 0;
            QString agent = AgentName;
            Downloading = true;
            const qint64 size = cDownload->Downloadfile(url, sizeQuery, agent).toLongLong();
            Downloading = false;
            if (closeWhenAsked())
                return;
            sizes.append(size);
            total += size;
        }
        AddStatusLine(Global::Text(n + u" files are being loaded..."_s,
                                   n + u" Dateien werden geladen..."_s));
        // An empty file list ends here too, as its sum stays 0.
        if (total <= 0) {
            const QString none = Global::Text(u"No data exists!"_s, u"Es existieren keine Daten!"_s);
            lblStatus->setText(none);
            AddStatusLine(none);
            m_downloadFailed = true;
            return;
        }
        lblStatus->setText(
                Global::Text(u"Update is performing..."_s, u"Update wird ausgeführt..."_s));
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString position = QString::number(i + 1);
            PBar->UpdateTo(0);
            PBar->Reset();
            lblDatei->setText(Global::Text(u"File "_s + position + u" of "_s + n,
                                           u"Datei "_s + position + u" von "_s + n));
            AddStatusLine(Global::Text(u"Download file "_s + position + u" of "_s + n,
                                       u"Lade "_s + lblDatei->text()));
            QString url = DataURL + files[i];
            qint32 block = BlockSize;
            QString agent = AgentName;
            Downloading = true;
            const QByteArray content = cDownload->Downloadfile(url, block, agent);
            Downloading = false;
            // The fetch runs the event loop through its progress reports, so the window may be
            // unloaded by the time it returns.
            if (m_unloaded)
                return;
            PBar->UpdateTo(100);
            if (closeWhenAsked())
                return;
            // An empty, short or unwritten file fails the run: no stale or partial setup is
            // ever handed over.
            if (content.isEmpty() || content.size() != sizes[i] || !cDownload->LastComplete())
                m_downloadFailed = true;
            // Content of the wrong size is still written, but it is not handed over: with 5000
            // bytes announced and 4096 received, the flag is already set and cmdDoUpdate_Click()
            // skips handOver().
            if (!content.isEmpty() && !fetchInto(files[i], content))
                m_downloadFailed = true;
        }
    } catch (const std::exception &failure) {
        // An exception from Downloadfile() skips the reset after the call. Left true, the flag
        // would keep the close button from closing the window.
        Downloading = false;
        m_downloadFailed = true;
        Global::PlainMessage(QMessageBox::Critical,
                             failureNumber(failure),
                             QString::fromLocal8Bit(failure.what()));
    }
}

// Places the setup, the signature and the version file in the update folder. Only the setup comes
// from the download run; the other two are those that searchForUpdate() left in the work folder.
bool frmUpdates::handOver()
{
    // The copy loop below reads UpdateFiles[0].
    if (UpdateFiles.isEmpty())
        return false;
    // The checks of the start-up's hand-over, on the downloaded files before they are placed.
    const Result<QString> verified = PendingUpdate::VerifiedSetup(platform::withoutTrailingSlash(
                                                                          Global::WorkFolder),
                                                                  publisherKey());
    if (!verified) {
        if (Logger)
            Logger->IUPrint(1, u"Download refused: "_s + verified.failure().detail);
        return false;
    }
    const QString signature = u"ver.txt"_s + QLatin1String(UpdateSignature::SignatureSuffix);
    // The version file goes last: only a complete set announces an update.
    for (const QString &name : {UpdateFiles[0], signature, u"ver.txt"_s}) {
        // The first failed copy ends the loop: if the signature cannot be copied, the new ver.txt
        // is not placed either.
        if (!FileHandling::CopyFileTo(Global::WorkFolder + name, Global::UpdDir + u'/' + name)) {
            if (Logger)
                Logger->IUPrint(1, u"Download not copied: "_s + Global::UpdDir + u'/' + name);
            return false;
        }
    }
    return true;
}

// In a silent run ShowResult() closes the window, so the caller has to check m_unloaded
// afterwards.
void frmUpdates::showDownloadFailure()
{
    brw->Navigate(Global::ResPrefix + u"updErr"_s);
    QApplication::beep();
    if (Global::Silent)
        ShowResult(false);
    else
        brw->show();
}

void frmUpdates::cmdDoUpdate_Click()
{
    Global::Hourglass(true);
    Global::WriteSetting(u"LastUpdateDwnld"_s,
                         platform::vb::OleDayNumber(QDate::currentDate()),
                         /*isNumber*/ true);
    cmdDoUpdate->setEnabled(false);
    ShowFileAnim(true);
    downloadLayout();
    lstStat->clear();
    brw->hide();
    // DownloadUpdateFiles() only ever sets this flag, so a second attempt would otherwise inherit
    // the failure of the first.
    m_downloadFailed = false;

    // Stays true between two files, where Downloading is false for a moment.
    m_fetching = true;
    DownloadUpdateFiles(UpdateFiles);
    m_fetching = false;
    if (m_unloaded)
        return; // closed during a fetch: nothing is placed

    ShowFileAnim(false);
    // No close by the button while the files are placed and the result page is opened; it is
    // enabled again at the end.
    cmdClose->setEnabled(false);
    cmdDoUpdate->setEnabled(false);
    cmdDoUpdate->hide();
    if (m_downloadFailed || !handOver()) {
        showDownloadFailure();
    } else {
        brw->Navigate(Global::ResPrefix + (Global::AdminMode ? u"updOKZel"_s : u"updOK"_s));
        brw->show();
        Global::UpdDownloaded = true;
    }
    if (m_unloaded)
        return;
    cmdClose->setEnabled(true);
    Global::Hourglass(false);
}

// During a fetch the click is only noted: the next progress report turns it into Cancel, and
// closeWhenAsked() closes the window once the fetch has returned.
void frmUpdates::cmdClose_Click()
{
    CancelRequested = true;
    if (!Downloading)
        close();
}

void frmUpdates::cDownload_Progresschanged(double &Progress, qint32 &size, bool &Cancel)
{
    Q_UNUSED(size);
    // Rounds to whole percent, so 99.6 shows as 100.
    PBar->UpdateTo(int(std::nearbyint(Progress)));
    // Lets a click on the close button through during the fetch. It comes before the test of
    // CancelRequested, so that such a click cancels with this same report.
    QApplication::processEvents();
    // The window closes as soon as the fetch has stopped (closeWhenAsked): never while the
    // download class is still inside its call.
    if (CancelRequested)
        Cancel = true;
}

} // namespace qx::lookout
