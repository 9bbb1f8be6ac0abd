// Opening an element: rights, notice panels, folder lists and loading a memo into its editor.
#include "frmMemo.h"

#include "MemoWindowHooks.h"
#include "clsDragDrop.h"

#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/CalcMemoFind.h>
#include <memosession/CodeMemoFind.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoStorage.h>
#include <memosession/SessionCheck.h>
#include <memosession/TextMemoFind.h>
#include <memosession/UserSettingsRow.h>

#include <core/Global.h>
#include <core/Langtexte.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/markup/MarkupLabel.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/VBFormat.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;

namespace {

constexpr int PasswordPicture = 8;

const QString EmptyMemoText = u"<Empty Memo>"_s;
const QString NewTextMemoText = u"<New Text Memo>"_s;
constexpr int White = 0xFFFFFF;

} // namespace

void frmMemo::createTextEditor()
{
    rtfText = new platform::TextControl(fraRTF);
    rtfText->setObjectName(u"rtfText"_s);
    rtfText->setAccessibleName(u"Memo Text"_s);
    createRulers(fraRTF);
    m_textFind = std::make_unique<TextMemoFind>(*rtfText);
    createTextDrops();
    m_textDrops = new clsDragDrop(this);
    m_textDrops->Attach(*this, platform::WindowHandle(rtfText->viewport()));
    connect(m_textDrops,
            &clsDragDrop::FilesDropped,
            this,
            [this](int hWnd, const QStringList &files, int count, const QPoint &twips) {
                OnDropFiles(hWnd, files, count, twips.x(), twips.y());
            });
    // While an opening or a save runs, the editor's changes are its own, not the user's.
    connect(rtfText, &platform::TextControl::Change, this, [this] {
        if (!AllowUpdateToolbar || !rEdit || !rtfText->canUndo())
            return;
        SaveButtonStatus(true);
        // A memo that was never saved is empty only until the user writes into it.
        if (rtfText->Tag == MC::NewDocMarker && StatusMemoText == EmptyMemoText)
            SetStatusMemoText(NewTextMemoText);
    });
}

IMemoFind *frmMemo::memoFind()
{
    if (!aktNode || isNoAccessShown())
        return nullptr;
    switch (aktNode.Picture) {
    case MemoContent::TextMemo:
        return m_textFind.get();
    case MemoContent::CodeMemo:
        return m_codeFind.get();
    case MemoContent::CalcMemo:
        return &calc().find();
    default:
        return nullptr;
    }
}

MemoWindowTree frmMemo::tree() const
{
    return MemoWindowTree(treMemo);
}

MemoNode frmMemo::parentOf(const MemoNode &node) const
{
    const MemoWindowTree shown = tree();
    if (shown.contains(node.DataKey))
        return shown.parent(node.DataKey);
    // A node the tree does not show (yet): its folder is read from the database.
    QString parentId;
    Global::Trap(u"Node Selection"_s, [&] {
        platform::ado::Command cmd(*DB, u"SELECT Parent FROM %1 WHERE ID=?"_s.arg(MemoTable));
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = node.DataKey;
        const platform::ado::Recordset rs = cmd.Execute();
        if (!rs.IsEOF())
            parentId = rs.Value(0).toString();
    });
    if (parentId.isEmpty())
        return {};
    if (shown.contains(parentId))
        return shown.node(parentId);
    return {parentId, parentId, QString(), MC::FolderType};
}

bool frmMemo::inRecycleBin(const MemoNode &node) const
{
    if (node.Key == u"X"_s || node.DataKey == MemoSchema::TrashID)
        return true;
    return tree().topLevelDataKey(node.DataKey) == MemoSchema::TrashID;
}

void frmMemo::showPage(QWidget *page)
{
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    if (stack)
        stack->setCurrentWidget(page);
    NoAccess->setEnabled(page == NoAccess);
}

