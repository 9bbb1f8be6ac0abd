/*
 * Builds the main window's bars, menus and context menus, and the quick search bar, from text
 * tables. BuildDock first collects the pop-up keys, since a tool's kind is settled when its key is
 * first mentioned. It then fills bars and pop-ups, makes the tools that neither lists, and lays
 * categories, start states, captions, pictures and shortcuts over them. Tools are shared by key,
 * so a state set once counts wherever that key is placed. BuildQuickSearch does the same on a
 * small scale for the host it is given. Keys tie the tables together and must be spelled alike in
 * all of them.
 */
#include "MainWindowLayout.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>

#include <QSet>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx::MainWindowLayout {

using platform::BarKind;
using platform::CommandBars;
using platform::CommandTool;
using platform::ToolKind;

namespace {

// Entries are written as one text: keys separated by blanks, "|" in front of a key that
// begins a group, and "key=Caption" for an item caption of that entry alone.
struct Layout
{
    // Key of the bar, or of the tool whose drop-down the entries fill.
    const char16_t *key;
    // Entries in display order. An empty text is valid: the key still counts as a pop-up, which
    // then starts without items.
    const char16_t *entries;
};

// The keys "MenuBar" and "StatusBar" choose the kind of their bar in BuildDock, and any other key
// makes a tool bar. "tbStandard" and "tbTree" are looked up again by name for their titles, so a
// renamed key has to change there too. Neighbouring literals join into one text, so a literal that
// is continued must end in a blank: without it "Copy " and "Insert" would become the single key
// "CopyInsert".
const Layout Bars[] = {
        {u"MenuBar",
         u"mnuDatei mnuBearbeiten mnuInsert mnuAnsicht mnuFormat mnuExtras mnuTabelle mnuFenster "
         u"mnuHilfe"},
        {u"tbStandard",
         u"NewDB OpenPinMenu OpenSQLDB |Printing PrintPreview WordDirekt PDFDirekt ExcelDirekt "
         u"|DeleteSplit |Cut Copy "
         u"Insert FormatUE |Rueckg Wdhlng |SubArchiv |SubAttach SubLink TimeStamp InsertDate "
         u"InsertTime ScrCapt "
         u"|TSortUp TSortDown |TableInsert TabsSetting Ruler |HeadFootSwitch HeadFootProp "
         u"|FieldDel |FieldInsertShort "
         u"FieldInsertLong FieldInsertMemo DokLock |ClipboardWatch GoTray Help"},
        {u"tbTree",
         u"hisBack hisForw |Expand Collapse |PosTop PosUp PosDown PosBottom |NeuOrdner "
         u"NeuMemoSplit Rename Delete "
         u"|NodeMove NodeCopy |NodeTag NodeColor |Refresh"},
        {u"StatusBar",
         u"StatMsg |StatZe |StatSp |StatMemo |rRead rEdit rDel rExp rChg |StatCaps |StatIns "
         u"|StatNum |StatDate"},
};

// keep-in-sync: main-window-popups (the kinds below name these keys)
const Layout Popups[] = {
        {u"mnuDatei",
         u"NewDB OpenPinMenu OpenSQLDB |CloseOne CloseAll |SubImport SubExport |PrintSetting "
         u"PrintPreview Printing |ExitApp"},
        {u"SubImport", u"ImportDoc |ImportAssist"},
        {u"SubExport",
         u"WordDirekt ExcelDirekt |ExportWord |ExportExcel ExportRTF ExportPDF ExportXML ExportWeb "
         u"ExportTxt ExportImg "
         u"ExportMemo DevExport |ExportAssist"},
        {u"mnuBearbeiten",
         u"Undo Redo |Cut Copy Insert SubRowOrColDel |SelectAll |SelectNone |NodeCopy NodeMove "
         u"|TextReplace Rename Delete |Expire"},
        {u"Insert", u"InsertText"},
        {u"SubRowOrColDel", u"RowsDel ColsDel |CellContentDel CellFormatDel CellFullDel"},
        {u"DeleteSplit", u"RowsDel ColsDel CellContentDel CellFormatDel CellFullDel"},
        {u"mnuInsert",
         u"NeuOrdner NeuMemoSplit |RowsInsOben ColsInsLinks RowOrColInsert TimeStamp |InsertDate "
         u"InsertTime ScrCapt "
         u"InsertLine PageBreak CellTipAdd CellTipEdit InsertImage InsertTextframe ImportMNU "
         u"|SubLink SubAttach SubArchiv"},
        {u"NeuMemoSplit", u"NeuMemo NeuMemoCode NeuMemoGrid NeuMemoAusDok SubVLNeuMemo"},
        {u"SubVLNeuMemo", u""},
        {u"SubLink",
         u"LinkURL LinkEMail LinkFile LinkFolder |SetBookmarkKtx SetBookmarkAsFileKtx |LinkDelete"},
        {u"SubAttach", u"AttachOpen AttachOpenLocation |Attach AttachDel |AttachComment"},
        {u"SubArchiv",
         u"archAdd archOpen archSave archSendMail |archCheckIn |archCheckOut archDel "
         u"archCheckCancel |archInfo"},
        {u"mnuAnsicht",
         u"PageLayout GridHeadH GridHeadV |GridH GridV TextWrap Ruler CtrlChars HeadFoot "
         u"|AnhangSplitter |Expand "
         u"Collapse SubNodeSort |Refresh"},
        {u"SubNodeSort",
         u"SortUp SortUpCreatDat SortUpChngDat |SortDown SortDownCreatDat SortDownChngDat"},
        {u"mnuFormat", u"RowFormat ColFormat |Chars Paragraph ListFormat TabsSetting PageColor"},
        {u"RowFormat", u"RowHeight RowHeightIdeal RowHide RowShow RowFix |RowMax"},
        {u"ColFormat", u"ColWidth ColWidthIdeal ColHide ColShow ColFix |ColMax"},
        {u"mnuExtras",
         u"PasswortSet PasswortDel QXPass Rights Reorg |Calc MwStCalc CharMap WordCount "
         u"ClipboardWatch MerkeLastMemo "
         u"|SendMemoAsMailMSG OutlookElement |SuchAssist Research Synonyms SpellCheck |Options"},
        {u"SendMemoAsMailMSG",
         u"SendMemoAsMailTXT |SendMemoAsMailXLS |SendMemoAsMailDOC SendMemoAsMailRTF "
         u"SendMemoAsMailPDF "
         u"SendMemoAsMailQXO SendMemoAsMailQXL"},
        {u"OutlookElement", u"OLTerm OLAufg"},
        {u"Research", u"GoogleSuche WikiSuche WoertbSuche"},
        {u"Synonyms", u"KeinVorschlag |Thesaurus"},
        {u"mnuTabelle",
         u"TableIns TableDel TableSel TableAutoSize TableSplit ConvertText2Table TableGridShow "
         u"|TableAttrDialog"},
        {u"Table",
         u"TableIns TableDel TableSel TableAutoSize TableSplit ConvertText2Table TableGridShow "
         u"|TableAttrDialog"},
        {u"TableIns", u"MakeTable |TableColLinks TableColRechts |TableRowOben TableRowUnten"},
        {u"TableDel", u"TableDelete TableColDel TableRowDel"},
        {u"TableSel", u"TableSelAll TableSelRow TableSelCell"},
        {u"TableAutoSize",
         u"AutoSizeContent AutoSizeColumns AutoSizePaperWidth AutoSizeColPaperWidth"},
        {u"mnuFenster", u"TabHorGroup TabVerGroup |WindowList"},
        {u"mnuHilfe", u"Help TarnwellOnline Feedback AutoUpdate |About"},
        {u"SubFields", u"FieldInsertShort FieldInsertLong FieldInsertMemo"},
        {u"Links", u"LinkURL LinkEMail LinkFile LinkFolder LinkQXkit LinkCopy Preview LinkDelete"},
        {u"Rueckg", u"RueckgAlle"},
        {u"Wdhlng", u"WdhlngAlle"},
        {u"TSorts", u"TSortUp TSortDown"},
        {u"NeuMemoWas", u"NeuOrdner NeuMemo NeuMemoCode NeuMemoGrid NeuMemoAusDok SubVLNeuMemo"},
        {u"SubAnsicht",
         u"ExpandKtx CollapseKtx SortUp SortUpCreatDat SortUpChngDat SortDown SortDownCreatDat "
         u"SortDownChngDat Refresh"},
        {u"NodeTag", u""},
        {u"NodeColor", u""},
        {u"hisBack", u""},
        {u"hisForw", u""},
        {u"OLD_Bookmarks", u""},
        {u"ktxTreePopup",
         u"NeuMemoWas SubAnsicht RenameKtx DeleteKtx Expire SetBookmark SetBookmarkAsFile "
         u"SubImport SubExport NodeCopy "
         u"NodeMove SendMemoAsMailMSG OutlookElement MerkeLastMemo Add2Favoriten NodeTag NodeColor "
         u"QXPass Rights"},
        {u"ktxNurRechte", u"Rights"},
        {u"ktxTrash", u"TrashCLR"},
        {u"ktxRTFPopup",
         u"Cut Copy Insert Table TableZeileDel TableSpalteDel SubLink Chars MwStCalc CRMPhone "
         u"GoogleSuche WikiSuche "
         u"WoertbSuche Synonyms SpellCheck SelectAll SelectNone"},
        {u"ktxFeldPopup", u"Cut Copy InsertText=Paste GoogleSuche WikiSuche WoertbSuche CRMPhone"},
        {u"ktxCodePopup",
         u"Cut Copy InsertText=Paste GoogleSuche WikiSuche WoertbSuche Synonyms SelectAll "
         u"SelectNone"},
        {u"ktxGridPopup",
         u"Cut Copy Insert RowsInsOben=Insert\u00A0Row ColsInsLinks=Insert\u00A0Column TSorts "
         u"SubRowOrColDel "
         u"CellTipAdd=Insert\u00A0Comment CellTipEdit CellTipDel SubLink Chars MwStCalc CRMPhone "
         u"GoogleSuche WikiSuche "
         u"WoertbSuche Synonyms"},
        {u"ktxPDFPopup", u"Copy MwStCalc GoogleSuche WikiSuche WoertbSuche SelectAll SelectNone"},
        {u"ktxAnhangPopup", u"AttachOpen AttachOpenLocation Attach AttachDel AttachComment"},
        {u"ktxArchivPopup",
         u"archAdd archOpen archSave archSendMail archCheckIn archCheckOut archDel archCheckCancel "
         u"AttachComment archInfo"},
        {u"ktxBildattrib", u"Cut Copy HotKeyEinfügen PicOpen PicSave PicAttrib"},
        {u"ktxAutostartDB", u"AutostartUp AutostartDwn"},
};

// Kept apart from Bars because BuildQuickSearch puts it into the host passed to it, not into the
// dock of BuildDock. The key is "MenBar", not "MenuBar"; the bar's kind is given explicitly there
// and does not depend on the key.
const Layout QuickSearchBar = {u"MenBar", u"cboSuche TextSucheNext TextSuchePrev |Hitlist"};

// Splits a table text at plain blanks and drops empty parts, so doubled blanks do no harm. The
// marks "|" and "=" stay in the words; callers whose texts use them must take them off.
QStringList words(const char16_t *text)
{
    return QString::fromUtf16(text).split(u' ', Qt::SkipEmptyParts);
}

// Tools with an action of their own beside a drop-down. All but VorlageInsertSplit are keys of
// Popups as well, which is where their drop-down items are listed. The set is built once, on the
// first call.
const QSet<QString> &splitButtons()
{
    static const QSet<QString> keys{u"Insert"_s,
                                    u"SubAttach"_s,
                                    u"SubArchiv"_s,
                                    u"DeleteSplit"_s,
                                    u"NeuMemoSplit"_s,
                                    u"Rueckg"_s,
                                    u"Wdhlng"_s,
                                    u"SendMemoAsMailMSG"_s,
                                    u"hisBack"_s,
                                    u"hisForw"_s,
                                    u"VorlageInsertSplit"_s};
    return keys;
}

// Derives a tool's kind from its key alone; isPopup says whether the key heads an entry of Popups.
// The first match wins: "Insert" is in both sets and becomes a split button, "SubLink" is only in
// Popups and becomes a pop-up, "Cut" matches nothing and ends as a button.
ToolKind kindOf(const QString &key, bool isPopup)
{
    // Has to come before the pop-up test, or split buttons such as "SubAttach" would turn into
    // plain pop-ups, since they are keys of Popups too.
    if (splitButtons().contains(key))
        return ToolKind::SplitButton;
    // Also true for keys with an empty entry text, such as "NodeTag" or "SubVLNeuMemo".
    if (isPopup)
        return ToolKind::Popup;
    // These two open a window of their own in place of an item list, so they must not be given an
    // entry in Popups: the test above would then take them first.
    if (key == u"OpenPinMenu" || key == u"PageColor")
        return ToolKind::DropDownWindow;
    if (key == u"KeinVorschlag")
        return ToolKind::Label;
    if (key == u"WindowList")
        return ToolKind::WindowList;
    if (key == u"cboSuche")
        return ToolKind::Combo;
    // Status bar panes would end up here as well, which is why BuildDock makes them without asking
    // this function.
    return ToolKind::Button;
}

// The tools whose commands go to the tree command handler. Tag and colour tools made at
// run time get the category from the code that makes them.
const QStringList TreeCategory = words(u"NeuOrdner NeuOrdnerKtx NeuMemoSplit NeuMemoKtx NeuMemo "
                                       u"NeuMemoGrid NeuMemoCode Rename RenameKtx Delete "
                                       u"DeleteKtx PosTop PosUp PosDown PosBottom SortUp "
                                       u"SortUpCreatDat SortUpChngDat SortDown SortDownCreatDat "
                                       u"SortDownChngDat MerkeLastMemo ktxTreePopup NodeMove "
                                       u"NodeCopy NodeColor NodeTag Rights QXPass Refresh Expand "
                                       u"ExpandKtx Collapse CollapseKtx TreC1 TreCMore");

// Tools of the host that no bar and no pop-up of the design lists.
const QStringList ToolsOutsideBars = words(
        u"NeuOrdnerKtx NeuMemoKtx TreC1 TreCMore VorlageInsertSplit HotKeyInsertKey HotKeyStrgTab "
        u"HotKeyAltGrTab OpenDBFromDragDrop NeuAusDragDrop NeuMemoPDF");

// The stored shortcut bindings; a command may carry several. Ctrl+A is moved between
// "SelectAll" and "SelectNone" by the Edit menu while the program runs.
const struct
{
    // Must equal the tool's key exactly. It is UTF-16 because "HotKeyEinfügen" is not ASCII, while
    // the sequences are plain Latin-1 text.
    const char16_t *key;
    const char *sequences; // ", "-separated portable key sequences
} ShortcutBindings[] = {
        {u"HotKeyInsertKey", "Ins"},
        {u"HotKeyStrgTab", "Ctrl+Tab"},
        {u"HotKeyAltGrTab", "Ctrl+Alt+Tab"},
        {u"HotKeyEinfügen", "Ctrl+V, Shift+Ins, Ctrl+Shift+V"},
        {u"SelectNone", "Ctrl+A"},
        {u"Cut", "Ctrl+X"},
        {u"Copy", "Ctrl+C"},
        {u"InsertText", "Ctrl+Alt+V"},
        {u"LinkURL", "Ctrl+K"},
        {u"Undo", "Ctrl+Z, Alt+Backspace"},
        {u"Redo", "Ctrl+Y, Alt+Shift+Backspace"},
        {u"Printing", "Ctrl+P"},
        {u"Help", "F1"},
        {u"TextReplace", "Ctrl+H"},
        {u"InsertTime", "Alt+Shift+T"},
        {u"InsertDate", "Alt+Shift+D"},
        {u"NeuOrdner", "Ctrl+N"},
        {u"NeuMemo", "Ctrl+M"},
};

// Gives the host's tools their shortcuts and must run after all tools are made, as it looks them
// up and makes none itself.
void bindShortcuts(CommandBars &host)
{
    for (const auto &binding : ShortcutBindings) {
        // A binding whose tool the host does not have is passed over, so a misspelled key shows up
        // only as a shortcut that does nothing.
        CommandTool *tool = host.tool(QString::fromUtf16(binding.key));
        if (!tool)
            continue;
        QList<QKeySequence> sequences;
        // The split is needed because QKeySequence reads a comma itself as "then press": the whole
        // text "Ctrl+Z, Alt+Backspace" would be one sequence of two strokes instead of two
        // alternatives. Portable text keeps the key names independent of the user's language.
        for (const QString &text : QString::fromLatin1(binding.sequences).split(u", "_s))
            sequences.append(QKeySequence(text, QKeySequence::PortableText));
        // Hands over all alternatives in one call, for "HotKeyEinfügen" three of them.
        tool->setShortcuts(sequences);
    }
}

// Buttons that keep a check state (1 on, 0 off).
const QStringList CheckButtons = words(
        u"PageLayout TextWrap TableGridShow DokLock CtrlChars Ruler FormatUE");

// Tools that start hidden. BuildDock uses the looked-up tool without a null test, so each key here
// must also stand in Bars, Popups or ToolsOutsideBars. A key placed twice, like "WordDirekt" in
// the standard bar and in "SubExport", is one tool and is hidden in both places.
const QStringList HiddenInDesign = words(
        u"WordDirekt PDFDirekt ExcelDirekt DevExport HeadFootSwitch HeadFootProp PasswortDel "
        u"mnuFenster OpenSQLDB "
        u"archOpen archSave archDel archCheckIn archCheckOut archSendMail archCheckCancel "
        u"archInfo");

// Tools that start greyed out until other code enables them. The same rule holds as for the hidden
// ones: a key that no table turns into a tool would make BuildDock dereference a null pointer.
const QStringList DisabledInDesign = words(u"Cut Copy Insert FormatUE Rueckg Wdhlng SubRowOrColDel "
                                           u"DeleteSplit ConvertText2Table ScrCapt TimeStamp "
                                           u"TableAutoSize hisBack hisForw KeinVorschlag");

// A pair of texts used by two tables: Captions maps a tool's key to its caption, Pictures maps a
// picture's key to an icon name.
struct Text
{
    // In Pictures this need not be a tool: "Pin1" or "SNxt" are names under which code asks for a
    // picture.
    const char16_t *key;
    // In Captions the shown text, where "&" marks the access key, as in "&?". In Pictures the icon
    // name in the theme.
    const char16_t *caption;
};

// The captions of the tools that the bar's text table leaves out.
const Text Captions[] = {
        {u"mnuHilfe", u"&?"},
        {u"RowFix", u"Freeze Rows"},
        {u"ColFix", u"Freeze Columns"},
        {u"KeinVorschlag", u"(No Suggestions)"},
        {u"VorlageInsertSplit", u"Insert Template"},
        // status bar: panes show their caption until the program writes a text into them
        {u"StatZe", u"Ln"},
        {u"StatSp", u"Col"},
        {u"rRead", u"R"},
        {u"rEdit", u"E"},
        {u"rDel", u"D"},
        {u"rExp", u"X"},
        {u"rChg", u"P"},
        {u"StatCaps", u"CAPS"},
        {u"StatIns", u"INS"},
        {u"StatNum", u"NUM"},
};

// Pictures of the design, as freedesktop icon names; our own files in res/icons win.
const Text Pictures[] = {
        {u"NewDB", u"document-new"},
        {u"OpenPinMenu", u"document-open"},
        {u"OpenSQLDB", u"network-server"},
        {u"Printing", u"document-print"},
        {u"PrintPreview", u"document-print-preview"},
        {u"PrintSetting", u"document-page-setup"},
        {u"WordDirekt", u"x-office-document"},
        {u"PDFDirekt", u"x-office-presentation"},
        {u"ExcelDirekt", u"x-office-spreadsheet"},
        {u"DeleteSplit", u"edit-delete"},
        {u"Cut", u"edit-cut"},
        {u"Copy", u"edit-copy"},
        {u"Insert", u"edit-paste"},
        {u"FormatUE", u"format-text-bold"},
        {u"Rueckg", u"edit-undo"},
        {u"Wdhlng", u"edit-redo"},
        {u"Undo", u"edit-undo"},
        {u"Redo", u"edit-redo"},
        {u"SubArchiv", u"package-x-generic"},
        {u"SubAttach", u"mail-attachment"},
        {u"SubLink", u"insert-link"},
        {u"TimeStamp", u"appointment-new"},
        {u"InsertDate", u"x-office-calendar"},
        {u"InsertTime", u"appointment-soon"},
        {u"ScrCapt", u"applets-screenshooter"},
        {u"TSortUp", u"view-sort-ascending"},
        {u"TSortDown", u"view-sort-descending"},
        {u"TableInsert", u"x-office-spreadsheet-template"},
        {u"TabsSetting", u"format-indent-more"},
        {u"Ruler", u"format-justify-fill"},
        {u"HeadFootSwitch", u"go-top"},
        {u"HeadFootProp", u"document-properties"},
        {u"FieldDel", u"list-remove"},
        {u"FieldInsertShort", u"list-add"},
        {u"FieldInsertLong", u"insert-text"},
        {u"FieldInsertMemo", u"text-x-generic"},
        {u"DokLock", u"changes-prevent"},
        {u"ClipboardWatch", u"emblem-documents"},
        {u"GoTray", u"go-bottom"},
        {u"Help", u"help-browser"},
        {u"hisBack", u"go-previous"},
        {u"hisForw", u"go-next"},
        {u"Expand", u"list-add"},
        {u"Collapse", u"list-remove"},
        {u"PosTop", u"go-top"},
        {u"PosUp", u"go-up"},
        {u"PosDown", u"go-down"},
        {u"PosBottom", u"go-bottom"},
        {u"NeuOrdner", u"folder-new"},
        {u"NeuMemoSplit", u"accessories-text-editor"},
        {u"NeuMemo", u"accessories-text-editor"},
        {u"NeuMemoGrid", u"x-office-spreadsheet"},
        {u"NeuMemoCode", u"text-x-script"},
        {u"NeuMemoAusDok", u"document-open"},
        // The template entries of the new-memo menus: text templates, and all others.
        {u"Memo", u"accessories-text-editor"},
        {u"MemoGrid", u"x-office-spreadsheet"},
        {u"Rename", u"insert-text"},
        {u"Delete", u"edit-delete"},
        {u"NodeMove", u"go-jump"},
        {u"NodeCopy", u"edit-copy"},
        {u"NodeTag", u"bookmark-new"},
        {u"NodeColor", u"preferences-desktop-theme"},
        {u"Refresh", u"view-refresh"},
        {u"ExitApp", u"application-exit"},
        {u"About", u"help-about"},
        {u"Options", u"preferences-system"},
        {u"SpellCheck", u"tools-check-spelling"},
        {u"Calc", u"accessories-calculator"},
        {u"CharMap", u"accessories-character-map"},
        {u"QXPass", u"dialog-password"},
        {u"Rights", u"system-users"},
        {u"SelectAll", u"edit-select-all"},
        {u"InsertImage", u"insert-image"},
        {u"Chars", u"preferences-desktop-font"},
        {u"Feedback", u"mail-message-new"},
        {u"AutoUpdate", u"system-software-update"},
        {u"SendMemoAsMailMSG", u"mail-send"},
        {u"TextReplace", u"edit-find-replace"},
        {u"SuchAssist", u"system-search"},
        {u"Thesaurus", u"accessories-dictionary"},
        {u"ThesCom", u"accessories-dictionary"},
        {u"GoogleSuche", u"web-browser"},
        {u"SNxt", u"go-down"},
        {u"SPrv", u"go-up"},
        {u"SNo", u"process-stop"},
        {u"Hitlist", u"edit-find"},
        {u"ImportDoc", u"document-open"},
        {u"Expire", u"task-due"},
        // pictures of the main window's picture list
        {u"Pin1", u"non-starred"},
        {u"Pin2", u"starred"},
        {u"SQL", u"network-server"},
        {u"Info", u"dialog-information"},
        {u"MsgError", u"dialog-error"},
        {u"MsgSave", u"document-save"},
        {u"TSearch", u"edit-find"},
        {u"TableGrid", u"x-office-spreadsheet-template"},
        {u"Quillbox", u"accessories-text-editor"},
        {u"DelP", u"user-trash"},
        {u"PDFSec", u"security-high"},
        {u"DelF", u"edit-delete"},
        {u"BinCLR", u"user-trash-full"},
};

// Tells the icon lookup which theme icon stands for each picture key. It touches no host, so both
// build functions call it for themselves and neither relies on the other having run.
void registerPictures()
{
    for (const Text &p : Pictures)
        platform::Icons::mapToTheme(QString::fromUtf16(p.key), QString::fromUtf16(p.caption));
}

// The host's tool for key, made with the kind of its design on first mention.
CommandTool *toolFor(CommandBars &host, const QString &key, const QSet<QString> &popups)
{
    // The kind is worked out on each call but counts only when the tool is made. The set of
    // pop-ups must therefore be complete before the first call, or a menu first met as an entry
    // would stay a button.
    return host.addTool(key, kindOf(key, popups.contains(key)));
}

// Reads one entry text from left to right and passes each tool to add, together with its group
// mark. The callback decides where the entry goes, so bars and pop-ups share this parser; it must
// return the new entry, which is needed for captions.
void addEntries(CommandBars &host,
                const QSet<QString> &popups,
                const QString &text,
                const std::function<platform::CommandEntry *(CommandTool *, bool)> &add)
{
    // The word is a copy because the group mark and the caption are cut off it until only the key
    // is left.
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The mark comes off before the caption is looked for, so "|key=Caption" works as well and
        // the bar never becomes part of the key.
        const bool group = word.startsWith(u'|');
        if (group)
            word.remove(0, 1);
        QString caption;
        // With "InsertText=Paste" the sign is at index 10: the caption is what follows from index
        // 11, "Paste", and the word is cut to its first 10 characters, "InsertText". The caption
        // has to be read before the cut. A word that begins with "=" is not split.
        if (const qsizetype eq = word.indexOf(u'='); eq > 0) {
            caption = word.mid(eq + 1).replace(u'\u00A0', u' ');
            word.truncate(eq);
        }
        platform::CommandEntry *entry = add(toolFor(host, word, popups), group);
        // Set on the entry, not on the tool, so "InsertText" reads "Paste" in this menu alone and
        // keeps its own caption in the others.
        if (!caption.isEmpty())
            entry->setCaption(caption);
    }
}

