// The design styles of the bar hosts and pane managers, and the English bar texts.
#include "EnglishOnly.h"
#include "GlobalMessages.h"
#include "GlobalStyling.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/docking/PaneHost.h>
#include <platform/runtime/ComError.h>

#include <QWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::GlobalStyling {

using platform::BarAppearance;
using platform::CommandBars;
using platform::CommandTool;

namespace {

// A table is a run of entries, each closed by this mark, and ApplyTextTable relies on the mark
// also standing after the last entry.
constexpr QChar EntryEnd = u'\u00B3';
// Separates the fields inside one entry. The field at index 1 is the tool key, index 2 the letter
// of the property and index 3 the text; index 0 is not read.
constexpr QChar FieldEnd = u'\u00B2';

// Frame colours by style 0 to 7.
constexpr std::array<quint32, 8> FrameColors{0x00A9A9A9,
                                             0x00A9A9A9,
                                             0x00A9A9A9,
                                             0x00E2BFA3,
                                             0x00648686,
                                             0x00B3A2A2,
                                             0x00644532,
                                             0x00E4D5CB};

// S1 to S16 of "Ocean Fresh Layout", "Safari Layout" and "Silvermine Layout". Ocean Fresh
// writes no S16: it keeps what it held.
constexpr std::array<quint32, 15> OceanFresh{0x00FFDBBF,
                                             0,
                                             0x00FFD4B4,
                                             0x00FFEFE3,
                                             0x007EDDFF,
                                             0x0001B8FA,
                                             0x003AAAF9,
                                             0x00F9EEE6,
                                             0x008B4215,
                                             0x00FEF6F0,
                                             0x00F7EBE2,
                                             0x00F5D4BA,
                                             0x00F7C7A7,
                                             0x00D7B192,
                                             0};
constexpr std::array<quint32, 16> Safari{0x00B5CECE,
                                         0,
                                         0x0072A1A1,
                                         0x00CADCDC,
                                         0x007EDDFF,
                                         0x0001B8FA,
                                         0x001491D3,
                                         0x00CADCDC,
                                         0x001C2A2A,
                                         0x00CADCDC,
                                         0x00A2BABA,
                                         0x00A2BABA,
                                         0x00CADCDC,
                                         0x00FFFFFF,
                                         0,
                                         0x00426262};
constexpr std::array<quint32, 16> Silvermine{0x00EEE6E6,
                                             0,
                                             0x00C4ABAC,
                                             0x00FFFFFF,
                                             0x006FC0FF,
                                             0x00947979,
                                             0x00A08888,
                                             0x00FDFCFB,
                                             0x0043393A,
                                             0x0099797A,
                                             0x00E1D9D9,
                                             0x00C4ABAC,
                                             0x00D9C9CA,
                                             0x00FFFFFF,
                                             0,
                                             0x00756565};

// Fills the shared Scheme for styles 3 to 5 and leaves it alone for other numbers, so a style such
// as 9 is painted with the scheme of the last style that wrote one.
void writeScheme(int style)
{
    // A copy instead of an assignment, because this array is one entry shorter than Scheme. After
    // Safari, for instance, S16 still holds 0x00426262; after ResetState it holds 0.
    if (style == 3)
        std::copy(OceanFresh.begin(), OceanFresh.end(), Scheme.begin());
    else if (style == 4)
        Scheme = Safari;
    else if (style == 5)
        Scheme = Silvermine;
}

// Scheme field n, counted from 1 as S1 to S16.
quint32 S(int n)
{
    // S(1) reads index 0 and S(16) index 15. The index is not checked, so n must stay within 1 to
    // 16.
    return Scheme[size_t(n - 1)];
}

// Styles 0 to 2: the bar host's own look with a few colours.
void applyOwnLook(BarAppearance &look, int style)
{
    // FrameColor must already belong to the style, which is why colourBar sets it before it calls
    // here.
    look.FrameColor = FrameColor;
    if (style == 2) {
        // SystemThemeNumber may be unset; the theme then counts as 0 and the look number below
        // becomes 0.
        const int theme = SystemThemeNumber ? SystemThemeNumber() : 0;
        look.LookNumber = theme != 0 ? 1 : 0;
        // These three entries are greys for style 2. StyleMemoWindow writes the same three on its
        // dock for the blue themes, so there the later of the two calls decides the colours.
        look.DocumentA(1) = 0x00C4C4C4;
        look.DocumentA(6) = 0x00E4E4E4;
        look.DocumentA(2) = 0x00494A49;
        // Style 2 ends here, so it does not get the bar colour in BarF[2](2) that styles 0 and 1
        // share.
        return;
    }
    look.LookNumber = 0;
    if (style == 1) {
        look.LookOperations.append({3, 0, 0, 0});
        look.BarC(4) = 0;
        look.BarB(4) = 0;
        look.BarB(6) = 0;
        look.BarA(1) = 0x00EEEEEE;
    }
    look.BarF[2](2) = 0x00EEEEEE;
}

// Step 5 of the styling: the colours of the style. Returns false for the styles whose look
// routine has switched the redraw on itself.
bool colourBar(CommandBars &dock, int style)
{
    // A number outside 0 to 7 keeps the FrameColor of the styling before it, or 0 after
    // ResetState. The value is shared: the pane managers and the memo window's navigation tabs
    // read it later.
    if (style >= 0 && style < int(FrameColors.size()))
        FrameColor = FrameColors[size_t(style)];
    switch (style) {
    case 0:
    case 1:
    case 2:
        applyOwnLook(dock.appearance(), style);
        break;
    // Styles 6 and 7 are complete when their routine returns, including the change notice and the
    // redraw. The false result tells StyleDockBar not to repeat them, and WindowE0(1) stays
    // unwritten for both.
    case 6:
        ApplyDarkBlueLook(dock);
        return false;
    case 7:
        ApplyScenicLook(dock);
        return false;
    default:
        // 3 to 5, and any number above 7 with the scheme as it stands.
        writeScheme(style);
        // ApplySchemeLook does not write the frame colour, so it is set here beside it.
        dock.appearance().FrameColor = FrameColor;
        ApplySchemeLook(dock);
        break;
    }
    dock.appearance().WindowE0(1) = FrameColor;
    return true;
}

// Finds the nearest ancestor widget whose object name starts with frm, sid or pop. Returns null
// when the parent chain holds none.
QWidget *formOf(const CommandBars &dock)
{
    // The walk starts at the parent, so the bar's own name is not tested here.
    for (QObject *o = dock.parent(); o; o = o->parent()) {
        auto *widget = qobject_cast<QWidget *>(o);
        // A parent that is no widget is passed over; the search goes on above it.
        if (!widget)
            continue;
        const QString name = widget->objectName();
        if (name.startsWith(u"frm") || name.startsWith(u"sid") || name.startsWith(u"pop"))
            return widget;
    }
    return nullptr;
}

// The memo-links panel takes a text when the bar has no tool of its key.
void setWindowText(QWidget &window, const QString &letter, const QString &text)
{
    // A window takes only C, D and T. An entry with another letter changes nothing, yet
    // ApplyTextTable counts it as applied and reports no error.
    if (letter == u"C")
        window.setWindowTitle(text);
    else if (letter == u"D")
        window.setStatusTip(text);
    else if (letter == u"T")
        window.setToolTip(text);
}

// Captions are matched by entry key, so the order of the pairs does not matter. A missing popup or
// entry is skipped without a report, unlike a missing tool in ApplyTextTable.
void setItemCaptions(CommandBars &dock,
                     const QString &popupKey,
                     const QList<std::pair<QString, QString>> &captions)
{
    CommandTool *popup = dock.tool(popupKey);
    if (!popup)
        return;
    for (const auto &[key, caption] : captions) {
        if (platform::CommandEntry *entry = popup->item(key))
            entry->setCaption(caption);
    }
}

// List entries counted from 1; entries the list does not have are left out.
void setListEntries(CommandBars &dock, const QString &comboKey, int first, const QStringList &texts)
{
    // A bar without this combo is left as it is, with no report.
    CommandTool *combo = dock.tool(comboKey);
    if (!combo)
        return;
    // The texts are changed in a local list, which reaches the combo only through setComboItems
    // below.
    QStringList items = combo->ComboItems();
    for (int i = 0; i < texts.size(); ++i) {
        // With first = 7, the first text goes to index 6 and the second to index 7. Only the upper
        // bound is tested, so first must be at least 1.
        const int index = first - 1 + i;
        // The list never grows: with 7 items and first = 7, only the first text is written.
        if (index < items.size())
            items[index] = texts.at(i);
    }
    combo->setComboItems(items);
}

} // namespace

