// The hot-key tab of the details panel: the user's key combination for the current element,
// stored for the hot-key tool Tapper and announced to it.
#include "sidDetails.h"

#include "MessageStyles.h"
#include "HotKeyPane.h"
#include "HotKeyStore.h"

#include <core/GlobalCompanions.h>
#include <core/GlobalMessages.h>
#include <memosession/MemoSession.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace details;

namespace {

// With a hook installed, only the hook gets the text and no message goes to Tapper. Otherwise a
// Tapper that is not running stays closed, because startIfAbsent is false.
void announce(const QString &text)
{
    if (TapperMessageHook)
        TapperMessageHook(u"SetHotKey"_s, text);
    else
        Global::SendToTapper(u"SetHotKey"_s, text, /*startIfAbsent*/ false);
}

} // namespace

// An element that is not editable is never looked up: the pane then gets an empty row. Save and
// undo start disabled because the pane now shows exactly the stored state.
void sidDetails::refreshHotKey(bool editable)
{
    MemoSession &s = *oParent.session;
    const std::optional<HotKeyRow> row = editable ? HotKeyStore(s).Read(elementKey())
                                                  : std::nullopt;
    panTapper->Refresh(row, editable, s.aktNode.Picture);
    enableTool(u"SaveTapper"_s, false);
    enableTool(u"UndoTapper"_s, false);
}

void sidDetails::SaveHotKey()
{
    // Nothing is stored for an element that cannot be edited.
    if (!isEditable())
        return;
    const QString key = elementKey();
    const std::optional<HotKeyRow> row = panTapper->Stored();
    const HotKeyStore::Saved saved = HotKeyStore(*oParent.session).Save(key, row);
    if (saved == HotKeyStore::Saved::Taken) {
        Global::ShowMsg(u"Diese Tastenkombination wurde bereits einem\r"
                        u"anderen Memo-Element zugeordnet.\r\r"
                        u"Bitte vergeben Sie eine andere Tastenkombination\r"
                        u"und wiederholen den Speichervorgang."_s,
                        vbExclamation,
                        u"Dieser Hotkey ist bereits vergeben!"_s);
        return;
    }
    // An empty row still counts: a default HotKeyRow stands in for it, so the change can be
    // announced too. An empty text means there is nothing to announce.
    const QString text = HotKeyStore::Announcement(key, saved, row.value_or(HotKeyRow{}));
    if (!text.isEmpty())
        announce(text);
}

} // namespace qx
