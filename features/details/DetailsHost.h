// What the details panel, the favourites panel and the expiry dialog reach of the memo window
// they belong to: its session (connection, table, user, rights, current element) and the few
// routines of the window itself. The memo window's set-up fills it; tests fill it by hand.
#pragma once

#include <QIcon>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

struct MemoSession;

struct DetailsHost
{
    MemoSession *session = nullptr;
    // The owner of the modal dialogs (the main window), or null.
    std::function<QWidget *()> DialogOwner;

    // The details panel: the no-access notice is in force; hiding the details pane.
    std::function<bool()> NoAccessShown;
    std::function<void()> HideDetailsPane;

    // The favourites panel's ways into the tree.
    // The open memo has unsaved changes (its Save command is enabled).
    std::function<bool()> HasUnsavedChanges;
    // The change prompt before the current element is left; false: the user stays.
    std::function<bool()> MemoChange;
    std::function<bool(const QString &elementId)> Jump2TreeNode;
    std::function<void()> ShowTreePathStatus;
    std::function<void(bool on)> SetTreeRedraw;
    std::function<void()> ShowTreeTab;
    // The elements of a group row, as 'A','B', shown in the window's list view.
    std::function<void(const QString &subIds)> ShowElementsInRecordControlGroup;
    // The title of the window's side-panel pane.
    std::function<void(const QString &title)> SetSidePaneTitle;
    // The picture of an element type (2 folder, 10, 15 and 21 the memo kinds) as the tree shows
    // it.
    std::function<QIcon(int type)> TypePicture;
};

} // namespace qx
