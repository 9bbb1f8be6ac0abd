/*
 * A page view that loads from two places only: addresses that begin with m_serverPrefix, through
 * m_fetch, and files inside the res folder. Navigate gets the bytes from pageBytes and shows them;
 * clicked links reach it through followLink, and pictures come through loadResource. isOwnPage is
 * the common test for local paths.
 */
#include "UpdateBrowser.h"

#include <platform/runtime/Win1252.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>

using namespace Qt::Literals::StringLiterals;

namespace qx::lookout {

namespace {
// The checker's pages are a few kilobytes; a larger answer is no page of it.
constexpr qint64 MaxPageBytes = 2 * 1024 * 1024;
} // namespace

UpdateBrowser::UpdateBrowser(const QString &resFolder, QWidget *parent)
    : QTextBrowser(parent)
    , m_resFolder(QFileInfo(resFolder).canonicalFilePath())
{
    setObjectName(u"brw"_s);
    // A click then only emits anchorClicked, and followLink decides whether anything is opened.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QTextBrowser::anchorClicked, this, &UpdateBrowser::followLink);
}

void UpdateBrowser::Navigate(const QString &address)
{
    m_location = address;
    m_failed = false;
    if (address == u"about:blank"_s) {
        m_pageText.clear();
        clear();
    } else if (const std::optional<QByteArray> bytes = pageBytes(address)) {
        m_pageText = platform::FromUtf8OrWin1252(*bytes);
        setHtml(m_pageText);
    } else {
        m_failed = true;
        m_pageText.clear();
        clear();
    }
    // Both signals also follow a failure or a blank page; m_failed is already set, so a receiver
    // can tell.
    Q_EMIT NavigateComplete2(address);
    Q_EMIT DownloadComplete();
}

bool UpdateBrowser::isOwnPage(const QString &path) const
{
    // The canonical path has links and ".." resolved, so the real location is compared. The added
    // "/" keeps "/opt/res2/a" from matching "/opt/res". An empty m_resFolder, as for a missing
    // folder, is refused, since every absolute path begins with "/".
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return !m_resFolder.isEmpty() && info.isFile() && real.startsWith(m_resFolder + u'/');
}

std::optional<QByteArray> UpdateBrowser::pageBytes(const QString &address) const
{
    // An empty prefix has to be ruled out, because every address starts with it.
    if (!m_serverPrefix.isEmpty() && address.startsWith(m_serverPrefix)) {
        if (!m_fetch)
            return std::nullopt;
        std::optional<QByteArray> page = m_fetch(address);
        if (page && page->size() > MaxPageBytes)
            return std::nullopt;
        return page;
    }
    if (!isOwnPage(address))
        return std::nullopt;
    QFile file(address);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxPageBytes)
        return std::nullopt;
    return file.readAll();
}

QVariant UpdateBrowser::loadResource(int type, const QUrl &name)
{
    // Pictures of the pages come only from the res folder: a page never makes the view fetch.
    if (type != QTextDocument::ImageResource || (!name.isRelative() && !name.isLocalFile()))
        return {};
    const QString path = name.isLocalFile() ? name.toLocalFile() : m_resFolder + u'/' + name.path();
    if (!isOwnPage(path) || QFileInfo(path).size() > MaxPageBytes)
        return {};
    return QImage(path);
}

void UpdateBrowser::followLink(const QUrl &link)
{
    const QString target = link.toString();
    if (!m_serverPrefix.isEmpty() && target.startsWith(m_serverPrefix)) {
        Navigate(target);
        return;
    }
    // A link with only a fragment, such as "#top", has an empty path and is ignored.
    if (link.isRelative() && !link.path().isEmpty()) {
        const QString path = m_resFolder + u'/' + link.path();
        if (isOwnPage(path))
            Navigate(path);
    }
}

} // namespace qx::lookout
