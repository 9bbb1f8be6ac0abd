// The main window's smaller handlers of its command host and documents: the font favourites
// shared by all memo windows, the pop-ups' preparation, the status bar's help text and the
// names of undo actions.
#include "frmMDI.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Trap.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

namespace {

// Ends each name instead of standing between names, both in FontFavList and in the stored
// "FontFav" setting. Joining and splitting must use the same mark, or lists already stored no
// longer come apart.
constexpr QChar FavouriteEnd = u'\u00BF';

// Arial and Verdana become "Arial¿Verdana¿"; an empty list becomes an empty text.
QString joinFavourites(const QStringList &fonts)
{
    QString text;
    for (const QString &font : fonts)
        text += font + FavouriteEnd;
    return text;
}

QStringList splitFavourites(const QString &text)
{
    // Each favourite ends in "¿": the piece behind the last mark is never a name.
    QStringList fonts = text.split(FavouriteEnd);
    // Splitting yields at least one piece even for an empty text, so there is always one to
    // remove: "" gives no favourites, "Arial¿" gives just Arial.
    fonts.removeLast();
    return fonts;
}

} // namespace

// The order matters: the window being left first writes its favourites to FontFavList, then the
// new one is filled from it. The other way round, the new window would show the list from before
// the last change. An empty key, when no document is active, only does the first half.
void frmMDI::Dock_ActiveDocumentChanged(const QString &key)
{
    if (!m_activeDocument.isEmpty() && m_activeDocument != key)
        Dock_DocumentDeactivated(m_activeDocument);
    m_activeDocument = key;
    if (!key.isEmpty())
        Dock_DocumentActivated(key);
}

void frmMDI::Dock_DocumentDeactivated(const QString &documentKey)
{
    IMemoWindow *memo = m_memoWindows.windowOf(documentKey);
    // A window that is being closed keeps nothing.
    if (!memo || !memo->isVisible())
        return;
    const QString favourites = joinFavourites(memo->fontFavourites());
    // An unchanged list, order included, costs no write to the settings.
    if (favourites == FontFavList)
        return;
    FontFavList = favourites;
    m_settings.write(u"FontFav"_s, FontFavList, /*isNumber*/ false);
}

void frmMDI::Dock_DocumentActivated(const QString &documentKey)
{
    // Replaces the window's own list with the shared one.
    if (IMemoWindow *memo = m_memoWindows.windowOf(documentKey))
        memo->setFontFavourites(splitFavourites(FontFavList));
}

void frmMDI::Dock_PopupOpening(CommandTool *tool)
{
    // Until setPopupServices has run there is no preparation, and the pop-up opens as it is.
    if (tool && m_popups)
        m_popups->PopupOpening(*tool);
}

void frmMDI::setPopupServices(PopupServices services)
{
    // Must be read before the services are moved away in the next statement.
    m_popupServiceStates = HookStates(services);
    // Needs Dock to exist already; a later call replaces the earlier preparation as a whole.
    m_popups = std::make_unique<PopupPreparation>(*Dock, m_memoWindows, std::move(services));
}

void frmMDI::Dock_ToolHover(CommandTool *tool, int state)
{
    // Stays when the mouse leaves (a state other than 1) or the tool has neither description nor
    // tooltip.
    QString text = u"Press <F1> for help."_s;
    if (state == 1 && tool) {
        if (!tool->Description().isEmpty())
            text = tool->Description();
        else if (!tool->ToolTip().isEmpty())
            text = tool->ToolTip();
    }
    if (CommandTool *pane = Dock->tool(u"StatMsg"_s))
        pane->setText(text);
}

QString frmMDI::UndoRedoActionName(int iNumber)
{
    switch (iNumber) {
    case 0:
        return u"not possible"_s;
    case 1:
    case 10:
        return u"Input"_s;
    case 2:
    case 11:
        return u"Delete"_s;
    case 3:
    case 12:
        return u"Text Formatting"_s;
    case 15:
        return u"Style Change"_s;
    case 16:
        return u"Delete Style"_s;
    case 17:
        return u"Style Attribute"_s;
    case 18:
        return u"Style"_s;
    case 19:
        return u"Insert Picture Element"_s;
    case 20:
        return u"Delete Item"_s;
    case 21:
        return u"Format Picture Element"_s;
    case 22:
        return u"Table P&roperties..."_s;
    case 23:
    case 27:
        return u"Insert Table"_s;
    case 24:
        return u"Delete column"_s;
    case 25:
        return u"Insert Table Column"_s;
    case 26:
        return u"Delete Table"_s;
    case 28:
        return u"Font Formatting"_s;
    case 29:
        return u"Paragraph formatting"_s;
    case 30:
        return u"Standard enumeration"_s;
    case 31:
        return u"Field Attributes"_s;
    case 32:
        return u"Insert Text Field"_s;
    case 33:
        return u"Delete the Text Field"_s;
    case 34:
        return u"Replace"_s;
    case 35:
        return u"Insert Text Frame"_s;
    case 36:
        return u"Delete Text Frame"_s;
    case 37:
        return u"Text Frame Properties"_s;
    case 38:
        return u"Change Text Frame"_s;
    case 39:
        return u"Insert Object"_s;
    case 40:
        return u"Delete Object"_s;
    case 41:
        return u"Object Properties"_s;
    default:
        // Covers the gaps 4 to 9, 13 and 14, negative codes and those above 41. Code 0 is
        // different: it has a text of its own.
        return {};
    }
}

} // namespace qx
