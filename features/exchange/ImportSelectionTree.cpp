/*
 * Shows a folder tree with tick boxes and gathers the ticked documents as paths relative to the
 * root folder. Folders are read from disk only when they are expanded, and the new nodes take over
 * the tick of a fully ticked parent. Gathering expands ticked folders itself, so documents count
 * even if the user never opened their folder. The filter must be set before Reload, because
 * scanning uses it to choose files and pictures. A node's picture number also serves as its kind,
 * and captions must remain the plain file names because paths are built from them.
 */
#include "ImportSelectionTree.h"

#include <core/FileHandling.h>
#include <platform/icons/Icons.h>
#include <platform/treeview/TreeView.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using platform::TreeNode;

constexpr int LeftButton = 1;
constexpr int KeySpace = 32;
constexpr int KeyRight = 39;
// A document weighs 10 and a folder 1, and the sum must exceed this: the eighth document in a row
// (80) triggers a report, the seventh (70) does not.
constexpr int WeightPerRepaint = 70;

const QString RtfList = u".rtf"_s;
// Extensions are run together with their points; inList takes them apart again.
const QString WordList = u".doc.docx.dot.dotx"_s;
const QString HtmlList = u".htm.htx.html"_s;
const QString CodeList = u".bas.cpp.ini.lua.pas.sql.vbs.xml.js.py"_s;

// Kernel views that list endless or changing entries: never listed.
bool isPseudoFileSystem(const QString &folder)
{
    // Compared with the type of the file system that holds the folder, so folders deep inside such
    // a mount are recognised too.
    static const QSet<QByteArray> pseudo = {"proc",
                                            "sysfs",
                                            "devpts",
                                            "devtmpfs",
                                            "cgroup",
                                            "cgroup2",
                                            "debugfs",
                                            "tracefs",
                                            "securityfs",
                                            "pstore",
                                            "bpf",
                                            "configfs",
                                            "fusectl",
                                            "mqueue",
                                            "hugetlbfs",
                                            "binfmt_misc",
                                            "autofs"};
    return pseudo.contains(QStorageInfo(folder).fileSystemType());
}

// Directory links are never followed, so a link loop ends.
bool isListableFolder(const QFileInfo &entry)
{
    // isDir() is also true for a link to a directory, hence the separate link test. The file
    // system is looked up last, only for real directories.
    return entry.isDir() && !entry.isSymLink() && !isPseudoFileSystem(entry.absoluteFilePath());
}

// A FIFO, a device or a socket (or a link to one) is no document: reading it would hang or
// never end.
bool isListableDocument(const QFileInfo &entry, const QString &importExtensions)
{
    return entry.isFile() && ImportSelectionTree::IsListed(entry.fileName(), importExtensions);
}

bool inList(const QString &list, const QString &extension)
{
    // Whole extensions are compared, so ".do" does not match ".doc", and an empty extension
    // matches nothing.
    for (const QString &e : list.split(u'.', Qt::SkipEmptyParts))
        if (u"."_s + e == extension)
            return true;
    return false;
}

// The tree's own pictures: the memo tree's numbers mean other things (12 is its deletion mark).
QIcon diskPicture(int number)
{
    const char16_t *name = u"";
    switch (number) {
    case ImportSelectionTree::DrivePicture:
        name = u"drive-harddisk";
        break;
    case ImportSelectionTree::FolderPicture:
        name = u"folder";
        break;
    case ImportSelectionTree::OpenFolderPicture:
        name = u"folder-open";
        break;
    case ImportSelectionTree::RtfPicture:
    case ImportSelectionTree::WordPicture:
        name = u"x-office-document";
        break;
    case ImportSelectionTree::TextPicture:
        name = u"text-x-generic";
        break;
    case ImportSelectionTree::HtmlPicture:
        name = u"text-html";
        break;
    case ImportSelectionTree::CodePicture:
        name = u"text-x-script";
        break;
    default:
        return {};
    }
    // The theme has to be in place before an icon is looked up by name.
    platform::Icons::ensureTheme();
    return QIcon::fromTheme(QString::fromUtf16(name));
}

// System also lets special files and broken links into the listing, so entries still have to pass
// the isListable checks.
constexpr QDir::Filters Entries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                  | QDir::System;

} // namespace

