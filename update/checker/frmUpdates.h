// The update checker's window, the online update assistant: a link bar choosing what the page
// view shows (welcome, news, an update search, help pages, history), the status area of the
// search and download, and the update log of the session.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QListWidget;
class QPushButton;
QT_END_NAMESPACE

namespace qx {
class TWXFrame;
class TWXLineHover;
class TWXPane;
class TWXProgress;
class clsLogger;
class msg;
} // namespace qx

namespace qx::lookout {

class UpdateBrowser;
class clsDownload;
class cAnimControl;

class frmUpdates final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int LinkCount = 7;
    // Replaces the update search (tests); empty: the window's own search runs.
    using SearchRun = std::function<void(frmUpdates &window)>;

    explicit frmUpdates(QWidget *parent = nullptr);
    ~frmUpdates() override;

    // The window load. False when the update log cannot be opened: the window has said so
    // and closes.
    bool Load();
    void UpdateSuche();
    void setSearchRun(SearchRun run) { m_search = std::move(run); }

    // The caption height of the header for a screen of dpiY dots per inch.
    void ApplyScreenDensity(int dpiY);

    UpdateBrowser &browser() const { return *brw; }
    TWXLineHover &link(int index) const { return *hovAktion.at(size_t(index)); }
    TWXFrame &header() const { return *fraHead; }
    QPushButton &updateButton() const { return *cmdDoUpdate; }
    // The tag of link 0: the index of the link clicked last, "" before the first click.
    QString lastLinkTag() const { return m_lastLink; }
    QString logFile() const;
    QPushButton &closeButton() const { return *cmdClose; }
    QListWidget &statusList() const { return *lstStat; }
    QLabel &statusLabel() const { return *lblStatus; }
    QLabel &fileLabel() const { return *lblDatei; }
    TWXProgress &progressBar() const { return *PBar; }
    clsDownload &download() const { return *cDownload; }
    QString dataAddress() const { return DataURL; }
    QString pageAddress() const { return PageURL; }
    qint32 installedBuild() const { return InstalledBuild; }
    QStringList updateFiles() const { return UpdateFiles; }

    void AddStatusLine(const QString &text);
    void ShowFileAnim(bool show);
    void hovAktion_Click(int Index);
    void cmdDoUpdate_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void applyEnglishTexts();
    void placeControls();
    bool openLog();
    void brw_NavigateComplete2(const QString &URL);
    void brw_DownloadComplete();
    void enableLastLink();
    void Form_QueryUnload();

    // The update search (frmUpdates_Search.cpp).
    void searchForUpdate();
    void readServerAddresses();
    void readInstalledBuild();
    bool versionFileSigned();
    bool IsUpdate();
    void ShowResult(bool found);

    // The download and hand-over (frmUpdates_Download.cpp).
    bool DownloadOne(const QString &fileName);
    void DownloadUpdateFiles(const QStringList &files);
    bool fetchInto(const QString &fileName, const QByteArray &content);
    bool handOver();
    void showDownloadFailure();
    void searchLayout();
    void downloadLayout();
    void cDownload_Progresschanged(double &Progress, qint32 &size, bool &Cancel);
    bool closeWhenAsked();
    QByteArray publisherKey() const;

    TWXFrame *fraHead = nullptr;
    TWXPane *panInf = nullptr;
    TWXPane *panBottom = nullptr;
    UpdateBrowser *brw = nullptr;
    QListWidget *lstStat = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblDatei = nullptr;
    QLabel *lblTotal_OLD = nullptr;
    std::array<QLabel *, 2> lblInfo{}; // the headings "Support" (9) and "Help" (10)
    std::array<TWXLineHover *, LinkCount> hovAktion{};
    TWXProgress *PBar = nullptr;
    QLabel *picFileAnim = nullptr;
    QLabel *picLogo = nullptr;
    QLabel *picLogoUS = nullptr;
    QPushButton *cmdDoUpdate = nullptr;
    QPushButton *cmdClose = nullptr;
    msg *m_msg = nullptr;

    QString StartPage;
    QString m_lastLink;
    int UpdateFound = 0;
    qint32 InstalledBuild = 0;
    QStringList UpdateFiles;
    QString DataURL;
    QString PageURL;
    bool Downloading = false;
    bool CancelRequested = false;
    bool m_downloadFailed = false;
    bool m_fetching = false; // a search or a download run is under way
    std::unique_ptr<clsDownload> cDownload;
    std::unique_ptr<clsLogger> Logger;
    std::unique_ptr<cAnimControl> FileAnim;
    SearchRun m_search;
    bool m_unloaded = false;
};

} // namespace qx::lookout
