/*
 * Decides which pop-up a right click in the text opens and brings its entries in line with the
 * editor's state. Pressing the button places the caret, and releasing it tests that caret for a
 * link, so the press has to be handled first. Without a link the text menu is prepared and then
 * shown. The steps that query or change the editor run inside IgnoreErrors, so a failing one
 * leaves the rest of the sequence running.
 */
#include "TextContextMenu.h"
#include "DocumentLock.h"
#include "TextLinks.h"
#include "TextMemoHost.h"
#include "TextTools.h"

#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <QKeySequence>
#include <QPoint>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::IgnoreErrors;
using platform::TextControl;

namespace {

// A missing pop-up or an unknown key is passed over, so callers may name entries that a menu does
// not have.
void setItem(platform::CommandTool *popup, const QString &key, bool visible, bool enabled = true)
{
    if (!popup)
        return;
    if (platform::CommandEntry *item = popup->item(key)) {
        item->setVisible(visible);
        item->setEnabled(enabled);
    }
}

} // namespace

TextContextMenu::TextContextMenu(TextMemoHost &host)
    : m_host(host)
{}

void TextContextMenu::rightButtonDown(int x, int y)
{
    TextControl &editor = m_host.rtfText();
    // An existing selection is kept, because the menu's commands are to act on it.
    if (editor.selLength() > 0)
        return;
    IgnoreErrors([&] {
        const int position = editor.positionAtPoint(x, y);
        // A negative position stands for no character at the point. The caret is not set again
        // where it already stands.
        if (position >= 0 && position != editor.selStart())
            editor.setSelStart(position);
    });
}

void TextContextMenu::rightButtonUp(const QPoint &globalPos)
{
    const MemoSession &s = m_host.session();
    // Both conditions must hold: the document is not locked, and the session grants the right to
    // edit.
    if (s.DokLockMode == DocumentLock::Locked || !s.rEdit)
        return;
    platform::CommandBars *dock = m_host.mainDock();
    if (!dock)
        return;
    // Stays false if the link test fails or setLinks was not called yet, and the text menu opens
    // then.
    bool onLink = false;
    IgnoreErrors([&] {
        onLink = m_links && m_links->IsLinkOnCursorPos();
    });
    if (onLink) {
        dock->ShowPopup(u"Links"_s, globalPos);
        return;
    }
    // Entries must be set before ShowPopup, which displays them as they stand.
    prepareTextMenu();
    dock->ShowPopup(u"ktxRTFPopup"_s, globalPos);
}

void TextContextMenu::prepareTextMenu()
{
    TextControl &editor = m_host.rtfText();
    platform::CommandTool *menu = TextTools::mainTool(m_host, u"ktxRTFPopup"_s);
    // Every step on its own: the menu opens whatever fails.
    IgnoreErrors([&] { setItem(menu, u"Chars"_s, true); });
    IgnoreErrors([&] {
        // Edit modes are compared by number: those below ReadOnly leave the character formats
        // available.
        TextTools::setMainToolEnabled(m_host, u"Chars"_s, editor.editMode() < TextControl::ReadOnly);
    });
    IgnoreErrors([&] {
        // The two table entries are hidden, not greyed, where no row or column can be deleted.
        setItem(menu, u"TableZeileDel"_s, editor.tables().canDeleteRows());
        setItem(menu, u"TableSpalteDel"_s, editor.tables().canDeleteColumn());
    });
    // Read once, so that the look-up entries and the pair below agree on the same state.
    const bool selection = editor.selLength() > 0;
    IgnoreErrors([&] {
        // These need a word to look up; without a selection they stay visible but greyed.
        for (const QString &key :
             {u"GoogleSuche"_s, u"WikiSuche"_s, u"WoertbSuche"_s, u"Synonyms"_s})
            setItem(menu, key, true, selection);
    });
    IgnoreErrors([&] { setItem(menu, u"SpellCheck"_s, true); });
    IgnoreErrors([&] {
        if (platform::CommandTool *bookmarks = TextTools::mainTool(m_host, u"Bookmarks"_s))
            bookmarks->setEnabled(!bookmarks->items().isEmpty());
    });
    IgnoreErrors([&] {
        setItem(menu, u"SelectAll"_s, !selection);
        setItem(menu, u"SelectNone"_s, selection);
        // Ctrl+A belongs to the one of the two that shows.
        const QList<QKeySequence> ctrlA{QKeySequence(Qt::CTRL | Qt::Key_A)};
        // The hidden tool loses the shortcut and the visible one gets it. The assignment is made
        // when the menu is prepared, from the selection at that moment.
        if (platform::CommandTool *all = TextTools::mainTool(m_host, u"SelectAll"_s))
            all->setShortcuts(selection ? QList<QKeySequence>() : ctrlA);
        if (platform::CommandTool *none = TextTools::mainTool(m_host, u"SelectNone"_s))
            none->setShortcuts(selection ? ctrlA : QList<QKeySequence>());
    });
}

void TextContextMenu::showPictureMenu(const QPoint &globalPos)
{
    if (platform::CommandBars *dock = m_host.mainDock())
        dock->ShowPopup(u"ktxBildattrib"_s, globalPos);
}

} // namespace qx
