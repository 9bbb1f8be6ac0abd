// The import wizard's tree of one folder on disk: its folders and the documents of the chosen
// file types, read one folder at a time as they are opened, with tri-state check marks, and the
// gathering of the ticked documents for the import run.
#pragma once

#include <platform/treeview/TreeChecks.h>
#include <platform/treeview/TreeNode.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace qx {

class ImportSelectionTree final : public QObject
{
    Q_OBJECT

public:
    enum Picture {
        DrivePicture = 1,
        FolderPicture = 2,
        OpenFolderPicture = 3,
        RtfPicture = 10,
        WordPicture = 12,
        TextPicture = 14,
        HtmlPicture = 16,
        CodePicture = 18,
        Unchecked = 20,
        PartlyChecked = 21,
        Checked = 22,
    };

    struct Gathered
    {
        QStringList ImportList; // "/"-separated below the root folder
        int ImportMinDepth = 999;
        int CountRtf = 0;
        int CountWord = 0;
        int CountText = 0;
        int CountHtml = 0;
        int CountCode = 0;
        int count() const { return int(ImportList.size()); }
    };

    explicit ImportSelectionTree(platform::TreeView &tree, QObject *parent = nullptr);

    // ImportExtensions: "." and the chosen types' extension lists, such as ".rtf.txt.log".
    void setFilter(const QString &importExtensions, int htmlKindPicture);
    // Empties the tree and lists rootFolder below a root node named rootText.
    void Reload(const QString &rootFolder, const QString &rootText);
    QString rootFolder() const { return m_rootFolder; }
    bool rootTicked() const;
    // The ticked documents depth first in tree order, listing ticked folders never opened.
    // found: the count so far, now and then.
    Gathered CollectDocuments(const std::function<void(int found)> &found = {});

    // The extension (with its point) occurs in the list after its first character, without
    // regard to case: "main.c" passes ".cpp", a file without extension never does.
    static bool IsListed(const QString &fileName, const QString &importExtensions);
    static int PictureOf(const QString &fileName, int htmlKindPicture);

Q_SIGNALS:
    // After a toggle: whether anything is ticked.
    void checksChanged(bool anyTicked);

private:
    void ScanFolder(const platform::TreeNode &node);
    bool FolderHasImportables(const QString &folder) const;
    QString diskPath(const platform::TreeNode &node) const;
    void expand(const platform::TreeNode &node);
    void toggle(const platform::TreeNode &node);
    void mouseUp(int button, double x, double y);
    void keyDown(int &keyCode);
    void collect(const platform::TreeNode &node,
                 Gathered &into,
                 int &weight,
                 const std::function<void(int)> &found);

    platform::TreeView &m_tree;
    platform::TreeChecks m_checks;
    QString m_rootFolder;
    QString m_importExtensions;
    int m_htmlKindPicture = CodePicture;
    bool m_skipNextToggle = false;
    bool m_pressOnPictures = false;
    bool m_redrawAllowed = true;
};

} // namespace qx