// Sets the style number, the frame colour and the scheme back to zero. The memo window's colours,
// such as MemoTabColor and TextColor1, are not touched here.
void ResetState()
{
    DesignStyle = 0;
    FrameColor = 0;
    Scheme = {};
}

// Joins the form's object name and the bar's own: a form "frmMDI" with a bar "Dock" gives
// "frmMDIDock". Without a form the key is the bar's name alone. The result selects the bar's texts
// and decides whether it is coloured, so renaming either object changes both.
QString BarKey(const CommandBars &dock)
{
    const QWidget *form = formOf(dock);
    return (form ? form->objectName() : QString()) + dock.objectName();
}

// The key comes from the parent chain and the object names, so the bar must have its parent and
// its name before this call.
void StyleDockBar(CommandBars &dock, int style)
{
    StyleDockBar(dock, style, BarKey(dock));
}

// Runs in a fixed frame: redraw off, texts, colours, change notice, redraw on. Each path out
// switches the redraw on again, either at the end of this function or inside the look routine of
// style 6 or 7. A new early return has to keep that pairing.
void StyleDockBar(CommandBars &dock, int style, const QString &key)
{
    dock.setRedraw(false);
    // A failure in the text table is reported there and does not stop the styling; popup texts and
    // colours still follow.
    ApplyBarTexts(dock, key);
    // The keys are compared whole and with case, and they must match the branches of
    // SetBarPopupTexts, which does nothing for a key it does not know.
    static const QStringList PopupTextsThenColours{u"frmMDIDock"_s,
                                                   u"frmMemoDockFormat"_s,
                                                   u"frmPrintPrevDock"_s,
                                                   u"frmPrintPrevSprDock"_s};
    static const QStringList PopupTextsOnly{u"sidFavDock"_s, u"sidSchDock"_s, u"sidVorDock"_s};
    bool colour = true;
    if (PopupTextsThenColours.contains(key)) {
        SetBarPopupTexts(dock, key);
    } else if (PopupTextsOnly.contains(key)) {
        // These bars keep the colours of their design.
        SetBarPopupTexts(dock, key);
        // Skipping colourBar also means that FrameColor and Scheme are not updated by this bar,
        // whatever style was passed.
        colour = false;
    } else if (key == u"sidTagDock") {
        // This bar has neither popup texts nor style colours; only its text table is applied.
        colour = false;
    }
    // With colour false, colourBar is not called at all and the code goes on to the notice below.
    // When it returns false, the notice and the redraw have already been done.
    if (colour && !colourBar(dock, style))
        return;
    // The notice comes before the redraw is switched on, so the bar is told of the new values
    // first.
    dock.appearanceChanged();
    dock.setRedraw(true);
}