// Lays captions and pictures over the tools the host has at this moment. Tools added later get
// neither from here, so it is called after the tables have been worked through.
void applyDesign(CommandBars &host)
{
    for (const Text &t : Captions) {
        // The test is needed because both hosts go through the same table, and the quick search
        // host has none of these tools.
        if (CommandTool *tool = host.tool(QString::fromUtf16(t.key)))
            tool->setCaption(QString::fromUtf16(t.caption));
    }
    // Each tool's key doubles as the name of its picture. A tool without one keeps what it has, so
    // a null icon never replaces a picture.
    for (CommandTool *tool : host.tools()) {
        const QIcon icon = platform::Icons::picture(tool->key());
        if (!icon.isNull())
            tool->setPicture(tool->key(), icon);
    }
}

} // namespace

// Fills the main window's dock. The order of the steps matters: pop-up keys, bars, pop-up
// contents, remaining tools, and only then the settings that look tools up by key.
void BuildDock(CommandBars &Dock)
{
    // Comes first because applyDesign asks for the pictures by these keys.
    registerPictures();
    // Collected before any tool is made: the menu bar mentions "mnuDatei" long before its pop-up
    // is filled, and the tool must be a pop-up from the start.
    QSet<QString> popups;
    for (const Layout &p : Popups)
        popups.insert(QString::fromUtf16(p.key));
    popups.insert(u"mnuFenster"_s);

    for (const Layout &b : Bars) {
        const QString key = QString::fromUtf16(b.key);
        // The menu bar and the status bar are told by their keys; a new entry in Bars becomes a
        // tool bar without a change here.
        const BarKind kind = key == u"MenuBar"     ? BarKind::MenuBar
                             : key == u"StatusBar" ? BarKind::StatusBar
                                                   : BarKind::ToolBar;
        platform::CommandBar *bar = Dock.addBar(key, kind);
        // Panes are made directly with their own kind, since kindOf would make them buttons. This
        // branch knows the group mark but no "key=Caption", so pane captions belong in Captions.
        if (kind == BarKind::StatusBar) {
            for (QString word : words(b.entries)) {
                // "|StatZe" starts a group and names the tool "StatZe"; "rEdit" is used as it
                // stands.
                const bool group = word.startsWith(u'|');
                bar->addEntry(Dock.addTool(group ? word.mid(1) : word, ToolKind::StatusPane), group);
            }
            continue;
        }
        addEntries(Dock,
                   popups,
                   QString::fromUtf16(b.entries),
                   [bar](CommandTool *tool, bool group) { return bar->addEntry(tool, group); });
    }
    // Both bars must exist by now, as the lookups are used without a null test.
    Dock.bar(u"tbStandard"_s)->setTitle(u"Standard"_s);
    Dock.bar(u"tbTree"_s)->setTitle(u"Tree"_s);

    // Fills the drop-downs. A pop-up already placed on a bar or in a menu is found again by its
    // key, while one like "ktxRTFPopup" that nothing lists is made here. The entries may name
    // pop-ups that come later in the table, because their kind is already known.
    for (const Layout &p : Popups) {
        CommandTool *popup = toolFor(Dock, QString::fromUtf16(p.key), popups);
        addEntries(Dock,
                   popups,
                   QString::fromUtf16(p.entries),
                   [popup](CommandTool *tool, bool group) { return popup->addItem(tool, group); });
    }
    // Must come before applyDesign and bindShortcuts: "HotKeyStrgTab" is on no bar, and without
    // this step its shortcut would be skipped without notice.
    for (const QString &key : ToolsOutsideBars)
        toolFor(Dock, key, popups);

    // Goes through toolFor, not a plain lookup, so a key that only this list names would get a
    // tool instead of a null pointer.
    for (const QString &key : TreeCategory)
        toolFor(Dock, key, popups)->setCategory(u"Tree"_s);
    // This and the next two loops only look up, so they have to follow the steps that make the
    // tools.
    for (const QString &key : CheckButtons)
        Dock.tool(key)->setCheckable(true);
    for (const QString &key : HiddenInDesign)
        Dock.tool(key)->setVisible(false);
    for (const QString &key : DisabledInDesign)
        Dock.tool(key)->setEnabled(false);
    // Runs once all tools exist, including those outside the bars, such as "VorlageInsertSplit"
    // with its caption.
    applyDesign(Dock);
    bindShortcuts(Dock);
}

