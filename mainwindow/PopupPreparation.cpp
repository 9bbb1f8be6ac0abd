/*
 * Sets the state of a pop-up's tools and items just before it opens. PopupOpening reads the
 * current memo window once into a Context, and prepareByKey finds the method for the pop-up's key
 * in a table and passes that Context on. The methods change tools of the shared host by key, so
 * they set a state both ways instead of relying on what an earlier opening left. Work that may
 * fail runs inside step, which keeps one failure from stopping the rest.
 */
#include "PopupPreparation.h"

#include "EditorMenuState.h"

#include <database/GlobalDBPassword.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/Trap.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

namespace {

// Answers each word with an empty list, which synonymsMenu takes as no suggestion and shows
// "KeinVorschlag".
class NoWords final : public SynonymSource
{
public:
    QStringList SuchSyn(const QString &) override { return {}; }
};

bool systemClipboardHasText()
{
    // The null test makes a clipboard without a data object count as holding no text.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

// Gives a new object at each call, owned by the caller; synonymsMenu asks for one per opening and
// drops it after the look-up.
std::unique_ptr<SynonymSource> NoThesaurus()
{
    return std::make_unique<NoWords>();
}

// The host and the memo windows are kept as references and must outlive this object. Three
// services get a default here when unset, so they can be called without a test; templateMenu has
// none and is tested before use.
PopupPreparation::PopupPreparation(platform::CommandBars &dock,
                                   const MemoWindowAccess &memoWindows,
                                   PopupServices services)
    : m_dock(dock)
    , m_memoWindows(memoWindows)
    , m_services(std::move(services))
{
    if (!m_services.hasNoDatabasePassword) {
        m_services.hasNoDatabasePassword = [](IMemoWindow &memo) {
            return Global::CheckDBPassword(memo.DB(),
                                           memo.aktDBID().toInt(),
                                           u"-"_s,
                                           memo.IsSQLDB());
        };
    }
    if (!m_services.openThesaurus)
        m_services.openThesaurus = &NoThesaurus;
    if (!m_services.clipboardHasText)
        m_services.clipboardHasText = &systemClipboardHasText;
}

PopupPreparation::Context PopupPreparation::contextFor(CommandTool &popup) const
{
    Context c{popup};
    // With no loaded or no current window the step ends early: memo stays null, type 0 and the
    // three flags false, so the menu methods must test memo before using it. A failure halfway
    // keeps what was read so far. documents can be above 0 while memo is null.
    step([&] {
        c.documents = int(m_memoWindows.loadedWindows().size());
        if (c.documents < 1)
            return;
        c.memo = m_memoWindows.currentWindow();
        if (!c.memo)
            return;
        // The cast folds the code into 0 to 255; a -1 would arrive as 255.
        c.type = quint8(c.memo->elementType());
        c.rRead = c.memo->rRead();
        c.rEdit = c.memo->rEdit();
        c.rExp = c.memo->rExp();
    });
    return c;
}

void PopupPreparation::PopupOpening(CommandTool &popup)
{
    const Context c = contextFor(popup);
    // Exact, case-sensitive keys, tested in this order; the first match prepares the pop-up.
    if (prepareByKey(popup.key(), c))
        return;
    // Reached only when no table row matched. "SubVLNeuMemo" passes true, any other key beginning
    // with "SubVL" passes false.
    if (popup.key().startsWith(u"SubVL") && m_services.templateMenu)
        step([&] { m_services.templateMenu(popup, popup.key() == u"SubVLNeuMemo"); });
}

bool PopupPreparation::prepareByKey(const QString &key, const Context &c)
{
    using Preparation = void (PopupPreparation::*)(const Context &);
    // Keys that share a method stand in one row, parted by a blank, so a key itself cannot contain
    // one. A new pop-up needs a row here and a method of the same signature.
    static const struct
    {
        const char16_t *keys;
        Preparation prepare;
    } rows[] = {
            {u"Research", &PopupPreparation::researchMenu},
            {u"Synonyms", &PopupPreparation::synonymsMenu},
            {u"hisBack hisForw", &PopupPreparation::historyMenu},
            {u"mnuDatei", &PopupPreparation::fileMenu},
            {u"mnuBearbeiten", &PopupPreparation::editMenu},
            {u"mnuInsert", &PopupPreparation::insertMenu},
            {u"mnuAnsicht", &PopupPreparation::viewMenu},
            {u"mnuFormat", &PopupPreparation::formatMenu},
            {u"mnuExtras", &PopupPreparation::toolsMenu},
            {u"mnuTabelle Table", &PopupPreparation::tableMenu},
            {u"RowFormat ColFormat", &PopupPreparation::rowColumnMenu},
            {u"SubExport", &PopupPreparation::exportMenu},
            {u"SubRowOrColDel DeleteSplit", &PopupPreparation::gridDeleteMenu},
            {u"SubAttach", &PopupPreparation::attachmentMenu},
            {u"SubArchiv", &PopupPreparation::archiveMenu},
            {u"SubLink", &PopupPreparation::linkMenu},
            {u"Insert", &PopupPreparation::pasteMenu},
            {u"NodeTag", &PopupPreparation::tagMenu},
            {u"NodeColor", &PopupPreparation::colourMenu},
            {u"SendMemoAsMailMSG", &PopupPreparation::mailMenu},
            {u"ktxGridPopup", &PopupPreparation::gridContextMenu},
    };
    for (const auto &row : rows) {
        // Whole words are compared: "Table" matches the row "mnuTabelle Table", while "Tab" does
        // not, as it would in a plain substring search.
        if (!QString::fromUtf16(row.keys).split(u' ').contains(key))
            continue;
        (this->*row.prepare)(c);
        // True means that a row was found, even if steps inside its method failed.
        return true;
    }
    return false;
}

// The look-ups work whenever their sub-menu opens; the Tools menu decides whether it can open.
void PopupPreparation::researchMenu(const Context &)
{
    for (const QString &tool : {u"GoogleSuche"_s, u"WikiSuche"_s, u"WoertbSuche"_s})
        step([&] { enableTool(tool, true); });
}

void PopupPreparation::historyMenu(const Context &c)
{
    step([&] {
        if (c.memo)
            c.memo->FillHistoryMenu(c.popup);
    });
}

// The commands of the focused attachment; without the attachment pane none has a row to act on.
void PopupPreparation::attachmentMenu(const Context &c)
{
    step([&] {
        if (AttachmentMenuState *pane = c.memo ? c.memo->attachmentMenuState() : nullptr) {
            pane->CheckAnhangGridRow();
            return;
        }
        // The tools are shared by all memo windows, so without this loop they would keep the state
        // set for an earlier one.
        for (const QString &key :
             {u"AttachOpen"_s, u"AttachOpenLocation"_s, u"AttachDel"_s, u"AttachComment"_s})
            enableTool(key, false);
    });
}

// A document that vanished from the archive (another user removed it) closes the drop-down.
void PopupPreparation::archiveMenu(const Context &c)
{
    step([&] {
        if (AttachmentMenuState *pane = c.memo ? c.memo->attachmentMenuState() : nullptr) {
            if (!pane->CheckArchivGridRow())
                m_dock.ClosePopup(&c.popup);
            return;
        }
        for (const QString &key : {u"archOpen"_s,
                                   u"archSave"_s,
                                   u"archSendMail"_s,
                                   u"archCheckIn"_s,
                                   u"archCheckOut"_s,
                                   u"archDel"_s,
                                   u"archCheckCancel"_s,
                                   u"archInfo"_s})
            enableTool(key, false);
    });
}

// A PDF memo takes no links: the link kinds and the deletion do not show in this drop-down.
void PopupPreparation::linkMenu(const Context &c)
{
    step([&] {
        // Set both ways, so the items come back for the next memo that is not of type 18. With no
        // memo the type is 0 and they show.
        for (platform::CommandEntry *item : c.popup.items())
            if (item->key().startsWith(u"Link"))
                item->setVisible(c.type != 18);
    });
}

// Plain text can be pasted unless cells of a calculation memo are marked as cut.
void PopupPreparation::pasteMenu(const Context &c)
{
    step([&] {
        const GridMenuState *grid = c.memo ? c.memo->gridMenuState() : nullptr;
        // No memo or no grid counts as nothing cut; the clipboard alone decides then.
        const bool cutMarked = grid && grid->isCutRangeMarked();
        enableTool(u"InsertText"_s, m_services.clipboardHasText() && !cutMarked);
    });
}

// The lock is read from the "DokLock" tool's checked state, not from the memo; a host without that
// tool counts as unlocked.
bool PopupPreparation::isDocumentLocked() const
{
    const CommandTool *lock = m_dock.tool(u"DokLock"_s);
    return lock && lock->Checked() == 1;
}

void PopupPreparation::showTool(const QString &key, bool visible) const
{
    if (CommandTool *tool = m_dock.tool(key))
        tool->setVisible(visible);
}

void PopupPreparation::enableTool(const QString &key, bool enabled) const
{
    if (CommandTool *tool = m_dock.tool(key))
        tool->setEnabled(enabled);
}

void PopupPreparation::checkTool(const QString &key, bool checked) const
{
    // The checked state is a number, and 1 is the value isDocumentLocked compares with.
    if (CommandTool *tool = m_dock.tool(key))
        tool->setChecked(checked ? 1 : 0);
}

void PopupPreparation::showItem(CommandTool &popup, const QString &key, bool visible)
{
    if (platform::CommandEntry *item = popup.item(key))
        item->setVisible(visible);
}

// The body must have finished on return: contextFor gives back the Context its step fills, and
// bodies capture locals by reference. A failure skips the remainder of its own body, so settings
// that should not depend on each other belong in separate steps.
void PopupPreparation::step(const std::function<void()> &body)
{
    platform::IgnoreErrors(body);
}

} // namespace qx