// Spreads the scheme fields S1 to S15 over the bar's colour entries; S16 is not read. It neither
// notifies the bar nor touches the redraw or the frame colour, so a caller has to do that, as
// colourBar and StyleDockBar do. Entries not named here keep what an earlier look wrote.
void ApplySchemeLook(CommandBars &dock)
{
    BarAppearance &a = dock.appearance();
    a.LookNumber = 0;
    // S(2) is 0 in all three schemes, while S(6) differs: 0x0001B8FA in Ocean Fresh and Safari,
    // 0x00947979 in Silvermine.
    a.ToolC(1) = S(2);
    a.ToolC(2) = S(6);
    a.ToolB(1) = S(6);
    a.ToolA(1) = S(2);
    a.ToolA(2) = S(6);
    a.ToolA(3) = S(2);
    // keep-in-sync: bar-set-f-order (F0, F2, F4, F1, F3)
    a.BarF[0](1) = 0;
    a.BarF[0](2) = S(1);
    // Set 2 differs from its neighbours: it gets 3 in entry 1 and two colours, S(4) and S(3). Sets
    // 0, 1, 3 and 4 get 0 there and the single colour S(1), which for Safari is 0x00B5CECE.
    a.BarF[2](1) = 3;
    a.BarF[2](2) = S(4);
    a.BarF[2](3) = S(3);
    for (int f : {4, 1, 3}) {
        a.BarF[size_t(f)](1) = 0;
        a.BarF[size_t(f)](2) = S(1);
    }
    a.BarB(1) = S(3);
    a.BarB(2) = S(4);
    a.BarB(3) = S(5);
    a.BarA(1) = S(3);
    a.BarA(2) = S(4);
    a.BarA(3) = S(2);
    a.BarA(4) = S(5);
    a.BarA(5) = S(2);
    a.BarC(1) = S(1);
    a.BarC(5) = 0;
    a.BarC(6) = 0;
    // Only entry 1, 3 and 4 are cleared; entry 2 between them takes a scheme colour.
    for (int n : {1, 3, 4})
        a.WindowC(n) = 0;
    a.WindowC(2) = S(14);
    a.WindowC(5) = 4;
    a.WindowC(6) = 4;
    a.WindowC(7) = S(3);
    a.WindowD[0](1) = 0;
    a.WindowD[0](2) = S(1);
    a.WindowD[0](4) = 4;
    a.WindowD[0](5) = S(10);
    a.WindowD[0](6) = S(11);
    a.WindowD[0](7) = S(9);
    // Sets 1 to 4 get only their first entry. The scheme colours went to set 0 above, and the
    // other entries of these four sets stay as they were.
    for (int d : {2, 4, 1, 3})
        a.WindowD[size_t(d)](1) = 0;
    // Entries 1 and 2 of WindowA are not written here, though the looks of styles 6 and 7 write
    // them. On a bar that had one of those looks they keep its values.
    a.WindowA(3) = S(12);
    a.WindowA(4) = 4;
    a.WindowA(5) = S(13);
    a.WindowB(2) = S(3);
    a.WindowB(3) = S(9);
    a.WindowB(4) = S(8);
    a.WindowB(5) = S(9);
    a.WindowB(7) = 3;
    a.WindowB(8) = S(4);
    // Fixed white in each scheme, like DocumentA(7) below.
    a.WindowB(9) = 0x00FFFFFF;
    a.DocumentA(1) = S(3);
    a.DocumentA(2) = S(9);
    a.DocumentA(3) = S(7);
    // S(15) is 0 in all three schemes.
    a.DocumentA(4) = S(15);
    a.DocumentA(5) = 4;
    a.DocumentA(6) = S(4);
    a.DocumentA(7) = 0x00FFFFFF;
}

