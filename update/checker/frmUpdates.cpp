/*
 * Builds and runs the update window: a link column, a page view and, behind the view, a status
 * area for searches. Load() must succeed before the window is used, as it prepares the addresses,
 * the log and the downloader. A link click turns on the hourglass and disables the link; the
 * browser's completion signals then undo this, except during a search, which keeps both until it
 * has a page to show. Closing, destruction and a failed Load() share one teardown that runs once.
 */
#include "frmUpdates.h"

#include "FileHandling.h"
#include "Global.h"
#include "UpdateBrowser.h"
#include "cAnimControl.h"
#include "clsDownload.h"

#include <controls/TWXFrame.h>
#include <controls/TWXLineHover.h>
#include <controls/TWXPane.h>
#include <controls/TWXProgress.h>
#include <controls/msg.h>
#include <core/clsLogger.h>
#include <platform/http/HttpCall.h>
#include <platform/runtime/ModalWait.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace qx::lookout {

namespace {

// The browser's own error pages and the server's "not found" pages say one of these.
const QString errorPageTexts[] = {u"ErrorPageTemplate"_s,
                                  u"Server not found"_s,
                                  u"Server nicht gefunden"_s,
                                  u"Webseite kann nicht angezeigt werden"_s,
                                  u"cannot display the webpage"_s};

struct LinkCaption
{
    QString english, german;
};
// The index is the link number of the enum below and of hovAktion, so a new or moved entry must
// change in both places.
const LinkCaption linkCaptions[frmUpdates::LinkCount] = {
        {u"Welcome"_s, u"Willkommen"_s},
        {u"News & Information"_s, u"Neuigkeiten"_s},
        {u"Available Updates"_s, u"Verfügbare Updates"_s},
        {u"FAQs"_s, u"Fragen & Antworten"_s},
        {u"Information"_s, u"Bitte beachten"_s},
        {u"Support"_s, u"Techn. Support"_s},
        {u"Update History"_s, u"Update-Historie"_s},
};

// The numbers also appear as text in m_lastLink, and brw_NavigateComplete2() compares that with
// "2" for Search.
enum Link { Welcome = 0, News = 1, Search = 2, Faqs = 3, Notes = 4, Contact = 5, History = 6 };

// The window's design size in pixels; the browser view and the status area share the page
// area right of the link column.
constexpr int HeadHeight = 34;
constexpr int InfoWidth = 190;
constexpr int PageWidth = 560;
constexpr int PageHeight = 400;
constexpr int BottomHeight = 48;

// The server's pages are a few kilobytes; a larger answer is no page of it.
constexpr qint64 MaxServerPageBytes = 2 * 1024 * 1024;

} // namespace

