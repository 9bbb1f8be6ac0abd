// The memo window's list view rctAuswahl in place of the editors: the children of a folder, the
// recycle bin or the elements a side panel hands over, what the user does with its rows
// (opening, deleting, the context menu, sorting, drops) and the list commands of the format bar.
#pragma once

#include <tree/SelectionDeletion.h>

#include <QObject>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QMimeData;
class QPoint;
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {
namespace ado {
class Recordset;
}
class CommandBars;
class Pane;
class ReportList;
class ReportRow;
class TreeNode;
class TreeView;
} // namespace qx::platform

namespace qx {

class NewElement;
struct MemoSession;

class MemoFolderList final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MemoFolderList)

public:
    // What the list needs of its window.
    class Host
    {
    public:
        virtual ~Host() = default;
        // The database, the current element and the user.
        virtual MemoSession &session() = 0;
        // The window: its settings, its bars and the field chooser's owner.
        virtual QWidget &form() = 0;
        virtual platform::CommandBars &commands() = 0;
        virtual platform::TreeView &tree() = 0;
        // The element that the last "New ..." made.
        virtual NewElement &newElement() = 0;
        virtual platform::Pane *attachmentPane() = 0;
        // The folder vanished: the root opens with the tree collapsed.
        virtual void openCollapsedRoot() = 0;
        // The tree's root becomes its selection and the current element without opening.
        virtual void selectRoot() = 0;
        // The list in place of the editors.
        virtual void showListPage() = 0;
        virtual void openTreeNode(const platform::TreeNode &node, bool memoVisible) = 0;
        virtual bool jumpToElement(const QString &elementId) = 0;
        // The navigation tab in front, and the side panel of a tab when it has been made.
        virtual int navigationTab() const = 0;
        virtual QWidget *sidePanel(int tab) const = 0;
        virtual void ShowTreeTab() = 0;
        virtual void NodesMoveCopy(bool doMove) = 0;
        virtual void SelRowsDelete(const QList<SelectionDeletion::Row> &rows) = 0;
        virtual void dropMemoDatabase(const QMimeData *Data, int &Effect) = 0;
    };

    // The list is made in parent.
    MemoFolderList(Host &host, QWidget *parent);

    platform::ReportList *list() const { return rctAuswahl; }
    // The columns, the stored layout and grouping; once the window has its settings.
    void setUpFolderList();

    // The children of the current element (the root without one); a folder that vanished
    // meanwhile is reported and the root opens.
    void ShowFolderList();
    // The current user's recycle bin.
    void ShowTrashList();
    // Elements a side panel hands over, SubIDs as 'A','B'; shows the list in place of the
    // editors.
    void ShowElementsInRecordControlGroup(const QString &SubIDs);
    // The format bar's list commands; true when the key was one of them.
    bool runListCommand(const QString &key);

    // The memo database file a drag from another program brings: its first file, when that is
    // a ".qxr" (in any letter case) on this computer.
    static QString droppedMemoDatabase(const QMimeData *data);

private:
    void connectFolderList();
    // The list's selected rows for the tree's deletion of a list selection.
    void deleteListSelection();
    void fillList(const QString &tag, const std::function<void(platform::ReportList &)> &read);
    void showRecords(platform::ReportList &list, platform::ado::Recordset &rs);
    // The element that the last "New ..." made becomes the list's selection when it is listed.
    void selectNewestElement();
    void setListCommandsEnabled(bool enabled);
    void writeStatusCounts(qint64 folders, qint64 memos);
    void saveListLayout();
    void selectGroupingEntry(int position);
    int groupingKey() const;
    void rctAuswahl_KeyDown(int &KeyCode, int Shift);
    void rctAuswahl_RowDblClick(const platform::ReportRow &Row, int Column);
    void rctAuswahl_SelectionChanged();
    void rctAuswahl_MouseUp(int Button, int Shift, const QPoint &Position);
    void rctAuswahl_OLEDragOver(const QMimeData *Data, int &Effect, int State);
    void rctAuswahl_OLEDragDrop(const QMimeData *Data, int &Effect);
    void listMouseUp(int Button, int Shift, const QPoint &Position);
    void openListRow();
    void focusAfterListOpening(bool searchTabChecked);

    Host &m_host;
    platform::ReportList *rctAuswahl = nullptr;
};

} // namespace qx
