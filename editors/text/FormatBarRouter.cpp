/*
 * Sends each command of the format bar to the code that carries it out. A click goes through
 * route, which splits on the tool's category: without one the type code of the current element
 * picks the handler, with one the key does. Combo values end in ComboChange, which a text memo's
 * combo click reaches as well, and the two drop-down handlers bring lists, ticks and palettes up
 * to date. The current element, the edit right and the search scope are read from the host's
 * MemoSession, so they are looked up anew for each command.
 */
#include "FormatBarRouter.h"
#include "FormatBarHost.h"
#include "TextFormatCommands.h"
#include "TextMemoHooks.h"
#include "TextMemoHost.h"
#include "TextToolbarState.h"

#include <core/FastStringCopyUndReplaceBin.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/MSubclass.h>
#include <memosession/UserSettingsRow.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBConvert.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextDialogs.h>
#include <platform/textcontrol/TextProperties.h>

#include <QTextBlock>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;
using platform::CommandTool;
using platform::TextControl;

namespace {

const QString NormalStyle = u"[Normal]"_s;
constexpr int White = 0xFFFFFF;

bool is(const QString &key, QStringView name)
{
    return key.compare(name, Qt::CaseInsensitive) == 0;
}

// keep-in-sync: search-scopes (the entries of "splSearch", in their order)
const QStringList SearchScopes{u"Such_FullTree"_s,
                               u"Such_AktElement"_s,
                               u"Such_Titel"_s,
                               u"Such_Content"_s,
                               u"Such_CodeM"_s,
                               u"Such_KalkM"_s,
                               u"Such_TextM"_s,
                               u"Such_FrmFld"_s};

int searchScopeIndex(const QString &key)
{
    for (int i = 0; i < SearchScopes.size(); ++i)
        if (is(key, SearchScopes.at(i)))
            return i;
    return -1;
}

// These four keys are the ones textComboChange has a branch for. A key added here alone would be
// swallowed by that method's last return, while a combo missing here reaches rtfDockClick as an
// ordinary click.
bool isTextCombo(const QString &key)
{
    return is(key, u"cboStyles") || is(key, u"FontName") || is(key, u"FontSize")
           || is(key, u"Zoom");
}

} // namespace

FormatBarRouter::FormatBarRouter(TextMemoHost &host,
                                 FormatBarHost &bar,
                                 TextFormatCommands &format,
                                 TextToolbarState &toolbar)
    : m_host(host)
    , m_bar(bar)
    , m_format(format)
    , m_toolbar(toolbar)
{}

void FormatBarRouter::DockFormat_CommandClick(CommandTool &Command)
{
    if (!m_host.session().aktNode)
        return;
    // When the handler fails, the hourglass goes off before the report, since a command that broke
    // off halfway may have left it on.
    if (!platform::Attempt([&] { route(Command); })) {
        MSubclass::Hourglass(false);
        Global::ErrorReport(u"Action click"_s);
    }
}

void FormatBarRouter::route(CommandTool &Command)
{
    if (Command.Category().isEmpty())
        routeByElementType(Command);
    else
        routeByCategory(Command);
}

void FormatBarRouter::routeByElementType(CommandTool &Command)
{
    // Clicking a tool without a category unticks the format painter first, whatever the type of
    // the current element, so the handler that follows finds its tick already gone.
    if (Global::FormatPainterTool)
        Global::FormatPainterTool->setChecked(0);
    switch (m_host.session().aktNode.Picture) {
    case MC::TextMemo:
        // A combo's choice arrives as its click: its value is the combo's text.
        if (Command.kind() == platform::ToolKind::Combo && isTextCombo(Command.key()))
            ComboChange(Command, Command.Text());
        else
            m_format.rtfDockClick(Command);
        break;
    case MC::CalcMemo:
        m_bar.GridDockClick(Command);
        break;
    case MC::CodeMemo:
        m_bar.CodeDockClick(Command);
        break;
    case MC::PdfMemo:
        m_bar.PdfDockClick(Command);
        break;
    default:
        // Folders: the folder list's commands are the window's own.
        break;
    }
}

