/*
 * Lets the user pick a destination folder in a tree of its own and then moves or copies the
 * selected element of the current window there. Prepare sets the mode and fills the database list,
 * cboZielDB_Change loads the top folder, and deeper folders are read when a node is expanded. On
 * OK the chosen path is opened again in the destination window's own tree, because moveTo and
 * copyTo work on that window's nodes. Moving stays within the current window's database; copying
 * may go to another open one.
 */
#include "frmMoveCopy.h"

#include "ElementMover.h"
#include "ElementTable.h"
#include "ElementTransfer.h"
#include "MemoTree.h"
#include "MemoTreeNodes.h"
#include "SessionRights.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <core/MSubclass.h>
#include <database/DatabaseMessages.h>
#include <database/ElementRights.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <memosession/UserSettingsRow.h>
#include <platform/ado/Command.h>
#include <platform/runtime/ModalWait.h>
#include <platform/treeview/TreeView.h>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;
namespace ado = qx::platform::ado;

namespace qx {

using namespace MemoTreeNodes;

namespace {

constexpr int MoveCopyHelpTopic = 1120;
constexpr int AccessDeniedColour = 15790320;
const QString AccessDeniedKey = u"-"_s;
const QString NotPossible = u"Execution is not possible."_s;

// The data keys from the node up to its top-level node, the top-level one first.
QStringList keysFromTop(TreeNode node)
{
    QStringList keys;
    for (; node; node = node.parent())
        keys.prepend(node.dataKey());
    return keys;
}

// The descents in preselect and destinationNode begin here and continue with childWithDataKey. An
// empty node means that the path fails at its first key.
TreeNode topLevelWithDataKey(const platform::TreeView &tree, const QString &dataKey)
{
    for (TreeNode n = tree.firstNode(); n; n = n.next()) {
        if (n.dataKey().compare(dataKey, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

} // namespace

frmMoveCopy::frmMoveCopy(MemoWindow current, QList<MemoWindow> others, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_current(std::move(current))
{
    setObjectName(u"frmMoveCopy"_s);
    // The current window has index 0, which destinationIsCurrent relies on. The entries of the
    // database list carry indexes into this list as their data, so its order must stay fixed.
    m_windows.append(m_current);
    m_windows.append(others);
    createControls();
}

frmMoveCopy::~frmMoveCopy() = default;

void frmMoveCopy::createControls()
{
    // Fifteen twips make one pixel here: 4755 / 15 = 317 and 5625 / 15 = 375.
    resize(317, 375); // 4755 x 5625 twips
    for (int i = 0; i < 2; ++i) {
        lblInf[i] = new QLabel(this);
        lblInf[i]->setTextFormat(Qt::PlainText);
        lblInf[i]->setObjectName(u"lblInf"_s + QString::number(i));
        lblInf[i]->setStyleSheet(u"color: #4F6393;"_s); // &H0093634F&
    }
    lblInf[0]->setText(u"Please select the Destination Folder:"_s);
    lblInf[1]->setText(u"Destination Folder:"_s);
    lblInf[1]->hide();
    cboZielDB = new QComboBox(this);
    cboZielDB->setObjectName(u"cboZielDB"_s);
    cboZielDB->hide();
    shpBorder = new QFrame(this);
    shpBorder->setObjectName(u"shpBorder"_s);
    shpBorder->setStyleSheet(u"#shpBorder { border: 1px solid #FFC080; }"_s); // &H0080C0FF&
    treMemo = new platform::TreeView(shpBorder);
    treMemo->setObjectName(u"treMemo"_s);
    treMemo->setHeaderHidden(true);
    treMemo->setFrameShape(QFrame::NoFrame);
    // The dialog's nodes are given picture numbers such as FolderPicture, so the tree has to draw
    // them from the same source as the window's tree.
    if (m_current.tree)
        treMemo->setPictureSource(m_current.tree->treMemo().pictureSource());
    auto *border = new QVBoxLayout(shpBorder);
    border->setContentsMargins(1, 1, 1, 1);
    border->addWidget(treMemo);

    cmdMoveCopy = new QPushButton(u"&OK"_s, this);
    cmdMoveCopy->setObjectName(u"cmdMoveCopy"_s);
    cmdMoveCopy->setToolTip(u"Copies the element to the selected folder..."_s);
    cmdMoveCopy->setDefault(true);
    cmdAction[0] = new QPushButton(u"C&ancel"_s, this);
    cmdAction[1] = new QPushButton(u"Help <F1>"_s, this);
    for (int i = 0; i < 2; ++i)
        cmdAction[i]->setObjectName(u"cmdAction"_s + QString::number(i));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdMoveCopy);
    buttons->addWidget(cmdAction[0]);
    buttons->addWidget(cmdAction[1]);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(lblInf[0]);
    layout->addWidget(cboZielDB);
    layout->addWidget(lblInf[1]);
    layout->addWidget(shpBorder, 1);
    layout->addLayout(buttons);

    connect(cmdMoveCopy, &QPushButton::clicked, this, &frmMoveCopy::cmdMoveCopy_Click);
    connect(cmdAction[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAction[1], &QPushButton::clicked, this, [] {
        HelpSystem::ShowHelp(MoveCopyHelpTopic, u"Main"_s);
    });
    connect(cboZielDB, &QComboBox::currentIndexChanged, this, &frmMoveCopy::cboZielDB_Change);
    connect(treMemo, &platform::TreeView::Expand, this, &frmMoveCopy::treMemo_Expand);
    connect(treMemo, &platform::TreeView::NodeClick, this, &frmMoveCopy::treMemo_NodeClick);
}

void frmMoveCopy::keyPressEvent(QKeyEvent *event)
{
    // A key taken by the help system goes no further; the others keep the dialog's usual handling,
    // such as Escape.
    if (!HelpSystem::HelpKey(event, MoveCopyHelpTopic))
        QDialog::keyPressEvent(event);
}

const frmMoveCopy::MemoWindow &frmMoveCopy::destination() const
{
    return m_windows.at(m_destination);
}

bool frmMoveCopy::destinationIsCurrent() const
{
    return m_destination == 0;
}

void frmMoveCopy::Init(bool bDoMove, bool /*bIsAuswahl*/)
{
    bool prepared = false;
    // The flag is set as the last step inside the trap, so the dialog is shown only when Prepare
    // ran to its end.
    Global::Trap(u"Init"_s, [&] {
        Prepare(bDoMove);
        prepared = true;
    });
    if (!prepared)
        return;
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    platform::ModalWait::Exec(*this, u"frmMoveCopy"_s);
}

// Needs the current window's tree and session. The kind of the source is kept in a member because
// moveTo runs after the selection in the window's tree has changed.
void frmMoveCopy::Prepare(bool bDoMove)
{
    m_doMove = bDoMove;
    const TreeNode source = m_current.tree->treMemo().selectedNode();
    m_sourceIsFolder = isFolderLike(m_current.session->aktNode.Picture);
    const QString kind = m_sourceIsFolder ? u" Folder "_s : u" Memo "_s;
    // Clearing and filling the list would emit index changes and load the folders each time. With
    // the signals blocked, the one direct call below does the loading.
    const QSignalBlocker quiet(cboZielDB);
    cboZielDB->clear();
    cboZielDB->addItem(u"<Active Database>"_s, 0);
    // The other windows are offered for copying only. In a move the list holds just the active
    // database and stays hidden, so moveTo can work with the current window alone.
    if (bDoMove) {
        setWindowTitle(u"Move"_s + kind + u"to..."_s);
        cmdMoveCopy->setToolTip(u"Moves the Element to the Selected Folder..."_s);
    } else {
        setWindowTitle(u"Copy"_s + kind + u"to..."_s);
        lblInf[0]->setText(u"Destination Database:"_s);
        lblInf[1]->show();
        for (int i = 1; i < m_windows.size(); ++i)
            cboZielDB->addItem(m_windows.at(i).caption, i);
        cboZielDB->show();
    }
    cboZielDB->setCurrentIndex(0);
    cboZielDB_Change();
    // A node count would not do here, because the row for denied access is a node too; its key
    // tells it apart.
    const bool offersFolder = treMemo->firstNode()
                              && treMemo->firstNode().dataKey() != AccessDeniedKey;
    cmdMoveCopy->setEnabled(offersFolder && !inRecycleBin(source));
}

void frmMoveCopy::cboZielDB_Change()
{
    MSubclass::Hourglass(true);
    m_destination = cboZielDB->currentData().toInt();
    const MemoWindow &dest = destination();
    // In the current window the selection opens at the source's own place; in another window it
    // starts from that window's first node.
    TreeNode start = destinationIsCurrent() ? m_current.tree->treMemo().selectedNode()
                                            : dest.tree->treMemo().firstNode();
    treMemo->setRedraw(false);
    treMemo->clear();
    loadFolders(TreeNode());
    // The count is read before the row for denied access is added, since that row would make an
    // empty result look like a usable folder.
    cmdMoveCopy->setEnabled(treMemo->count() > 0);
    if (treMemo->count() == 0) {
        const TreeNode denied = treMemo->add(AccessDeniedKey,
                                             u"<Access denied!>"_s,
                                             RootPicture,
                                             RootPicture,
                                             AccessDeniedKey);
        denied.setBackColor(AccessDeniedColour);
    }
    const TreeNode first = treMemo->firstNode();
    // Expanding the top node raises the Expand event, whose handler loads the first level of
    // folders below it.
    first.setExpanded(true);
    treMemo->setSelectedNode(first);
    treMemo->setRedraw(true);
    // Runs after the first node was selected, so that selection remains when no part of the path
    // is found.
    preselect(start);
    MSubclass::Hourglass(false);
}

// The folders below parent (the root element for the top level) that the destination's user
// may read and edit; each shows whether it has sub-folders.
void frmMoveCopy::loadFolders(const TreeNode &parent)
{
    Global::Trap(u"OpenRecordset"_s, [&] {
        MemoSession &d = *destination().session;
        const QString &T = d.MemoTable;
        // An empty parent asks for the root element itself, by its id; a given one asks for its
        // children. Rows with Typ below 10 are the ones offered as destinations.
        QString sql = parent ? u"SELECT ID, Titel, Clr FROM %1 WHERE Parent=? AND Typ<10"_s.arg(T)
                             : u"SELECT ID, Titel, Clr FROM %1 WHERE ID=? AND Typ<10"_s.arg(T);
        ElementRights::RightsHolder holder;
        // The rights condition applies to SQL databases only; elsewhere each folder below the
        // parent is listed. The holder gathered here shapes the filter text and supplies its
        // parameters further down, so both must use the same one.
        if (d.IsSQLDB) {
            holder = {d.UserID, UserSettingsRow::ReadUserGroups(d)};
            sql += u" AND ID IN ("_s
                   + ElementRights::IDFilter(T, ElementRights::Right::Edit, holder) + u")"_s;
        }
        ado::Command folders(*d.DB, sql + u" ORDER BY Pos, ID"_s);
        // Parameters are bound by position. The id belongs to the first placeholder and the
        // filter's placeholders come after it, so the holder has to be bound second.
        folders.Parameters(folders.Append(ado::adVarChar, 38)).Value = parent ? parent.dataKey()
                                                                              : MemoSchema::RootID;
        if (d.IsSQLDB)
            ElementRights::BindHolder(folders, holder);
        // One command is prepared for the whole list and run again for each child folder with its
        // id as the new value.
        ado::Command subFolders(*d.DB,
                                u"SELECT COUNT(*) FROM %1 WHERE Parent=? AND Typ<10"_s.arg(T));
        subFolders.Append(ado::adVarChar, 38);
        for (ado::Recordset rs = folders.Execute(); !rs.IsEOF(); rs.MoveNext()) {
            const QString id = rs.Value(0).toString();
            const QString title = rs.Value(1).toString();
            TreeNode node;
            if (!parent) {
                node = treMemo->add(id, title, RootPicture, RootPicture, id);
                node.setBold(true);
                // The top node gets its expand button without counting, whereas a lower folder
                // gets one only when the count finds sub-folders.
                node.setExpandButtonMode(platform::TreeExpandButton::OnDemand);
            } else {
                node = treMemo->add(parent,
                                    platform::TreeRelation::Child,
                                    id,
                                    title,
                                    FolderPicture,
                                    OpenFolderPicture,
                                    id);
                node.setExpandedPicture(OpenFolderPicture);
                subFolders.Parameters(0).Value = id;
                if (subFolders.Execute().Value(0).toInt() > 0)
                    node.setExpandButtonMode(platform::TreeExpandButton::OnDemand);
            }
            // Without a stored colour the node keeps the tree's default background.
            if (!rs.Value(2).isNull())
                node.setBackColor(rs.Value(2).toInt());
        }
    });
}

void frmMoveCopy::treMemo_Expand(const TreeNode &node)
{
    // The row for denied access stands for no element, so there is nothing to load below it.
    if (node.dataKey() == AccessDeniedKey)
        return;
    // The folder being moved or copied stays closed: nothing may go into itself.
    if (destinationIsCurrent()
        && node.dataKey().compare(m_current.session->aktNode.DataKey, Qt::CaseInsensitive) == 0) {
        node.setExpanded(false);
        return;
    }
    // Children are read once: collapsing a folder in this dialog keeps them, and opening it again
    // finds them in place.
    if (node.children() == 0)
        loadFolders(node);
}

void frmMoveCopy::treMemo_NodeClick(const TreeNode &node)
{
    cmdMoveCopy->setEnabled(node.dataKey() != AccessDeniedKey);
}

void frmMoveCopy::preselect(const TreeNode &start)
{
    // Follows the source's path as far as the dialog can show it. For a memo in folder B of folder
    // A the keys are root, A, B and the memo; memos are not listed here, so the descent stops at B
    // and selects it. Each node is expanded before the next key is looked up, because its children
    // are loaded by that expansion.
    const QStringList keys = keysFromTop(start);
    TreeNode found;
    for (const QString &key : keys) {
        const TreeNode next = found ? childWithDataKey(found, key)
                                    : topLevelWithDataKey(*treMemo, key);
        if (!next)
            break;
        next.setExpanded(true);
        found = next;
    }
    if (!found)
        return;
    treMemo->setSelectedNode(found);
    // A folder as source loses its expand button, since none of its sub-folders can be its
    // destination. The top-level node is left alone, as the whole list hangs below it.
    if (isFolderLike(start) && found.parent()) {
        found.setExpanded(false);
        found.setExpandButtonMode(platform::TreeExpandButton::None);
    }
}

bool frmMoveCopy::refuse(const QString &prompt)
{
    showNotPossible(prompt);
    return false;
}

// Opens the path of the chosen folder in the destination window's tree and gives its node.
TreeNode frmMoveCopy::destinationNode(const QStringList &keys) const
{
    // Unlike preselect, this accepts only the complete path: if one key is missing, for instance
    // because the folder has gone meanwhile, the result is empty and the caller changes nothing in
    // the database.
    const platform::TreeView &tree = destination().tree->treMemo();
    TreeNode found;
    for (const QString &key : keys) {
        const TreeNode next = found ? childWithDataKey(found, key) : topLevelWithDataKey(tree, key);
        if (!next)
            return {};
        next.setExpanded(true);
        found = next;
    }
    return found;
}

void frmMoveCopy::cmdMoveCopy_Click()
{
    const TreeNode chosen = treMemo->selectedNode();
    // Taken before the destination folder is selected below, which in the current window replaces
    // this selection. From here on the source is passed along as a node.
    const TreeNode source = m_current.tree->treMemo().selectedNode();
    if (!chosen || !source || chosen.dataKey() == AccessDeniedKey)
        return;
    const QString tag = m_doMove ? u"move"_s : u"copy"_s;
    // Refused before the dialog is hidden, so the user can choose another folder at once.
    if (destinationIsCurrent()
        && chosen.dataKey().compare(source.dataKey(), Qt::CaseInsensitive) == 0) {
        refuse(u"You can not "_s + tag + u" a folder is not in itself."_s);
        return;
    }
    hide();
    const bool sourceInBin = inRecycleBin(source);
    const QStringList keys = keysFromTop(chosen);
    // Also a second window on the same database holds the source's id.
    if (keys.contains(source.dataKey(), Qt::CaseInsensitive)) {
        Global::ShowMsg(u"Sub folder of Main folder must be different"_s + tag + u"."_s,
                        DatabaseMessages::vbExclamation,
                        NotPossible);
        accept();
        return;
    }
    platform::TreeView &destTree = destination().tree->treMemo();
    // The tree is marked busy and not redrawn while its path is opened and its nodes change. Both
    // are set back after the work, also when the folder was not found or the action was refused.
    destTree.setRedraw(false);
    destTree.Tag = u"x"_s;
    const TreeNode folder = destinationNode(keys);
    if (folder) {
        destTree.setSelectedNode(folder);
        if (m_doMove)
            moveTo(source, folder, sourceInBin);
        else
            copyTo(source, folder);
    }
    destTree.Tag.clear();
    destTree.setRedraw(true);
    accept();
}

void frmMoveCopy::copyTo(const TreeNode &source, const TreeNode &folder)
{
    MemoSession &src = *m_current.session;
    const MemoWindow &dest = destination();
    // A memo password and a missing export right each stop the copy before anything is written to
    // the destination.
    if (source.tagPicture() == PasswordMark) {
        refuse(u"The element is protected by a memo password and cannot be copied."_s);
        return;
    }
    if (!SessionRights(src, source.dataKey()).rExp) {
        refuse(u"You are missing the export authorization for this element."_s);
        return;
    }
    MSubclass::Hourglass(true);
    // Declared outside the trap so that it stays empty when the transfer breaks off; the empty id
    // is then the sign that there is no copy to open.
    QString newId;
    Global::Trap(u"Copy Element"_s, [&] {
        ElementTransfer transfer(src, *dest.session);
        transfer.progress = [&](const QString &titel) {
            // Progress is shown in the status pane of the destination window, not in that of the
            // source.
            showStatusMessage(dest.tree->hooks(), u"Copy "_s + titel);
        };
        newId = transfer.TransferMemos(source.dataKey(), folder.dataKey());
    });
    // The hourglass ends before the copy is opened, because opening it may put a question to the
    // user.
    MSubclass::Hourglass(false);
    if (newId.isEmpty())
        return;
    // The destination's open memo is saved (or the user keeps it open) before the copy opens.
    dest.tree->OpenCopy(folder, newId, /*askToLeave*/ true);
}

void frmMoveCopy::moveTo(const TreeNode &source, const TreeNode &folder, bool sourceInBin)
{
    MemoSession &s = *m_current.session;
    // Moving asks for the edit right on the source, while copying asks for the export right.
    if (!SessionRights(s, source.dataKey()).rEdit) {
        refuse(u"You are missing the edit authorization for this element."_s);
        return;
    }
    // The element goes first into the folder: before its first child, or into it when empty.
    const auto children = ElementTable(*s.DB, s.MemoTable).positions(folder.dataKey(), false);
    // With the children X and Y the target is X, so the element comes before X. In an empty folder
    // the target is the folder itself.
    const QString target = children.isEmpty() ? folder.dataKey() : children.first().first;
    const QString id = source.dataKey();
    qint16 pos = 0;
    // The database is written first. If that does not succeed, the tree keeps the source where it
    // was.
    if (!m_current.tree->mover().SchreibeDragDropZuDB(
                id, target, folder.dataKey(), pos, true, sourceInBin, false, m_sourceIsFolder))
        return;
    platform::TreeView &tree = m_current.tree->treMemo();
    // The old node is removed before the folder is reloaded, as the reload brings in a node for
    // the same id. Collapsing drops the folder's children and expanding reads them again in
    // position order, so the moved element appears at its new place.
    tree.remove(source);
    folder.setExpanded(false);
    folder.setExpanded(true);
    // The source node no longer exists, so the session's current node and the selection are set to
    // the newly loaded one, and the position tools are updated for its new place.
    if (const TreeNode moved = childWithDataKey(folder, id)) {
        s.aktNode = toMemoNode(moved);
        tree.setSelectedNode(moved);
        m_current.tree->mover().ShowPositionTools(moved);
    }
}

} // namespace qx