// Writes a complete look from fixed colours, with no use of Scheme. Only the frame colour comes
// from outside, so FrameColor must be set first; through colourBar it is 0x00644532. The look
// number is left as it was. Unlike ApplySchemeLook, it notifies the bar and switches the redraw on
// itself.
void ApplyDarkBlueLook(CommandBars &dock)
{
    BarAppearance &a = dock.appearance();
    a.FrameColor = FrameColor;
    a.ToolA(2) = 0x002CD3F8;
    a.ToolC(2) = 0x0065C3E5;
    // Entries of one value take it from the first one.
    a.ToolD(2) = a.ToolC(2);
    a.BarA(1) = 0x00EEECE9;
    a.BarA(2) = 0x00EEECE9;
    a.BarA(3) = 0;
    a.BarB(1) = 0x00D8C7BC;
    a.BarB(2) = a.BarB(1);
    a.BarB(3) = 0x002CD3F8;
    a.BarB(5) = 3;
    a.BarC(1) = 0x00E2D3CA;
    a.BarC(2) = 0x00CDB9AE;
    a.BarC(3) = 0x0079F0FF;
    a.BarC(5) = 3;
    a.BarD(1) = 0x00EBE7E3;
    a.BarD(2) = 0;
    a.BarE(1) = 0x007E5B47;
    a.BarE(2) = 0x00553929;
    a.BarE(3) = 0x00FFFFFF;
    a.BarF[0](2) = 0x00C1AA9C;
    a.BarF[0](3) = 0x00C1AA9C;
    a.BarF[2](1) = 3;
    a.BarF[2](2) = 0x00D8C7BC;
    // Both colours of this set are the same, 0x00D8C7BC, so the second follows a change of the
    // first.
    a.BarF[2](3) = a.BarF[2](2);
    a.WindowA(1) = 0x00D8C7BC;
    a.WindowA(2) = 0;
    a.WindowA(3) = 0x00F2FCFF;
    a.WindowA(4) = 3;
    a.WindowA(5) = 0x00A6E8FF;
    a.WindowB(1) = 1;
    a.WindowB(2) = 0x00553929;
    a.WindowB(4) = 0x00FFFFFF;
    a.WindowB(5) = 0;
    a.WindowB(6) = 0;
    a.WindowB(7) = 0;
    a.WindowD[0](2) = 0x00553929;
    a.WindowD[0](3) = 0x00553929;
    a.WindowD[0](5) = 0x00805D4A;
    a.WindowD[0](7) = 0x00FFFFFF;
    a.DocumentA(1) = 0x007E5B47;
    a.DocumentA(3) = 0x00FFFFFF;
    a.DocumentA(5) = 3;
    // Read back from entry 1, so it becomes 0x007E5B47; entry 1 has to be written before it.
    a.DocumentA(6) = a.DocumentA(1);
    a.DocumentA(7) = 0x00A6E8FF;
    // StyleDockBar returns without these two steps for this style. Without them here, the redraw
    // it switched off would stay off.
    dock.appearanceChanged();
    dock.setRedraw(true);
}