ImportSelectionTree::ImportSelectionTree(platform::TreeView &tree, QObject *parent)
    : QObject(parent)
    , m_tree(tree)
    , m_checks({Unchecked, PartlyChecked, Checked})
{
    m_tree.setPictureSource([checks = platform::TreeChecks::PictureSource(
                                     {Unchecked, PartlyChecked, Checked})](int number) {
        // Tick pictures and disk pictures share one number range: numbers from Unchecked upwards
        // are tick states, so the disk pictures must stay below it.
        return number >= Unchecked ? checks(number) : diskPicture(number);
    });
    connect(&m_tree, &platform::TreeView::Expand, this, &ImportSelectionTree::expand);
    connect(&m_tree,
            &platform::TreeView::MouseDown,
            this,
            [this](int button, int, double x, double y) {
                // Only remembered here; NodeClick reads it to tell a click on the pictures from
                // one on the caption.
                m_pressOnPictures = button == LeftButton && m_tree.onNodePictures(x, y);
            });
    connect(&m_tree,
            &platform::TreeView::MouseUp,
            this,
            [this](int button, int, double x, double y) { mouseUp(button, x, y); });
    connect(&m_tree, &platform::TreeView::KeyDown, this, [this](int &keyCode, int) {
        keyDown(keyCode);
    });
    connect(&m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        // The release that ends a double click must not toggle the box once more.
        m_skipNextToggle = true;
        m_tree.setRedraw(true);
    });
    connect(&m_tree, &platform::TreeView::NodeClick, this, [this](const TreeNode &node) {
        // A click on the caption selects; only one on the pictures toggles.
        m_skipNextToggle = !std::exchange(m_pressOnPictures, false);
        m_tree.setSelectedNode(node);
        m_tree.setRedraw(true);
    });
}

// Only stores the values. Nodes already in the tree keep their pictures until the next Reload.
void ImportSelectionTree::setFilter(const QString &importExtensions, int htmlKindPicture)
{
    m_importExtensions = importExtensions;
    m_htmlKindPicture = htmlKindPicture;
}

// The search starts at the second character, so the list needs something before its first point:
// in "*.rtf;*.py" the extension ".py" is found at 7. Files without an extension are not listed.
bool ImportSelectionTree::IsListed(const QString &fileName, const QString &importExtensions)
{
    const QString extension = FileHandling::FileExtensionFromPath(fileName);
    if (extension.isEmpty())
        return false;
    return importExtensions.indexOf(extension, 1, Qt::CaseInsensitive) > 0;
}

// The caller's picture for HTML decides whether such files later count as HTML or as code. What
// fits no list counts as text.
int ImportSelectionTree::PictureOf(const QString &fileName, int htmlKindPicture)
{
    const QString extension = FileHandling::FileExtensionFromPath(fileName).toLower();
    if (inList(RtfList, extension))
        return RtfPicture;
    if (inList(WordList, extension))
        return WordPicture;
    if (inList(HtmlList, extension))
        return htmlKindPicture;
    if (inList(CodeList, extension))
        return CodePicture;
    return TextPicture;
}

void ImportSelectionTree::Reload(const QString &rootFolder, const QString &rootText)
{
    // expand() sets the redraw to this flag when it ends, so a scan during the reload does not
    // start painting early.
    m_redrawAllowed = false;
    m_tree.setRedraw(false);
    m_tree.clear();
    m_rootFolder = rootFolder;
    const TreeNode root = m_tree.add(QString(), rootText, DrivePicture, DrivePicture);
    root.setTagPicture(Unchecked);
    root.setExpanded(true);
    m_redrawAllowed = true;
    m_tree.setRedraw(true);
    m_tree.setFocus();
}

QString ImportSelectionTree::diskPath(const TreeNode &node) const
{
    QStringList parts;
    // Stops at the node without a parent, so the root's caption is left out and the root itself
    // gives m_rootFolder. With the root folder "/data", node b under a gives "/data/a/b".
    for (TreeNode at = node; at.parent(); at = at.parent())
        parts.prepend(at.text());
    return parts.isEmpty() ? m_rootFolder : QDir(m_rootFolder).filePath(parts.join(u'/'));
}

// Decides whether a folder gets an expand button. It stops at the first hit and looks one level
// deep: a listable subfolder is enough, even if it holds no documents.
bool ImportSelectionTree::FolderHasImportables(const QString &folder) const
{
    QDirIterator it(folder, Entries);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir() ? isListableFolder(entry) : isListableDocument(entry, m_importExtensions))
            return true;
    }
    return false;
}

void ImportSelectionTree::ScanFolder(const TreeNode &node)
{
    const QString folder = diskPath(node);
    // Subfolders were tested before they were added, so this matters for the root folder itself.
    if (isPseudoFileSystem(folder))
        return;
    // This order becomes the order of the import list. As nodes are nested, a folder's documents
    // stay together, which the import needs to make each folder once.
    const QFileInfoList entries = QDir(folder).entryInfoList(Entries, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            if (!isListableFolder(entry))
                continue;
            const TreeNode child = m_tree.add(node,
                                              platform::TreeRelation::Child,
                                              QString(),
                                              entry.fileName(),
                                              FolderPicture,
                                              FolderPicture);
            child.setExpandedPicture(OpenFolderPicture);
            child.setTagPicture(Unchecked);
            // Nothing below the child is added yet; the button promises children that expand()
            // fetches later.
            child.setExpandButtonMode(FolderHasImportables(entry.absoluteFilePath())
                                              ? platform::TreeExpandButton::OnDemand
                                              : platform::TreeExpandButton::Auto);
        } else if (isListableDocument(entry, m_importExtensions)) {
            const int picture = PictureOf(entry.fileName(), m_htmlKindPicture);
            const TreeNode child = m_tree.add(node,
                                              platform::TreeRelation::Child,
                                              QString(),
                                              entry.fileName(),
                                              picture,
                                              picture);
            child.setTagPicture(Unchecked);
        }
    }
}