frmUpdates::frmUpdates(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(u"frmUpdates"_s);
    // Closing deletes the window, which is why closeEvent() refuses to close while a fetch is
    // still running in one of its methods.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

frmUpdates::~frmUpdates()
{
    Form_QueryUnload();
}

void frmUpdates::buildControls()
{
    fraHead = new TWXFrame(this);
    fraHead->setObjectName(u"fraHead"_s);
    fraHead->setCaption(u"Automatisches Online-Update     "_s);
    // The window is frameless and has no title bar of the system, so dragging the head moves it.
    connect(fraHead, &TWXFrame::MouseMove, this, [this](qint16 &Button, qint16 &, float &, float &) {
        Global::DragWindow(*this, Button);
    });

    panInf = new TWXPane(this);
    panInf->setObjectName(u"panInf"_s);
    panBottom = new TWXPane(this);
    panBottom->setObjectName(u"panBottom"_s);

    lblInfo[0] = new QLabel(u"Support"_s, panInf);
    lblInfo[0]->setObjectName(u"lblInfo9"_s);
    lblInfo[1] = new QLabel(u"Hilfe"_s, panInf);
    lblInfo[1]->setObjectName(u"lblInfo10"_s);
    for (QLabel *heading : lblInfo) {
        heading->setTextFormat(Qt::PlainText);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    for (int i = 0; i < LinkCount; ++i) {
        auto *link = new TWXLineHover(panInf);
        link->setObjectName(u"hovAktion%1"_s.arg(i));
        link->setCaption(linkCaptions[i].german);
        // The number is captured by value, since the loop variable is gone when the click comes.
        connect(link, &TWXLineHover::Click, this, [this, i] { hovAktion_Click(i); });
        hovAktion[size_t(i)] = link;
    }

    // Siblings created later lie on top, so the status controls have to be created before the
    // browser view that covers them.
    lstStat = new QListWidget(this);
    lstStat->setObjectName(u"lstStat"_s);
    lblStatus = new QLabel(u"Bitte warten..."_s, this);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblDatei = new QLabel(u"Bitte warten..."_s, this);
    lblDatei->setObjectName(u"lblDatei"_s);
    lblTotal_OLD = new QLabel(u"Update wird ausgeführt..."_s, this);
    lblTotal_OLD->setObjectName(u"lblTotal_OLD"_s);
    for (QLabel *label : {lblStatus, lblDatei, lblTotal_OLD})
        label->setTextFormat(Qt::PlainText);
    PBar = new TWXProgress(this);
    PBar->setObjectName(u"PBar"_s);

    brw = new UpdateBrowser(Global::AppPath + u"/res"_s, this);
    brw->installEventFilter(this);
    // The view and its viewport are separate widgets and either can receive a key, so both are
    // filtered.
    brw->viewport()->installEventFilter(this);
    connect(brw, &UpdateBrowser::NavigateComplete2, this, &frmUpdates::brw_NavigateComplete2);
    connect(brw, &UpdateBrowser::DownloadComplete, this, &frmUpdates::brw_DownloadComplete);

    picFileAnim = new QLabel(this);
    picFileAnim->setObjectName(u"picFileAnim"_s);
    picFileAnim->hide();
    picLogo = new QLabel(u"Quillbox"_s, panBottom);
    picLogo->setObjectName(u"picLogo"_s);
    // A label takes no focus by default; eventFilter() needs one that does, to move the focus away
    // from the page.
    picLogo->setFocusPolicy(Qt::StrongFocus);
    picLogoUS = new QLabel(u"Quillbox"_s, panBottom);
    picLogoUS->setObjectName(u"picLogoUS"_s);
    picLogoUS->setFocusPolicy(Qt::StrongFocus);
    picLogoUS->hide();

    cmdDoUpdate = new QPushButton(u"Jetzt &aktualisieren"_s, panBottom);
    cmdDoUpdate->setObjectName(u"cmdDoUpdate"_s);
    cmdDoUpdate->hide();
    connect(cmdDoUpdate, &QPushButton::clicked, this, &frmUpdates::cmdDoUpdate_Click);
    cmdClose = new QPushButton(u"&Schließen"_s, panBottom);
    cmdClose->setObjectName(u"cmdClose"_s);
    connect(cmdClose, &QPushButton::clicked, this, &frmUpdates::cmdClose_Click);

    m_msg = new msg(this);
    m_msg->setObjectName(u"msg"_s);
    m_msg->hide();
}

// Replaces the German texts set by buildControls(). It has to run after placeControls(), because
// the English logo copies its place from the German one, which alone is positioned there.
void frmUpdates::applyEnglishTexts()
{
    picLogoUS->setGeometry(picLogo->geometry());
    picLogoUS->show();
    picLogo->hide();
    fraHead->setCaption(u"Online Update Assistant     "_s);
    lblInfo[1]->setText(u"Help"_s);
    for (int i = 0; i < LinkCount; ++i)
        hovAktion[size_t(i)]->setCaption(linkCaptions[i].english);
    lblStatus->setText(u"Please wait..."_s);
    lblDatei->setText(u"Please wait..."_s);
    lblTotal_OLD->setText(u"Update in Progress..."_s);
    cmdDoUpdate->setText(u"&Update now"_s);
    cmdClose->setText(u"Clo&se"_s);
}

void frmUpdates::placeControls()
{
    const int width = InfoWidth + PageWidth;
    fraHead->setGeometry(0, 0, width, HeadHeight);
    panInf->setGeometry(0, HeadHeight, InfoWidth, PageHeight + BottomHeight);
    panBottom->setGeometry(InfoWidth, HeadHeight + PageHeight, PageWidth, BottomHeight);
    int y = 12;
    lblInfo[0]->setGeometry(12, y, InfoWidth - 24, 20);
    y += 24;
    // Links are 28 pixels apart: the first three lie at 36, 64 and 92. Before Faqs the second
    // heading goes in at 132, and the remaining four follow at 156, 184, 212 and 240.
    for (int i = 0; i < LinkCount; ++i) {
        if (i == Faqs) {
            y += 12;
            lblInfo[1]->setGeometry(12, y, InfoWidth - 24, 20);
            y += 24;
        }
        hovAktion[size_t(i)]->setGeometry(16, y, InfoWidth - 28, 25);
        y += 28;
    }
    // The status area lies behind the browser view and shows while the view is hidden.
    const int left = InfoWidth + 12;
    lblStatus->setGeometry(left, HeadHeight + 12, PageWidth - 24, 20);
    lstStat->setGeometry(left, HeadHeight + 36, PageWidth - 24, PageHeight - 140);
    lblTotal_OLD->setGeometry(left, HeadHeight + PageHeight - 96, PageWidth - 24, 20);
    lblDatei->setGeometry(left, HeadHeight + PageHeight - 72, PageWidth - 24, 20);
    PBar->setGeometry(left, HeadHeight + PageHeight - 48, PageWidth - 24, 20);
    picLogo->setGeometry(12, 12, 160, 24);
    cmdDoUpdate->setGeometry(PageWidth - 300, 10, 150, 28);
    cmdClose->setGeometry(PageWidth - 140, 10, 128, 28);

    // The window becomes 750 by 482 pixels, taken from the head's width and the column's lower
    // edge. The size must be set before the move, which centres the window by its own rectangle.
    resize(fraHead->x() + fraHead->width(), panInf->y() + panInf->height());
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // The view overlaps its neighbours a little, by 3 pixels on the left and 2 at the top and
    // bottom: it starts at 187, 32 and measures 563 by 404.
    brw->setGeometry(panInf->width() - 3,
                     panInf->y() - 2,
                     width - panInf->width() + 3,
                     panBottom->y() - panInf->y() + 4);
    // At 96 dpi a pixel is 15 twips, so 90 and 60 twips give 6 and 4.
    picFileAnim->setGeometry(6, 4, 48, 48); // left 90, top 60 twips
}

void frmUpdates::ApplyScreenDensity(int dpiY)
{
    if (dpiY > 96)
        fraHead->setCaptionHeight(12);
}

// "C:/App/Upd" gives "C:/App/UpdLog", while "C:/Temp" gives "C:/Temp/UpdLog". The test is
// case-sensitive, so a folder ending in "upd" counts as any other folder.
QString frmUpdates::logFile() const
{
    // The usual update folder ends in "Upd": its log "UpdLog" lies beside it. Any other
    // folder keeps its log inside, never in an odd sibling name.
    if (Global::UpdDir.endsWith(u"Upd"_s))
        return Global::UpdDir.chopped(3) + u"UpdLog"_s;
    return Global::UpdDir + u"/UpdLog"_s;
}

bool frmUpdates::openLog()
{
    Logger = std::make_unique<clsLogger>(clsLogger::StampStyle::UpdateChecker);
    Logger->setLogFile(logFile());
    Logger->setLogLevel(2);
    Logger->setMaxFileIterations(2);
    Logger->setMaxFileSize(900000);
    if (Logger->BeginLogging()) {
        Logger->setCurrentProcedure(u"*Online-Update"_s);
        Logger->IUPrint(1, u"START"_s);
        Logger->setCurrentProcedure(QString());
        return true;
    }
    // Dropping the logger makes Form_QueryUnload() skip its closing entry for a log that never
    // began.
    Logger.reset();
    Global::PlainMessage(QMessageBox::Critical,
                         Global::Text(u"Abortion!"_s, u"Abbruch!"_s),
                         Global::Text(u"Logging not possible.\n\nNo writing/reading permissions?"_s,
                                      u"Logging nicht möglich.\n\nKeine Schreib-/Leserechte?"_s));
    return false;
}

// Returns false when no log can be opened. The teardown has then already run and the window is due
// for deletion, so the caller must let go of its pointer.
bool frmUpdates::Load()
{
    Global::MessageControl = m_msg;
    ApplyScreenDensity(screen() ? int(screen()->logicalDotsPerInchY()) : 96);
    placeControls();
    if (Global::IsEnglish)
        applyEnglishTexts();
    // PageURL has to be read before it is handed on as the prefix, and the view needs both prefix
    // and fetch function before its first Navigate().
    readServerAddresses();
    brw->setServerPrefix(PageURL);
    brw->setPageFetch([](const QString &address) {
        return platform::http::Fetch(address, MaxServerPageBytes);
    });
    StartPage = u"updwelcome"_s;
    brw->Navigate(Global::ResPrefix + StartPage);
    if (!openLog()) {
        Form_QueryUnload();
        // The deletion waits for the event loop, as this method is still running on the object;
        // the destructor's second teardown call then does nothing.
        deleteLater();
        return false;
    }
    UpdateFound = 0;
    m_downloadFailed = false;
    cDownload = std::make_unique<clsDownload>([this](const QString &line) { AddStatusLine(line); });
    connect(cDownload.get(),
            &clsDownload::Progresschanged,
            this,
            &frmUpdates::cDownload_Progresschanged);
    readInstalledBuild();
    FileAnim = std::make_unique<cAnimControl>();
    try {
        // File name and styles are set before the owner, so the label is built once and the clip
        // opened once, already transparent and playing by itself.
        FileAnim->setFilename(Global::AppPath + u"/res/livupd"_s);
        FileAnim->setAutoPlay(true);
        FileAnim->setTransparent(true);
        FileAnim->setOwner(picFileAnim);
    } catch (const std::exception &) {
        // Without the animation the window works all the same.
    }
    // Files left in the work folder's "upd" directory are removed before a search can start.
    // Subfolders stay, and hidden and system files must be named in the filter or the listing
    // would leave them out.
    const QString leftOvers = Global::WorkFolder + u"upd"_s;
    if (QFileInfo(leftOvers).isDir()) {
        QDir dir(leftOvers);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            dir.remove(name);
    }
    return true;
}

// A search set in m_search replaces the built-in one. Only the built-in one raises m_fetching,
// which makes hovAktion_Click() ignore another click on the search link meanwhile.
void frmUpdates::UpdateSuche()
{
    if (m_search) {
        m_search(*this);
        return;
    }
    m_fetching = true;
    searchForUpdate();
    m_fetching = false;
}

void frmUpdates::AddStatusLine(const QString &text)
{
    lstStat->addItem(text);
    lstStat->setCurrentRow(lstStat->count() - 1);
    // A search can keep the event loop waiting, so the new line is painted at once and not with
    // the next paint event.
    lstStat->repaint();
}

void frmUpdates::ShowFileAnim(bool show)
{
    picFileAnim->setVisible(show);
}

void frmUpdates::hovAktion_Click(int Index)
{
    if (Index < 0 || Index >= LinkCount)
        return;
    // The other links stay usable during a search or download; a second search inside one
    // would clear its status and fetch into the same files.
    if (Index == Search && m_fetching)
        return;
    Global::Hourglass(true);
    hovAktion[size_t(Index)]->setEnabled(false);
    // This must be stored before Navigate(), because the completion handler reads it to decide
    // which link to enable again.
    m_lastLink = QString::number(Index);
    switch (Index) {
    case Welcome:
        brw->Navigate(Global::ResPrefix + StartPage);
        hovAktion[Search]->setEnabled(true);
        break;
    case News:
        // The animation is shown before the page is requested, since completion hides it; in the
        // other order it could stay on after the page is there.
        ShowFileAnim(true);
        brw->Navigate(PageURL + u"idxNews.htm"_s);
        hovAktion[Search]->setEnabled(true);
        break;
    case Search:
        // Hiding the view uncovers the status area. The return further down skips the common
        // ending, which would show the view again over the status lines.
        brw->hide();
        // Completion of "about:blank" leaves hourglass and animation on, and with "2" as last link
        // it does not enable the search link, so the window keeps looking busy during the search.
        brw->Navigate(u"about:blank"_s);
        ShowFileAnim(true);
        lstStat->setStyleSheet(u"color: rgb(128, 128, 128);"_s);
        cmdDoUpdate->hide();
        lstStat->clear();
        UpdateSuche();
        return;
    case Faqs:
        // No page loads, so nothing else would end the hourglass or free the link.
        Global::Hourglass(false);
        hovAktion[Faqs]->setEnabled(true);
        break;
    case Notes:
        brw->Navigate(Global::ResPrefix + u"updbeachten"_s);
        break;
    case Contact:
        brw->Navigate(Global::ResPrefix + u"updkontakt"_s);
        break;
    case History:
        brw->Navigate(PageURL + u"idxHistory.htm"_s);
        hovAktion[Search]->setEnabled(true);
        break;
    }
    brw->show();
    brw->setFocus();
}

// Does nothing when m_lastLink is empty or not a valid link number, as before the first click.
void frmUpdates::enableLastLink()
{
    bool ok = false;
    const int index = m_lastLink.toInt(&ok);
    if (ok && index >= 0 && index < LinkCount)
        hovAktion[size_t(index)]->setEnabled(true);
}

// Runs after each load, failed ones included. A failed load, or a page with one of the known error
// texts, is replaced by the program's own error page; otherwise the busy state of the click ends
// here.
void frmUpdates::brw_NavigateComplete2(const QString &URL)
{
    const QString page = brw->outerHTML();
    const bool errorPage = brw->LoadFailed()
                           || std::any_of(std::begin(errorPageTexts),
                                          std::end(errorPageTexts),
                                          [&](const QString &text) { return page.contains(text); });
    if (errorPage) {
        const QString errorPagePath = Global::ResPrefix + u"updGetErr"_s;
        // The file is checked first, because loading a missing one would fail and lead straight
        // back here; without it the window reports the error and closes.
        if (FileHandling::FileExists(errorPagePath)) {
            // This load reports its own completion, and that call ends the hourglass and the
            // animation, so the outer one just returns.
            brw->Navigate(errorPagePath);
            enableLastLink();
        } else {
            hide();
            Global::ShowMsg(Global::Text(u"The Online Update Wizard can not locate the lead page."_s,
                                         u"Der Online-Update-Assistent findet keine Leitseite."_s),
                            4112,
                            Global::Text(u"Exception error!"_s, u"Ausnahmefehler!"_s),
                            {},
                            0,
                            0,
                            {},
                            {},
                            u"Default"_s);
            close();
        }
        return;
    }
    // The last 13 characters are exactly the length of "updateyes.htm", so the page is recognised
    // under any server path and in any letter case. In a silent run the update button stays
    // hidden.
    if (URL.right(13).toLower() == u"updateyes.htm"_s && !Global::Silent) {
        QApplication::processEvents();
        brw->show();
        cmdDoUpdate->show();
        cmdDoUpdate->setFocus();
    } else if (m_lastLink != u"2"_s) {
        enableLastLink();
    }
    if (brw->LocationURL() != u"about:blank"_s) {
        ShowFileAnim(false);
        Global::Hourglass(false);
    }
}

// The visibility test matters during a search: the view is hidden then, and the animation and the
// hourglass have to go on.
void frmUpdates::brw_DownloadComplete()
{
    if (brw->isVisible() && brw->LocationURL() != u"about:blank"_s) {
        ShowFileAnim(false);
        Global::Hourglass(false);
    }
}

bool frmUpdates::eventFilter(QObject *watched, QEvent *event)
{
    // Keys never work the page view: the focus goes to the logo shown and the key is dropped.
    if ((watched == brw || watched == brw->viewport()) && event->type() == QEvent::KeyPress) {
        (Global::IsEnglish ? picLogoUS : picLogo)->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmUpdates::closeEvent(QCloseEvent *event)
{
    // During a fetch the window goes when the fetch has stopped, as with "Clo&se".
    if (Downloading) {
        // The request is only noted here; ignoring the event keeps the window alive for the fetch
        // that is still using it.
        CancelRequested = true;
        event->ignore();
        return;
    }
    Form_QueryUnload();
    event->accept();
}

// Reached from closeEvent(), from a failed Load() and from the destructor; m_unloaded lets only
// the first call through, so FinishAndLaunch() is not called twice by one window.
void frmUpdates::Form_QueryUnload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (Logger) {
        Logger->IUPrint(1, u"ENDE"_s);
        Logger->StopLogging();
        Logger.reset();
    }
    // The animation goes while picFileAnim still exists, as its label is a child of that widget.
    FileAnim.reset();
    // The pointer is cleared only if it still names this window's control, so one set by someone
    // else since then is kept.
    if (Global::MessageControl == m_msg)
        Global::MessageControl = nullptr;
    Global::FinishAndLaunch();
}

} // namespace qx::lookout