// Writes the same entries as the dark blue look, plus WindowB(3) and DocumentA(2), which that look
// leaves alone. It too relies on FrameColor being set, 0x00B3A2A2 not being its value but
// 0x00E4D5CB, and it finishes with its own notice and redraw.
void ApplyScenicLook(CommandBars &dock)
{
    BarAppearance &a = dock.appearance();
    a.FrameColor = FrameColor;
    a.ToolA(2) = 0x000098FF;
    a.ToolC(2) = 0x000AA7FF;
    // Entries of one value take it from the first one.
    a.ToolD(2) = a.ToolC(2);
    a.BarA(1) = 0x00F6EBE3;
    a.BarA(2) = a.BarA(1);
    a.BarA(3) = 0x005B391E;
    a.BarB(1) = 0x00FCF8F6;
    a.BarB(2) = 0x00F6ECE2;
    // Takes 0x000098FF from ToolA(2), so that entry must be written earlier, as it is above.
    a.BarB(3) = a.ToolA(2);
    a.BarB(5) = 3;
    a.BarC(1) = 0x00F5E9DF;
    a.BarC(2) = a.BarC(1);
    a.BarC(3) = 0x0000B7FF;
    a.BarC(5) = 3;
    a.BarD(1) = 0x00FCFCFC;
    a.BarD(2) = 0x005B391E;
    a.BarE(1) = 0x00FDF7F2;
    a.BarE(2) = 0x00EFE2D9;
    a.BarE(3) = 0x005B391E;
    a.BarF[0](2) = 0x00F0E3DA;
    a.BarF[0](3) = 0x00F0E3DA;
    a.BarF[2](1) = 3;
    a.BarF[2](2) = 0x00FCF8F6;
    // Here the two colours of set 2 differ, where the dark blue look gives both the same value.
    a.BarF[2](3) = 0x00F6ECE2;
    a.WindowA(1) = 0x00FAF5EF;
    a.WindowA(2) = 0;
    a.WindowA(3) = 0x00FBFDFF;
    a.WindowA(4) = 3;
    a.WindowA(5) = 0x00B4E0FF;
    a.WindowB(1) = 1;
    a.WindowB(2) = 0x00DFCFC5;
    a.WindowB(3) = 0x005B391E;
    a.WindowB(4) = 0x00FFFFFF;
    a.WindowB(5) = 0x005B391E;
    a.WindowB(6) = 0;
    a.WindowB(7) = 0;
    a.WindowD[0](2) = 0x00DFCFC5;
    a.WindowD[0](3) = 0x00EFE2D9;
    a.WindowD[0](5) = 0x00C2AE9F;
    a.WindowD[0](7) = 0x00FFFFFF;
    a.DocumentA(1) = 0x00DFCFC5;
    a.DocumentA(2) = 0x005B391E;
    a.DocumentA(3) = 0x00FFFFFF;
    a.DocumentA(5) = 3;
    a.DocumentA(6) = a.DocumentA(1);
    a.DocumentA(7) = 0x00B4E0FF;
    // As in the dark blue look, the bar's notice and redraw end here because StyleDockBar leaves
    // them to this routine.
    dock.appearanceChanged();
    dock.setRedraw(true);
}

