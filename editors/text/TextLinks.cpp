/*
 * Sorts a link target by its form into mail, memo link, web address, file or folder, and picks
 * menu commands, tooltip and opening action from that. The control's current field ties the
 * methods together: IsLinkOnCursorPos selects the field at the caret and sets which link commands
 * are visible, and LinkCopy and LinkDelete then work on that field. LinkInsert hands a text memo's
 * link to TextLinkInsert, which stores the target as field data for the others to read back.
 * FieldMouseOver and MouseMoved share the position that decides when a tooltip goes.
 */
#include "TextLinks.h"
#include "TextEditorEvents.h"
#include "TextMemoHost.h"
#include "TextToolbarState.h"
#include "TextTools.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalCompanions.h>
#include <core/GlobalMessages.h>
#include <core/GlobalText.h>
#include <core/LinkOpening.h>
#include <core/LinkTexts.h>
#include <core/MSubclass.h>
#include <core/MainWindowHook.h>
#include <core/MainWindowServices.h>
#include <core/cTooltips.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::IgnoreErrors;
using platform::TextControl;

namespace {

enum : int { ExclamationOk = 48, TipDelayMs = 500, TipHideMs = 8000 };
// A target of exactly this many characters without dot, colon or slash is an element key
// that a link field lost, not a file.
constexpr int KeyLength = 32;

const QString MailPrefix = u"mailto:"_s;
const QString MemoLinkPrefix = u"L|"_s;

// The text that follows the link: a space already there, or a mark that closes a sentence or
// a bracket and stands right after the word before it, needs no space in between.
bool needsSpaceBefore(const QString &next)
{
    // At the end of the text next is empty and a space is needed too; the size test is there
    // because contains() is true for an empty string. So "," gives false, "a" and "" give true.
    return next != u" "_s && !(next.size() == 1 && u".,;:!?)]}"_s.contains(next));
}

bool isWebTarget(const QString &target)
{
    const QString lower = target.toLower();
    return lower.startsWith(u"http://"_s) || lower.startsWith(u"https://"_s)
           || lower.startsWith(u"www."_s) || lower.startsWith(u"ftp."_s);
}

} // namespace

TextLinks::Commands TextLinks::Classify(bool onField, const QString &target)
{
    Commands c;
    c.Preview = LinkOpening::CanPreview(target);
    // Off a field the five type commands keep their default true, so each kind of link can be
    // inserted, while copy and delete stay hidden.
    if (!onField)
        return c;
    if (target.startsWith(MailPrefix)) {
        c.LinkURL = c.LinkFolder = c.LinkFile = c.LinkQXkit = false;
    } else if (target.startsWith(MemoLinkPrefix)) {
        c.LinkEMail = c.LinkURL = c.LinkFolder = c.LinkFile = false;
    } else if (isWebTarget(target)) {
        c.LinkEMail = c.LinkFolder = c.LinkFile = c.LinkQXkit = false;
    } else if (target.contains(u'.') || target.size() != KeyLength || target.contains(u':')
               || target.contains(u'\\') || target.contains(u'/')) {
        // A dot, colon or slash, or a length other than 32, makes the target a path: "C:\Data\"
        // ends in a slash and is a folder, "Notes" is a file.
        c.LinkEMail = c.LinkURL = c.LinkQXkit = false;
        c.LinkFolder = target.endsWith(u'\\') || target.endsWith(u'/');
        c.LinkFile = !c.LinkFolder;
    } else {
        // For a lost key found stays false and the type commands stay on, as if the caret stood on
        // no field.
        return c;
    }
    c.found = true;
    c.LinkDelete = true;
    c.LinkCopy = !c.LinkQXkit;
    return c;
}

TextLinks::Tip TextLinks::TipFor(const QString &target, const QString &aktDBID)
{
    if (target.startsWith(MailPrefix, Qt::CaseInsensitive))
        return {u"E-mail Address"_s, target.mid(MailPrefix.size())};
    if (target.startsWith(MemoLinkPrefix)) {
        const bool local = Global::GetField(target, 3, u"|"_s).compare(aktDBID, Qt::CaseInsensitive)
                           == 0;
        return {LinkOpening::CanPreview(target) ? u"Link to Memo"_s : u"Link to Memo Folder"_s,
                local ? u"(Local Memo Database)"_s : u"(External Memo Database)"_s};
    }
    if (isWebTarget(target))
        return {u"Web address"_s, target};
    const bool folder = target.endsWith(u'\\') || target.endsWith(u'/');
    return {folder ? u"Folder Shortcut"_s : u"File Shortcut"_s, target};
}