// Fills the host of the quick search with its single bar. The steps after applyDesign set what the
// tables do not hold: the box's caption, the start state of "Hitlist" and the pictures of the two
// find buttons.
void BuildQuickSearch(CommandBars &DockSuch)
{
    registerPictures();
    platform::CommandBar *bar = DockSuch.addBar(QString::fromUtf16(QuickSearchBar.key),
                                                BarKind::ToolBar);
    bar->setTitle(u"Quick Search"_s);
    // The set of pop-ups is empty because this bar has none: kindOf makes "cboSuche" the combo box
    // and the other three buttons.
    addEntries(DockSuch,
               {},
               QString::fromUtf16(QuickSearchBar.entries),
               [bar](CommandTool *tool, bool group) { return bar->addEntry(tool, group); });
    // Must come before the two find buttons get their pictures, which are filed under "SNxt" and
    // "SPrv" and not under the tools' own keys; run afterwards, it could replace them with a
    // picture found under the tool's key.
    applyDesign(DockSuch);
    // The box's caption gives it the access key Alt+§.
    DockSuch.tool(u"cboSuche"_s)->setCaption(u"&\u00A7"_s);
    // Nothing to hand over until the box holds a text.
    DockSuch.tool(u"Hitlist"_s)->setEnabled(false);
    // keep-in-sync: quick-search-pictures (the finds set them after every run)
    for (const auto &[key, picture] : {std::pair{u"TextSucheNext"_s, u"SNxt"_s},
                                       std::pair{u"TextSuchePrev"_s, u"SPrv"_s}})
        DockSuch.tool(key)->setPicture(picture, platform::Icons::picture(picture));
}

} // namespace qx::MainWindowLayout