// Gives a pane manager its options and the current frame colour. The style is not passed in: the
// colour is the one the last colouring of a bar left in FrameColor.
void StyleDockingPanes(platform::PaneHost &panes, int optionValue)
{
    platform::PaneAppearance &a = panes.appearance();
    // The cast keeps the bits, so a negative option such as -1 arrives as 0xFFFFFFFF.
    a.Options(4) = quint32(optionValue);
    a.Options(6) = 1;
    a.Options(5) = 1;
    a.Options(2) = 1;
    a.Options(3) = 1;
    a.Options(1) = 0;
    a.Options(6) = 0;
    a.Paint(2) = 0;
    a.Paint(1) = 1;
    a.Paint(4) = 0;
    // This is 0 when no bar has been coloured since ResetState, so the bars have to be styled
    // first.
    a.Paint(5) = FrameColor;
    a.Paint(3) = 6;
    a.TabLayout(1) = 9;
    panes.appearanceChanged();
}

// The key serves twice: it selects the table, and it names the bar in the error report.
void ApplyBarTexts(CommandBars &dock, const QString &barKey)
{
    ApplyTextTable(dock, EnglishOnly::GetBarTexts(barKey), barKey);
}

// Applies the entries in order and stops at the first one that finds no target. Entries before
// that one stay applied.
void ApplyTextTable(CommandBars &dock, const QString &table, const QString &barKey)
{
    // For a table with one entry, the split gives two pieces, the entry and an empty rest, and the
    // loop below runs once. An empty table gives one piece, so nothing is applied or reported.
    const QStringList pieces = table.split(EntryEnd);
    // The last piece is the empty rest after the final end mark.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QStringList fields = pieces.at(i).split(FieldEnd);
        // value(1) gives an empty key for an entry with fewer than two fields, where at(1) would
        // be out of range. The report below can then still be built.
        const QString key = fields.value(1);
        // A fifth field or more is ignored; an entry with fewer than four goes straight to the
        // report.
        if (fields.size() >= 4) {
            if (CommandTool *tool = dock.tool(key)) {
                SetToolText(*tool, fields.at(2), fields.at(3));
                continue;
            }
            // Only this key may name a docked window instead of a tool. It is tried after the tool
            // lookup, so a tool of that key wins.
            if (key == u"sidMMLinks") {
                if (QWidget *window = dock.dockedWindow(key)) {
                    setWindowText(*window, fields.at(2), fields.at(3));
                    continue;
                }
            }
        }
        // The rest of the table is not applied: one report for the bar.
        platform::Err().Clear();
        // The error object is filled before ErrorReport is called, as the report text itself
        // carries neither the bar nor the key.
        platform::Err().Number = 5;
        platform::Err().Description = u"The bar \"%1\" has no tool \"%2\"."_s.arg(barKey, key);
        Global::ErrorReport(u"Error on LSet"_s);
        return;
    }
}