TextLinks::TextLinks(TextMemoHost &host, TextToolbarState &toolbar, TextEditorEvents &events)
    : m_host(host)
    , m_toolbar(toolbar)
    , m_events(events)
{}

bool TextLinks::IsLinkOnCursorPos()
{
    bool found = false;
    Global::Trap(u"IsLinkOnCursorPos"_s, [&] {
        TextControl &editor = m_host.rtfText();
        bool onField = false;
        QString target;
        if (m_host.session().aktNode.Picture == MemoContent::TextMemo) {
            if (const int field = editor.fieldAtInputPos()) {
                // fieldData() reads the current field, and the field stays current for LinkCopy
                // and LinkDelete.
                editor.setFieldCurrent(field);
                target = editor.fieldData();
                onField = true;
            }
        }
        const Commands c = Classify(onField, target);
        found = c.found;
        const struct
        {
            const char16_t *key;
            bool visible;
        } items[] = {{u"LinkCopy", c.LinkCopy},
                     {u"LinkDelete", c.LinkDelete},
                     {u"LinkEMail", c.LinkEMail},
                     {u"LinkURL", c.LinkURL},
                     {u"LinkFolder", c.LinkFolder},
                     {u"LinkFile", c.LinkFile},
                     {u"LinkQXkit", c.LinkQXkit},
                     {u"Preview", c.Preview}};
        for (const auto &item : items)
            TextTools::setMainToolVisible(m_host, QString::fromUtf16(item.key), item.visible);
    });
    return found;
}

void TextLinks::LinkActivated(const QString &target)
{
    const QString lower = target.toLower();
    if (isWebTarget(target)) {
        LinkOpening::OpenWebAddress(target);
        return;
    }
    const bool bareAddress = !target.contains(u'/') && !target.contains(u'\\')
                             && !target.contains(u':') && target.contains(u'@')
                             && target.contains(u'.');
    if (bareAddress || lower.startsWith(MailPrefix)) {
        LinkOpening::OpenMailAddress(target);
        return;
    }
    if (target.startsWith(MemoLinkPrefix, Qt::CaseInsensitive)) {
        // Leaving the memo saves it or asks; a cancel stays here.
        if (LinkOpening::FollowMemoLink(target, [this] { return m_host.MemoChange(); }))
            IgnoreErrors([&] { m_host.rtfText().setFocus(); });
        return;
    }
    // Targets starting with "_toc" in any case do nothing; without this test they would be opened
    // as files.
    if (lower.startsWith(u"_toc"_s))
        return;
    openFileOrFolder(target);
}

void TextLinks::openFileOrFolder(const QString &target)
{
    TextControl &editor = m_host.rtfText();
    editor.setEnabled(false);
    LinkOpening::OpenFileOrFolder(target);
    editor.setEnabled(true);
}

void TextLinks::FieldMouseOver(int fieldId, int &cursorKind)
{
    TextControl &editor = m_host.rtfText();
    IgnoreErrors([&] {
        // Reading a field's data makes it current, so the former one is put back: LinkCopy and
        // LinkDelete must not follow the mouse.
        const int current = editor.fieldCurrent();
        editor.setFieldCurrent(fieldId);
        const QString target = editor.fieldData();
        editor.setFieldCurrent(current);
        if (target.isEmpty())
            return;
        const Tip tip = TipFor(target, m_host.session().aktDBID);
        // The memo window registered its editor with the tips when it was set up.
        if (cTooltips *tips = Global::MainWindowTooltips())
            tips->ErzeugeTTip(tip.text, tip.title, &editor, TipDelayMs, TipHideMs);
        // Empty tells MouseMoved to take the next position as the tooltip's own.
        m_tipPosition.clear();
    });
    // Has its own IgnoreErrors, so the hand cursor is set even when the tooltip fails or the field
    // has no target.
    IgnoreErrors([&] { m_events.SetMouseCursor(TextEditorEvents::HandCursor); });
    cursorKind = TextControl::FieldCursorHand;
}

void TextLinks::MouseMoved(int x, int y)
{
    const QString position = QString::number(x) + u'_' + QString::number(y);
    // After the tooltip comes, the first move stores, say, "10_20"; more events there change
    // nothing, and "11_20" switches the tooltip off and empties the position again.
    if (m_tipPosition.isEmpty() || m_tipPosition.compare(position, Qt::CaseInsensitive) == 0) {
        m_tipPosition = position;
        return;
    }
    if (cTooltips *tips = Global::MainWindowTooltips())
        tips->setEnabled(false);
    m_tipPosition.clear();
}