void FormatBarRouter::routeByCategory(CommandTool &Command)
{
    // A key that matches no branch does nothing. The scope keys both store the scope and search at
    // once, in this order, so that the search runs with the new scope.
    const QString key = Command.key();
    if (is(key, u"cboSuch") || is(key, u"splSearch")) {
        m_bar.StartBoxSearch();
    } else if (searchScopeIndex(key) >= 0) {
        chooseSearchScope(key);
        m_bar.StartBoxSearch();
    } else if (is(key, u"SuchAssist")) {
        // Without an applied query the box still holds the old text, so no search is started.
        if (m_bar.SearchAssistant())
            m_bar.StartBoxSearch();
    } else if (is(key, u"MemoTabPin")) {
        m_bar.MemoTabPin();
    } else if (is(key, u"MemoTabClose")) {
        m_bar.MemoTabClose();
    } else if (is(key, u"StyleDlg")) {
        // Unless the editor is in Editable mode the style dialog stays shut; the toolbar is
        // refreshed either way.
        TextControl &editor = m_host.rtfText();
        if (editor.editMode() == TextControl::Editable)
            platform::TextDialogs::Styles(editor);
        m_toolbar.UpdateToolbar();
    }
}

void FormatBarRouter::chooseSearchScope(const QString &key)
{
    MemoSession &s = m_host.session();
    // The caller has checked the key, so the index is never -1 here. The session counts scopes
    // from 0 and the tool's parameter from 1: "Such_Content" stores 3 and sets the parameter to 4.
    s.SuchOption = qint16(searchScopeIndex(key));
    if (CommandTool *scope = m_host.DockFormat().tool(u"splSearch"_s))
        scope->setParameter(s.SuchOption + 1);
    // Without a database the scope still holds for this session, as SuchOption is set above.
    if (!s.DB)
        return;
    // The choice lasts in the user's row.
    UserSettingsRow::StoreSuchOption(s, s.SuchOption);
}

void FormatBarRouter::ComboChange(CommandTool &Command, const QString &value)
{
    MemoSession &s = m_host.session();
    if (!s.aktNode)
        return;
    // Element types other than text and calculation memos ignore the value. For a text memo a
    // failure is swallowed, and only "FontSize" refreshes the toolbar afterwards, because
    // textComboChange throws on purpose for a size out of range.
    if (s.aktNode.Picture == MC::TextMemo) {
        // A value the editor cannot take leaves the box as the editor shows it.
        if (!platform::IgnoreErrors([&] { textComboChange(Command, value); })
            && is(Command.key(), u"FontSize"))
            m_toolbar.UpdateToolbar();
    } else if (s.aktNode.Picture == MC::CalcMemo) {
        // The grid's handler takes a combo's value from the tag, so the tag has to be set before
        // the call.
        Command.setTag(value);
        m_bar.GridDockClick(Command);
    }
}

void FormatBarRouter::textComboChange(CommandTool &Command, const QString &value)
{
    TextControl &editor = m_host.rtfText();
    const QString key = Command.key();
    // Style, font and size need both the session's edit right and an editor in Editable mode. Zoom
    // does not look at this, so a locked or read-only memo can still be zoomed.
    const bool editable = m_host.session().rEdit && editor.editMode() == TextControl::Editable;
    if (is(key, u"cboStyles")) {
        // The editor reports a paragraph without a style as an empty name, which the list shows as
        // "[Normal]". The translation is made both ways: here for the comparison, below when
        // "[Normal]" is chosen and an empty name is set.
        const QString current = editor.styleName().isEmpty() ? NormalStyle : editor.styleName();
        if (!editable || value.compare(current, Qt::CaseInsensitive) == 0)
            return;
        editor.setStyleName(value.compare(NormalStyle, Qt::CaseInsensitive) == 0 ? QString()
                                                                                 : value);
    } else if (is(key, u"FontName")) {
        if (!editable || value.isEmpty()
            || value.compare(editor.fontName(), Qt::CaseInsensitive) == 0)
            return;
        editor.setFontName(value);
    } else if (is(key, u"FontSize")) {
        const double size = platform::vb::Val(value);
        // The comparison uses the editor's rounded size: at 11.6 points an entered 12 counts as
        // unchanged and returns without touching the text.
        if (!editable || size == std::lround(editor.fontSize()))
            return;
        // A size the stored document cannot keep is refused, so the box shows the editor's.
        if (size < platform::DocumentLimits::MinPointSize
            || size > platform::DocumentLimits::MaxPointSize)
            throw platform::ComError(380, u"Invalid property value"_s);
        editor.setFontSize(size);
    } else if (is(key, u"Zoom")) {
        // "150%" becomes "150" and then 150. Text without a leading number gives 0 and is dropped
        // by the test for a positive zoom.
        QString number = value;
        number.remove(u'%');
        const double zoom = platform::vb::Val(number);
        if (zoom > 0 && zoom != m_host.zoomFactor())
            m_host.setZoomFactor(int(std::lround(zoom)));
    } else {
        return;
    }
    // Reached after an applied style, font or size and after every zoom entry, changed or not. The
    // early returns above leave the focus where it was.
    editor.setFocus();
}

