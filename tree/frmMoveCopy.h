// The move/copy dialog: the user picks a destination folder for the current element of the
// memo tree; the element is then moved there (same database) or copied there with everything
// below it (into the same or another open memo database).
#pragma once

#include <platform/treeview/TreeNode.h>

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

QT_BEGIN_NAMESPACE
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace qx::platform {
class TreeView;
}

namespace qx {

struct MemoSession;
class MemoTree;

class frmMoveCopy final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmMoveCopy)

public:
    // A memo window as the dialog works on it: its document caption, session and tree.
    struct MemoWindow
    {
        QString caption;
        MemoSession *session = nullptr;
        MemoTree *tree = nullptr;
    };

    // current: the window whose selected element moves or is copied; others: the other open
    // memo windows, offered as destinations of a copy.
    frmMoveCopy(MemoWindow current, QList<MemoWindow> others, QWidget *parent = nullptr);
    ~frmMoveCopy() override;

    // Prepares the dialog and shows it modally; returns when it has been closed.
    // bIsAuswahl: opened for the folder list's selection; it acts on the tree's element too.
    void Init(bool bDoMove, bool bIsAuswahl);
    // Prepares the dialog without showing it (Init shows what this prepared).
    void Prepare(bool bDoMove);

    std::array<QLabel *, 2> lblInf{};
    QComboBox *cboZielDB = nullptr;
    QFrame *shpBorder = nullptr;
    platform::TreeView *treMemo = nullptr;
    QPushButton *cmdMoveCopy = nullptr;
    std::array<QPushButton *, 2> cmdAction{};

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void cboZielDB_Change();
    void treMemo_Expand(const platform::TreeNode &node);
    void treMemo_NodeClick(const platform::TreeNode &node);
    void cmdMoveCopy_Click();
    void loadFolders(const platform::TreeNode &parent);
    void preselect(const platform::TreeNode &start);
    const MemoWindow &destination() const;
    bool destinationIsCurrent() const;
    platform::TreeNode destinationNode(const QStringList &keysFromTop) const;
    void copyTo(const platform::TreeNode &source, const platform::TreeNode &folder);
    void moveTo(const platform::TreeNode &source,
                const platform::TreeNode &folder,
                bool sourceInBin);
    bool refuse(const QString &prompt);

    MemoWindow m_current;
    QList<MemoWindow> m_windows; // 0 the current window, then the others
    int m_destination = 0;
    bool m_doMove = false;
    bool m_sourceIsFolder = false;
};

} // namespace qx