void ImportSelectionTree::expand(const TreeNode &node)
{
    // A folder with children has been scanned already; a second scan would add them twice.
    if (node.children() > 0)
        return;
    m_tree.setRedraw(false);
    ScanFolder(node);
    // New nodes start unticked, so a full tick has to be handed down. Under a partly ticked folder
    // they are left as they are.
    if (node.children() > 0 && m_checks.state(node) == Checked)
        m_checks.setStateDeep(node, Checked);
    m_tree.setRedraw(m_redrawAllowed);
}

// True only for a full tick; a partly ticked root gives false.
bool ImportSelectionTree::rootTicked() const
{
    const TreeNode root = m_tree.firstNode();
    return root && m_checks.state(root) == Checked;
}

void ImportSelectionTree::toggle(const TreeNode &node)
{
    m_tree.setRedraw(false);
    m_checks.toggle(node);
    m_tree.setRedraw(true);
    const TreeNode root = m_tree.firstNode();
    // Reports whether anything is ticked, so a partly ticked root counts here.
    Q_EMIT checksChanged(root && m_checks.state(root) != Unchecked);
}

void ImportSelectionTree::mouseUp(int button, double x, double y)
{
    if (button != LeftButton || m_skipNextToggle) {
        // The mark holds for one release only, and the release of another button uses it up too.
        m_skipNextToggle = false;
        return;
    }
    // Left of the pictures lie the tree lines and the expand button; right of them the caption.
    if (!m_tree.onNodePictures(x, y))
        return;
    const TreeNode node = m_tree.nodeAt(x, y);
    m_tree.setSelectedNode(node);
    toggle(node);
}

void ImportSelectionTree::keyDown(int &keyCode)
{
    const TreeNode selected = m_tree.selectedNode();
    if (keyCode == KeySpace && selected) {
        // Drops a mark left by an earlier click, so that it cannot swallow a later one.
        m_skipNextToggle = false;
        toggle(selected);
    } else if (keyCode == KeyRight) {
        if (selected)
            selected.setExpanded(true);
        m_tree.setRedraw(true);
        keyCode = 0;
    }
}

// Walks the ticked part of the tree and reports the running count through found, which may be
// unset. The redraw stays off throughout, also across the scans that expanding sets off.
ImportSelectionTree::Gathered ImportSelectionTree::CollectDocuments(
        const std::function<void(int)> &found)
{
    Gathered gathered;
    int weight = 0;
    m_redrawAllowed = false;
    m_tree.setRedraw(false);
    if (const TreeNode root = m_tree.firstNode())
        collect(root, gathered, weight, found);
    m_redrawAllowed = true;
    m_tree.setRedraw(true);
    return gathered;
}

void ImportSelectionTree::collect(const TreeNode &node,
                                  Gathered &into,
                                  int &weight,
                                  const std::function<void(int)> &found)
{
    for (TreeNode child = node.firstChild(); child; child = child.next()) {
        // Leaves out the whole branch; partly ticked folders are entered.
        if (m_checks.state(child) == Unchecked)
            continue;
        // Document pictures are numbered from RtfPicture upwards and the folder picture lies
        // below, so this tells the two apart.
        if (child.picture() >= RtfPicture) {
            QStringList parts;
            for (TreeNode at = child; at.parent(); at = at.parent())
                parts.prepend(at.text());
            into.ImportList.append(parts.join(u'/'));
            // Counts the file name as a level: "a/b/x.rtf" gives 3 and "x.rtf" gives 1. The import
            // makes no folders for levels above the smallest depth.
            into.ImportMinDepth = std::min(into.ImportMinDepth, int(parts.size()));
            switch (child.picture()) {
            case RtfPicture:
                ++into.CountRtf;
                break;
            case WordPicture:
                ++into.CountWord;
                break;
            case TextPicture:
                ++into.CountText;
                break;
            case HtmlPicture:
                ++into.CountHtml;
                break;
            default:
                ++into.CountCode;
                break;
            }
            weight += 10;
        } else {
            const bool wasExpanded = child.expanded();
            // Expanding makes expand() read a folder that was not opened before and tick its
            // contents if the folder is fully ticked. Without this its documents would be missing
            // from the list.
            child.setExpanded(true);
            if (child.children() > 0)
                collect(child, into, weight, found);
            // Gives the user back the tree as it was opened; the scanned nodes stay.
            child.setExpanded(wasExpanded);
            weight += 1;
        }
        if (weight > WeightPerRepaint) {
            weight = 0;
            if (found)
                found(into.count());
        }
    }
}

} // namespace qx