void TextLinks::LinkInsert(const QString &sTyp, const QString &sLink, QString sBez, bool IsMemoLink)
{
    // Stays false until the finish step of TextLinkInsert sets it back to true; the path without a
    // text memo does so itself below.
    m_host.session().AllowUpdateToolbar = false;
    if (sBez.trimmed().isEmpty())
        sBez = sLink;
    const int colour = IsMemoLink ? MemoLinkColor : LinkColor;
    if (m_host.session().aktNode.Picture == MemoContent::TextMemo) {
        TextLinkInsert(sTyp, sLink, sBez, colour);
        return;
    }
    // Links in cells belong to the calculation memo's grid.
    m_host.session().AllowUpdateToolbar = true;
}

void TextLinks::TextLinkInsert(const QString &sTyp, const QString &sLink, const QString &sBez, int Colour)
{
    TextControl &editor = m_host.rtfText();
    editor.setBulkUpdate(true);
    editor.beginUndoGroup();
    // Both exits run this, or the editor would stay in bulk update with an open undo group.
    // Toolbar updates are allowed again before rtfText_PosChange runs.
    const auto finish = [&] {
        editor.setBulkUpdate(false);
        editor.endUndoGroup();
        m_host.session().AllowUpdateToolbar = true;
        m_events.rtfText_PosChange();
    };
    if (const int field = editor.fieldAtInputPos()) {
        editor.setFieldCurrent(field);
        editor.setFieldText(sBez);
    } else {
        const int behind = editor.selStart() + editor.selLength();
        const bool spaced = needsSpaceBefore(editor.text().mid(behind, 1));
        if (spaced) {
            // A space keeps the link apart from the text that follows it.
            editor.setSelText(u" "_s);
            // With "ab" and the caret at 1, the space gives "a b" and caret 2; one step back to 1
            // puts the link before the space.
            editor.setSelStart(editor.selStart() - 1);
        }
        if (!editor.fieldInsert(sBez)) {
            finish();
            return;
        }
        editor.setFieldSetting(LinkFieldSetting);
        // Past the space, when one went in.
        if (spaced)
            editor.setSelStart(editor.selStart() + 1);
    }
    editor.setFieldKind(TextControl::FieldPlain);
    editor.setFieldKind(TextControl::FieldLink);
    editor.setFieldData(LinkTexts::StoredTarget(sTyp, sLink));
    // The formatting below needs the field selected, so the caret is noted here and put back at
    // the end.
    const int caret = editor.selStart();
    editor.setFormatSelection(true);
    // Field positions count from 1 and selection positions from 0: a field from 5 to 8 is selected
    // from 4 with length 4.
    editor.setSelStart(editor.fieldStart() - 1);
    editor.setSelLength(editor.fieldEnd() - editor.fieldStart() + 1);
    editor.setForeColor(Colour);
    editor.setFontUnderline(true);
    editor.setSelLength(0);
    editor.setSelStart(caret);
    finish();
}

void TextLinks::LinkCopy()
{
    // Reads the kind from the command visibility that IsLinkOnCursorPos last set, so that must
    // have run for the current field.
    const auto kind = TextTools::isMainToolVisible(m_host, u"LinkEMail"_s)
                              ? LinkTexts::CopyKind::Mail
                      : (TextTools::isMainToolVisible(m_host, u"LinkFile"_s)
                         || TextTools::isMainToolVisible(m_host, u"LinkFolder"_s))
                              ? LinkTexts::CopyKind::FileOrFolder
                              : LinkTexts::CopyKind::Other;
    LinkTexts::CopyToClipboard(m_host.rtfText().fieldData(), kind);
}

void TextLinks::LinkDelete(bool IsDialogAufruf)
{
    TextControl &editor = m_host.rtfText();
    // With false, the undo group, the toolbar and the final caret position are left to the caller.
    if (IsDialogAufruf) {
        m_host.session().AllowUpdateToolbar = false;
        editor.beginUndoGroup();
    }
    // Text and start are read first, as the field is gone after fieldDelete(); the underline goes
    // off while the text is still selected.
    const QString fieldText = editor.fieldText();
    const int start = editor.fieldStart() - 1;
    editor.setSelStart(start);
    editor.setSelLength(fieldText.size());
    const int colour = editor.foreColor() == LinkColor ? 0 : editor.foreColor();
    editor.setForeColor(colour);
    editor.setFontUnderline(false);
    editor.fieldDelete();
    editor.setSelLength(0);
    if (IsDialogAufruf) {
        // The caret goes behind the former link: start 4 and the text "Home" give 8.
        editor.setSelStart(start + int(fieldText.size()));
        editor.endUndoGroup();
        m_host.session().AllowUpdateToolbar = true;
        m_toolbar.UpdateToolbar();
    }
}

} // namespace qx