// Chooses one property by a capital letter. Another letter changes nothing and is not reported.
void SetToolText(CommandTool &tool, const QString &letter, const QString &text)
{
    if (letter == u"C")
        tool.setCaption(text);
    else if (letter == u"D")
        tool.setDescription(text);
    else if (letter == u"T")
        tool.setToolTip(text);
    else if (letter == u"L")
        tool.setLabel(text);
    else if (letter == u"S")
        tool.setText(text);
}

// Sets texts inside popups and lists, which the text table does not reach as it addresses whole
// tools. Popup entries are found by key, list entries by position, so a list text must stand at
// the place of the entry it replaces. A key without a branch does nothing.
void SetBarPopupTexts(CommandBars &dock, const QString &barKey)
{
    // Both texts are used in two popups, so one variable keeps them alike.
    const QString insertRow = u"Insert Row"_s;
    const QString insertColumn = u"Insert Column"_s;
    if (barKey == u"frmMDIDock") {
        setItemCaptions(dock, u"ktxFeldPopup"_s, {{u"InsertText"_s, u"Paste"_s}});
        setItemCaptions(dock, u"ktxCodePopup"_s, {{u"InsertText"_s, u"Paste"_s}});
        setItemCaptions(dock,
                        u"ktxGridPopup"_s,
                        {{u"RowsInsOben"_s, insertRow},
                         {u"ColsInsLinks"_s, insertColumn},
                         {u"CellTipAdd"_s, u"Insert Comment"_s}});
        setItemCaptions(dock,
                        u"mnuInsert"_s,
                        {{u"RowsInsOben"_s, insertRow}, {u"ColsInsLinks"_s, insertColumn}});
        setItemCaptions(dock,
                        u"SubNodeSort"_s,
                        {{u"SortUp"_s, u"Ascending by Title"_s},
                         {u"SortUpCreatDat"_s, u"Ascending by Date Created"_s},
                         {u"SortUpChngDat"_s, u"Ascending by Date Modified"_s},
                         {u"SortDown"_s, u"Descending by Title"_s},
                         {u"SortDownCreatDat"_s, u"Descending by Date Created"_s},
                         {u"SortDownChngDat"_s, u"Descending by Date Modified"_s}});
    } else if (barKey == u"frmMemoDockFormat") {
        // Replaces entries 1 to 6, so the six texts must keep the order of the list.
        setListEntries(dock,
                       u"cboGrpTyp"_s,
                       1,
                       {u"None"_s,
                        u"by Type"_s,
                        u"by Date Created"_s,
                        u"by Date Modified"_s,
                        u"by Creator"_s,
                        u"by Editor"_s});
        // Starts at entry 7: the texts go to entries 7 and 8, and the six before them stay.
        setListEntries(dock, u"cboPDFzoom"_s, 7, {u"Page Width"_s, u"Page Height"_s});
    } else if (barKey == u"frmPrintPrevDock" || barKey == u"frmPrintPrevSprDock") {
        // Both preview bars share this branch; the three texts go to entries 7 to 9 of the list.
        setListEntries(dock, u"Zoom"_s, 7, {u"Page Width"_s, u"Page Height"_s, u"Original Size"_s});
    } else if (barKey == u"sidFavDock") {
        // Same combo key as on the memo format bar, but only the first two entries are replaced.
        setListEntries(dock, u"cboGrpTyp"_s, 1, {u"None"_s, u"by Type"_s});
    } else if (barKey == u"sidVorDock") {
        setListEntries(dock, u"cboGrpTyp"_s, 1, {u"None"_s, u"by Type"_s, u"by Group"_s});
    } else if (barKey == u"sidSchDock") {
        setListEntries(dock,
                       u"cboSuchIn"_s,
                       1,
                       {u"Full Tree"_s,
                        u"Current Element"_s,
                        u"Element Title"_s,
                        u"Memo Content"_s,
                        u"Code Memos"_s,
                        u"Calculation Memos"_s,
                        u"Text Memos"_s,
                        u"Entry Forms"_s});
    }
}

int BoolToCheck(bool flag)
{
    return flag ? 1 : 0;
}

} // namespace qx::GlobalStyling