void frmMemo::MyNodeClick(MemoNode &Node, bool MemoVisible)
{
    if (MemoWindowHooks::MyNodeClick) {
        MemoWindowHooks::MyNodeClick(*this, Node, MemoVisible);
        return;
    }
    if (tree().busy())
        return;
    AllowUpdateToolbar = false;
    unloadInputFields();
    IsFolderNode = MC::IsFolderKind(Node.Picture);
    const auto showBar = [this](const QString &key, bool on) {
        if (auto *bar = findChild<QToolBar *>(key))
            bar->setVisible(on);
    };
    for (const QString &key : {u"Format"_s, u"Auswahl"_s, u"FormatXL"_s, u"FormatCD"_s})
        showBar(key, false);
    // What the grid was doing ends with the memo it belonged to.
    if (m_calc)
        m_calc->hideEditor();
    // So does a text frame that was about to be drawn: the next memo takes typing again.
    if (DrawingFrame) {
        DrawingFrame = false;
        rtfText->setMousePointer(platform::TextControl::PointerDefault);
    }

    bool blocked = false;
    Global::Trap(u"Node Selection"_s, [&] {
        CountOpeningAndCheck(*this, u"Node Selection"_s);
        const bool topLevel = !parentOf(Node).isValid();
        NotTopLevel = !topLevel;
        rRead = rEdit = rDel = rExp = !topLevel;
        if (topLevel) {
            SetStatusMemoText(u"Root of Memos"_s);
        } else {
            showCaretPanes(1, 0);
            if (IsFolderNode)
                SetStatusMemoText(u"Folder:  '"_s + Node.Text + u"'"_s);
        }
        aktNode = Node;
        const ElementRights::UserRights rights = rightsOn(Node);
        // A read-only file can be read, printed and exported, never changed.
        rRead = rights.rRead;
        rDel = rights.rDel && !isReadOnly();
        rExp = rights.rExp;
        rChg = rights.rChg && !isReadOnly();
        // Nothing below the recycle bin is editable, whatever its rights rows say.
        rEditTestObOK = rights.rEditTestObOK && !isReadOnly();
        rEdit = rEditTestObOK;

        if (Node.TagPicture == PasswordPicture || !rRead) {
            blocked = true;
            closeAttachmentPane();
            showNotice(!rRead);
            return;
        }
        if (IsFolderNode) {
            if (Node.Picture == MC::TrashType) {
                rRead = true;
                rEdit = false;
                rDel = !isReadOnly();
                rExp = false;
                rChg = false;
                NotTopLevel = false;
                ShowTrashList();
            } else {
                ShowFolderList();
            }
            rEditTestObOK = rEdit;
            showPage(rctAuswahl);
            showBar(u"Auswahl"_s, true);
            return;
        }
        if (const auto stamp = MemoStorage::ReadStamp(*this, Node.DataKey)) {
            const QString name = stamp->LastUsrName.isEmpty() ? u"<Unknown>"_s : stamp->LastUsrName;
            SetStatusMemoText(u"Modified on "_s
                              + platform::vb::Format(stamp->LastEdit, Global::LongDateTimeFormat)
                              + u", "_s + name);
            LoadedLastEdit = stamp->LastEdit;
            LoadedLastUsr = stamp->LastUsr;
        }
        if (Node.Picture == MC::TextMemo) {
            LoadTextMemo(Node);
            ViewFolder();
        } else if (Node.Picture == MC::CalcMemo) {
            LoadCalcMemo(Node, MemoVisible);
            ViewFolder();
        } else if (Node.Picture == MC::CodeMemo) {
            LoadCodeMemo(Node);
            ViewFolder();
        } else {
            closeAttachmentPane();
            // No editor of ours shows this kind yet: nothing of the memo before stays visible.
            rtfText->setUndoRecording(false);
            rtfText->resetContents();
            rtfText->setEditMode(platform::TextControl::ReadOnly);
            rtfText->setUndoRecording(true);
            showPage(fraRTF);
        }
    });
    AllowUpdateToolbar = true;
    SetRechte(false);
    if (!blocked)
        finishOpening(aktNode);
    SyncMemoTab();
    PaneResizeErzwingen();
    // The main window's commands follow the element: a folder with the tree focused, a
    // notice panel without; a memo as the focus stands (its editor's own refresh of the
    // commands comes with the editor).
    if (MemoWindowHooks::EnableDisableIcons && (blocked || isVisible()))
        MemoWindowHooks::EnableDisableIcons(!blocked && (IsFolderNode || treMemo->hasFocus()));
    // After the rights and the notice: the panel reads both.
    refreshDetails();
    if (SessionCheckCount == 9)
        SessionExpired();
}

ElementRights::UserRights frmMemo::rightsOn(const MemoNode &node)
{
    // One evaluator per window: its statements are prepared at the first opening and keep the
    // user's groups of that moment, as the window's other prepared commands do.
    if (!m_rights) {
        ElementRights::RightsHolder holder{UserID, {}};
        if (IsSQLDB)
            holder.groupIds = UserSettingsRow::ReadUserGroups(*this);
        m_rights = std::make_unique<ElementRights::Evaluator>(*DB, MemoTable, holder, IsSQLDB);
    }
    return m_rights->Evaluate(node.DataKey, inRecycleBin(node));
}

void frmMemo::showCaretPanes(int row, int column)
{
    if (!MemoWindowHooks::MainCommandBars)
        return;
    platform::CommandBars *main = MemoWindowHooks::MainCommandBars();
    if (!main)
        return;
    if (platform::CommandTool *pane = main->tool(u"StatZe"_s))
        pane->setText(u"Row "_s + QString::number(row));
    if (platform::CommandTool *pane = main->tool(u"StatSp"_s))
        pane->setText(u"Col "_s + QString::number(column));
}

void frmMemo::showNotice(bool noReadRight)
{
    if (noReadRight) {
        NoAccess->setMarkup(Langtexte::GetLangText(u"per_Rechtevergabe_Zutritt_verweigert"_s));
    } else {
        NoAccess->setMarkup(Langtexte::GetLangText(u"Passw_Schutz"_s));
        rEdit = rExp = rChg = false;
    }
    // The previous memo's content must not stay reachable under a blocked element.
    rtfText->setUndoRecording(false);
    rtfText->resetContents();
    rtfText->Tag.clear();
    rtfText->setUndoRecording(true);
    clearCodeEditor();
    showPage(NoAccess);
    SaveButtonStatus(false);
    AllowUpdateToolbar = true;
}