void FormatBarRouter::ComboDropDown(CommandTool &Command)
{
    const QString key = Command.key();
    platform::IgnoreErrors([&] {
        if (is(key, u"cboStyles")) {
            // Read from the document at each opening, so styles that came into use since the last
            // one are listed.
            Command.setComboItems(StyleList(m_host.rtfText()));
        } else if (is(key, u"FontName")) {
            // Favourites stand before the full list, so when both hold a match for the typed text
            // the favourite wins.
            const QString completed = FontCompletion(Command.Favourites() + Command.ComboItems(),
                                                     Command.Text());
            if (!completed.isEmpty())
                Command.setText(completed);
        }
    });
}

void FormatBarRouter::PopupOpening(CommandTool &Command)
{
    const QString key = Command.key();
    platform::IgnoreErrors([&] {
        if (is(key, u"FontColor")) {
            m_bar.ShowPalette(Command, 0);
        } else if (is(key, u"Highlighter")) {
            m_bar.ShowPalette(Command, m_host.rtfText().backColor());
        } else if (is(key, u"FillColor") || is(key, u"BorderColor")) {
            m_bar.ShowPalette(Command, White);
        } else if (is(key, u"SplNumbering")) {
            // The ticks are worked out at each opening: every entry whose own style number equals
            // the one the editor reports is ticked, the others are cleared.
            const int style = m_host.rtfText().listAttribute(1).toInt();
            for (const QString &numbering : {u"Numb123"_s,
                                             u"NumbABCsmall"_s,
                                             u"NumbABCbig"_s,
                                             u"NumbIIIbig"_s,
                                             u"NumbIIIsmall"_s}) {
                if (CommandTool *entry = m_host.DockFormat().tool(numbering))
                    entry->setChecked(TextFormatCommands::numberingStyleOf(numbering) == style ? 1
                                                                                               : 0);
            }
        }
    });
}

QStringList FormatBarRouter::StyleList(const TextControl &editor)
{
    QStringList names;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        const QString name = block.blockFormat().stringProperty(platform::TextProperty::StyleName);
        // Unstyled paragraphs and the two default names are left out here, because "[Normal]" is
        // put in front at the end and would otherwise appear twice.
        if (name.isEmpty() || name.compare(NormalStyle, Qt::CaseInsensitive) == 0
            || name.compare(u"Default Paragraph Font"_s, Qt::CaseInsensitive) == 0)
            continue;
        // The first spelling met in the document stays: "Quote" followed by "quote" lists only
        // "Quote".
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    // Sorting comes before "[Normal]" is added, which keeps that entry at the top whatever the
    // other names are.
    FastStringCopyUndReplaceBin::SortStrings(names);
    return QStringList{NormalStyle} + names;
}

QString FormatBarRouter::FontCompletion(const QStringList &entries, const QString &typed)
{
    // This test minds case while the prefix search does not, so "arial" is no entry yet and is
    // completed to "Arial". An empty result tells ComboDropDown to leave the box alone.
    if (typed.isEmpty() || entries.contains(typed))
        return {};
    for (const QString &entry : entries)
        if (entry.startsWith(typed, Qt::CaseInsensitive))
            return entry;
    return {};
}

} // namespace qx
