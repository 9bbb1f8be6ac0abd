// The update window's page view: the checker's own pages from the program's "res" folder and
// pages of the update server, as rich text without scripts. Any other address, and any
// picture from elsewhere, is not loaded.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextBrowser>

#include <functional>
#include <optional>

namespace qx::lookout {

class UpdateBrowser final : public QTextBrowser
{
    Q_OBJECT

public:
    // Fetches a page of the update server; nullopt when it could not be fetched.
    using PageFetch = std::function<std::optional<QByteArray>(const QString &address)>;

    // resFolder: the program's "res" folder; serverPrefix: the start of every server address.
    UpdateBrowser(const QString &resFolder, QWidget *parent = nullptr);

    void setServerPrefix(const QString &prefix) { m_serverPrefix = prefix; }
    void setPageFetch(PageFetch fetch) { m_fetch = std::move(fetch); }

    // Shows the page at address ("about:blank", a file of the res folder or a server page)
    // and then reports NavigateComplete2, a failed load with an empty page and LoadFailed().
    void Navigate(const QString &address);
    QString LocationURL() const { return m_location; }
    // The text of the page as it was loaded.
    QString outerHTML() const { return m_pageText; }
    bool LoadFailed() const { return m_failed; }

    QVariant loadResource(int type, const QUrl &name) override;

Q_SIGNALS:
    void NavigateComplete2(const QString &url);
    void DownloadComplete();

private:
    bool isOwnPage(const QString &path) const;
    std::optional<QByteArray> pageBytes(const QString &address) const;
    void followLink(const QUrl &link);

    QString m_resFolder;
    QString m_serverPrefix;
    PageFetch m_fetch;
    QString m_location = QStringLiteral("about:blank");
    QString m_pageText;
    bool m_failed = false;
};

} // namespace qx::lookout