void frmMemo::LoadTextMemo(const MemoNode &node)
{
    SaveButtonStatus(false);
    rtfText->setUndoRecording(false);
    rtfText->resetContents();
    // Until the content is in, the editor takes no edits that a save could store over it.
    rtfText->setEditMode(platform::TextControl::ReadOnly);
    const std::optional<QByteArray> content = MemoStorage::ReadContent(*this, node.DataKey);
    if (!content) {
        if (!IsNodeStillExist(aktNode))
            return;
        rtfText->Tag = MC::NewDocMarker;
        SetStatusMemoText(EmptyMemoText);
        QFont font = rtfText->document()->defaultFont();
        if (!Global::StdFontNames[0].isEmpty())
            font.setFamily(Global::StdFontNames[0]);
        if (Global::StdFontSizes[0] > 0)
            font.setPointSizeF(Global::StdFontSizes[0]);
        rtfText->document()->setDefaultFont(font);
        rtfText->setBackColor(White);
        platform::PageSettings page;
        const auto entry = [&](int i, int &target) {
            bool ok = false;
            const int value = PageSizeList.value(i).toInt(&ok);
            if (ok)
                target = value;
        };
        entry(0, page.MarginBottom);
        entry(1, page.MarginLeft);
        entry(2, page.MarginRight);
        entry(3, page.MarginTop);
        entry(4, page.PageWidth);
        entry(5, page.PageHeight);
        entry(6, page.Orientation);
        rtfText->setPageSettings(page);
    } else {
        rtfText->loadFromMemory(*content, MC::TextStorageFormat(Global::StorageFormat));
        rtfText->Tag.clear();
        const std::optional<int> color = rtfText->pageColor();
        rtfText->setBackColor(color && *color >= 0 && *color <= 0xFFFFFE ? *color : White);
        restoreTextPosition(node.DataKey);
    }
    // A form document opens locked: the text is fixed, its input fields stay editable.
    if (rEdit) {
        // The lock switches its tool and the editor's look only when the mode changes.
        const int pageColor = rtfText->backColor();
        DokLockMode = -1;
        SetDockLockMode(MC::IsFormDocument(*rtfText) ? 1 : 0);
        // An unlocked memo shows its own page colour.
        if (DokLockMode == 0)
            rtfText->setBackColor(pageColor);
    } else {
        // Input fields stay open to typing for export rights, not in a file that cannot be
        // written: nothing typed there could be kept.
        rtfText->setEditMode(rExp && !isReadOnly() ? platform::TextControl::ReadAndSelect
                                                   : platform::TextControl::ReadOnly);
        DokLockMode = -1;
    }
    if (auto *bar = findChild<QToolBar *>(u"Format"_s))
        bar->setEnabled(rEdit);
    showPage(fraRTF);
    rtfText->setUndoRecording(true);
}

void frmMemo::restoreTextPosition(const QString &elementId)
{
    if (!Global::MScrBarPosTxt)
        return;
    for (int i = int(MemoPosList.size()) - 1; i >= 1; --i) {
        const MemoPosEntry &e = MemoPosList.at(i);
        if (e.Key.compare(elementId, Qt::CaseInsensitive) != 0)
            continue;
        MemoPosCurrent = i;
        if (e.Top < 1 && e.Row2 < 1)
            return;
        rtfText->setSelStart(std::min(e.Col2, rtfText->textLength()));
        rtfText->setSelLength(Global::MSelTxt ? e.Row2 : 0);
        rtfText->verticalScrollBar()->setValue(e.Top);
        return;
    }
}

void frmMemo::finishOpening(const MemoNode &node)
{
    const auto showBar = [this](const QString &key, bool on) {
        if (auto *bar = findChild<QToolBar *>(key))
            bar->setVisible(on);
    };
    const auto *result = findChild<QToolBar *>(u"tbResult"_s);
    const bool resultShown = result && result->isVisible();
    switch (node.Picture) {
    case MC::TextMemo:
        CurrentFormatBarWidth = FormatBarWidth;
        if (!resultShown)
            showBar(u"Format"_s, true);
        UpdateToolbar();
        break;
    case MC::CalcMemo:
        CurrentFormatBarWidth = FormatXLBarWidth;
        if (!resultShown)
            showBar(u"FormatXL"_s, true);
        calc().UpdateGridTB(true);
        break;
    case MC::CodeMemo:
        CurrentFormatBarWidth = 0;
        if (!resultShown)
            showBar(u"FormatCD"_s, true);
        UpdateCodeTB();
        break;
    default:
        CurrentFormatBarWidth = 0;
        if (node.Picture == MC::PdfMemo || IsFolderNode)
            showBar(u"Auswahl"_s, true);
        SaveButtonStatus(false);
        break;
    }
}

} // namespace qx
