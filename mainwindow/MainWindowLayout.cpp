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
    const char16_t *key;
    const char16_t *entries;
};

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

const Layout QuickSearchBar = {u"MenBar", u"cboSuche TextSucheNext TextSuchePrev |Hitlist"};

QStringList words(const char16_t *text)
{
    return QString::fromUtf16(text).split(u' ', Qt::SkipEmptyParts);
}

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

ToolKind kindOf(const QString &key, bool isPopup)
{
    if (splitButtons().contains(key))
        return ToolKind::SplitButton;
    if (isPopup)
        return ToolKind::Popup;
    if (key == u"OpenPinMenu" || key == u"PageColor")
        return ToolKind::DropDownWindow;
    if (key == u"KeinVorschlag")
        return ToolKind::Label;
    if (key == u"WindowList")
        return ToolKind::WindowList;
    if (key == u"cboSuche")
        return ToolKind::Combo;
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
        u"HotKeyAltGrTab OpenDBFromDragDrop");

// The stored shortcut bindings; a command may carry several. Ctrl+A is moved between
// "SelectAll" and "SelectNone" by the Edit menu while the program runs.
const struct
{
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

void bindShortcuts(CommandBars &host)
{
    for (const auto &binding : ShortcutBindings) {
        CommandTool *tool = host.tool(QString::fromUtf16(binding.key));
        if (!tool)
            continue;
        QList<QKeySequence> sequences;
        for (const QString &text : QString::fromLatin1(binding.sequences).split(u", "_s))
            sequences.append(QKeySequence(text, QKeySequence::PortableText));
        tool->setShortcuts(sequences);
    }
}

// Buttons that keep a check state (1 on, 0 off).
const QStringList CheckButtons = words(
        u"PageLayout TextWrap TableGridShow DokLock CtrlChars Ruler FormatUE");

const QStringList HiddenInDesign = words(
        u"WordDirekt PDFDirekt ExcelDirekt DevExport HeadFootSwitch HeadFootProp PasswortDel "
        u"mnuFenster OpenSQLDB "
        u"archOpen archSave archDel archCheckIn archCheckOut archSendMail archCheckCancel "
        u"archInfo");

const QStringList DisabledInDesign = words(u"Cut Copy Insert FormatUE Rueckg Wdhlng SubRowOrColDel "
                                           u"DeleteSplit ConvertText2Table ScrCapt TimeStamp "
                                           u"TableAutoSize hisBack hisForw KeinVorschlag");

struct Text
{
    const char16_t *key;
    const char16_t *caption;
};

// The English captions the user sees until the bar styling replaces them.
const Text Captions[] = {
        // menu bar
        {u"mnuDatei", u"&File"},
        {u"mnuBearbeiten", u"&Edit"},
        {u"mnuInsert", u"&Insert"},
        {u"mnuAnsicht", u"&View"},
        {u"mnuFormat", u"F&ormat"},
        {u"mnuExtras", u"&Tools"},
        {u"mnuTabelle", u"Tab&le"},
        {u"mnuFenster", u"&Window"},
        {u"mnuHilfe", u"&?"},
        // file
        {u"NewDB", u"&New Memo Database..."},
        {u"OpenPinMenu", u"&Open Memo Database..."},
        {u"OpenSQLDB", u"S&QL Database..."},
        {u"CloseOne", u"Close Memo Database"},
        {u"CloseAll", u"Close All Memo Databases"},
        {u"SubImport", u"I&mport"},
        {u"SubExport", u"E&xport"},
        {u"PrintSetting", u"Page Set&up"},
        {u"PrintPreview", u"Print Pre&view"},
        {u"Printing", u"&Print"},
        {u"ExitApp", u"E&xit"},
        {u"ImportDoc", u"Import Single File"},
        {u"ImportAssist", u"Import Wizard"},
        {u"WordDirekt", u"Direct Transfer to MS-Word"},
        {u"ExcelDirekt", u"Direct Transfer to MS-Excel"},
        {u"PDFDirekt", u"Direct Transfer to PDF"},
        {u"ExportWord", u"Save as Word Document"},
        {u"ExportExcel", u"Save as Excel Workbook"},
        {u"ExportRTF", u"Save as Rich Text Document"},
        {u"ExportPDF", u"Save as PDF Document"},
        {u"ExportXML", u"Save as XML File"},
        {u"ExportWeb", u"Save as Web Page"},
        {u"ExportTxt", u"Save as Text File"},
        {u"ExportImg", u"Save as Picture File"},
        {u"ExportMemo", u"Save as Memo File"},
        {u"DevExport", u"txDev-Export"},
        {u"ExportAssist", u"Export Wizard"},
        // edit
        {u"Undo", u"&Undo"},
        {u"Redo", u"Red&o"},
        {u"Cut", u"Cut"},
        {u"Copy", u"Copy"},
        {u"Insert", u"Paste"},
        {u"InsertText", u"Insert Text Only"},
        {u"SubRowOrColDel", u"&Delete"},
        {u"DeleteSplit", u"&Delete"},
        {u"SelectAll", u"Select All"},
        {u"SelectNone", u"Select None"},
        {u"NodeCopy", u"Copy to Folder..."},
        {u"NodeMove", u"Move to Folder..."},
        {u"TextReplace", u"Replace..."},
        {u"Rename", u"&Rename"},
        {u"Delete", u"Delete"},
        {u"Expire", u"Expiration Date of Memo"},
        {u"RowsDel", u"&Rows"},
        {u"ColsDel", u"&Columns"},
        {u"CellContentDel", u"&Contents Only"},
        {u"CellFormatDel", u"&Formats Only"},
        {u"CellFullDel", u"&All Contents and Formats"},
        {u"Rueckg", u"Undo"},
        {u"RueckgAlle", u"Undo: All"},
        {u"Wdhlng", u"Redo"},
        {u"WdhlngAlle", u"Redo: All"},
        {u"FormatUE", u"Format Painter"},
        // insert
        {u"NeuOrdner", u"&New Folder"},
        {u"NeuMemoSplit", u"New &Memo"},
        {u"RowsInsOben", u"Insert Row"},
        {u"ColsInsLinks", u"Insert Column"},
        {u"RowOrColInsert", u"Insert Ro&ws or Columns..."},
        {u"TimeStamp", u"Timestamp"},
        {u"InsertDate", u"&Date"},
        {u"InsertTime", u"&Time"},
        {u"ScrCapt", u"Sc&reen Clipping..."},
        {u"InsertLine", u"Horizontal Line"},
        {u"PageBreak", u"Page &Break"},
        {u"CellTipAdd", u"Co&mment"},
        {u"CellTipEdit", u"&Edit Comment"},
        {u"CellTipDel", u"Delete Comment"},
        {u"InsertImage", u"&Picture"},
        {u"InsertTextframe", u"Te&xt Box"},
        {u"ImportMNU", u"Fi&le..."},
        {u"SubLink", u"Hyperl&ink..."},
        {u"SubAttach", u"&Attachment..."},
        {u"SubArchiv", u"&Archiving..."},
        {u"NeuMemo", u"New Text Memo"},
        {u"NeuMemoCode", u"New Code Memo"},
        {u"NeuMemoGrid", u"New Calculation Memo"},
        {u"NeuMemoAusDok", u"New Memo from File"},
        {u"SubVLNeuMemo", u"New Memo from Template"},
        {u"NeuMemoWas", u"New Memo Item"},
        {u"NeuOrdnerKtx", u"&New Folder"},
        {u"NeuMemoKtx", u"New &Memo"},
        {u"LinkURL", u"Web Address..."},
        {u"LinkEMail", u"E-mail Address..."},
        {u"LinkFile", u"File..."},
        {u"LinkFolder", u"Folder..."},
        {u"SetBookmarkKtx", u"Memo Link"},
        {u"SetBookmarkAsFileKtx", u"Memo Link as File"},
        {u"LinkDelete", u"Remove Hyperlink"},
        {u"LinkQXkit", u"Memo Link..."},
        {u"LinkCopy", u"Copy Link"},
        {u"Preview", u"Preview"},
        {u"Links", u"Linking"},
        {u"SubFields", u"Form Field"},
        {u"AttachOpen", u"Open"},
        {u"AttachOpenLocation", u"Open Containing Folder"},
        {u"Attach", u"Attach File..."},
        {u"AttachDel", u"Remove Attachment"},
        {u"AttachComment", u"Comment..."},
        {u"archAdd", u"Add to Archive..."},
        {u"archOpen", u"Open"},
        {u"archSave", u"Save As..."},
        {u"archSendMail", u"Send by E-mail"},
        {u"archCheckIn", u"Check In"},
        {u"archCheckOut", u"Check Out"},
        {u"archDel", u"Delete"},
        {u"archCheckCancel", u"Cancel Check-Out"},
        {u"archInfo", u"Properties..."},
        // view
        {u"PageLayout", u"Page Layout"},
        {u"GridHeadH", u"Horizontal Header"},
        {u"GridHeadV", u"Vertical Header"},
        {u"GridH", u"Horizontal Grid Lines"},
        {u"GridV", u"Vertical Grid Lines"},
        {u"TextWrap", u"Text Wrap"},
        {u"Ruler", u"Ruler"},
        {u"CtrlChars", u"&Show All"},
        {u"HeadFoot", u"Headers and Footers"},
        {u"AnhangSplitter", u"Show/Hide Attachment"},
        {u"Expand", u"Expand Tree Elements"},
        {u"Collapse", u"Collapse Tree Elements"},
        {u"SubNodeSort", u"Sort Tree Elements..."},
        {u"Refresh", u"Refresh Data"},
        {u"SortUp", u"Ascending by Title"},
        {u"SortUpCreatDat", u"Ascending by Date Created"},
        {u"SortUpChngDat", u"Ascending by Date Modified"},
        {u"SortDown", u"Descending by Title"},
        {u"SortDownCreatDat", u"Descending by Date Created"},
        {u"SortDownChngDat", u"Descending by Date Modified"},
        {u"SubAnsicht", u"&View"},
        {u"ExpandKtx", u"Expand Tree Elements"},
        {u"CollapseKtx", u"Collapse Tree Elements"},
        // format
        {u"RowFormat", u"&Row"},
        {u"ColFormat", u"&Column"},
        {u"Chars", u"&Font..."},
        {u"Paragraph", u"&Paragraph..."},
        {u"ListFormat", u"Bullets and &Numbering..."},
        {u"TabsSetting", u"Tabs"},
        {u"PageColor", u"Page Color"},
        {u"RowHeight", u"H&eight..."},
        {u"RowHeightIdeal", u"&AutoFit"},
        {u"RowHide", u"&Hide"},
        {u"RowShow", u"&Unhide"},
        {u"RowFix", u"Freeze Rows"},
        {u"RowMax", u"Ma&x. Number of Rows"},
        {u"ColWidth", u"&Width..."},
        {u"ColWidthIdeal", u"&AutoFit"},
        {u"ColHide", u"&Hide"},
        {u"ColShow", u"&Unhide"},
        {u"ColFix", u"Freeze Columns"},
        {u"ColMax", u"Ma&x. Number of Columns"},
        // tools
        {u"PasswortSet", u"&Set Database Password"},
        {u"PasswortDel", u"&Delete Database Password..."},
        {u"QXPass", u"Memo Password Protection"},
        {u"Rights", u"User and Group Permissions"},
        {u"Reorg", u"Compact && Repair..."},
        {u"Calc", u"&Calculator"},
        {u"MwStCalc", u"Ta&x Calculator"},
        {u"CharMap", u"C&haracter Map"},
        {u"WordCount", u"&Word Count..."},
        {u"ClipboardWatch", u"Clipboard Mo&nitor"},
        {u"MerkeLastMemo", u"Open During Next Work Session"},
        {u"SendMemoAsMailMSG", u"Send as E-&mail"},
        {u"OutlookElement", u"Create Microsoft Out&look Item"},
        {u"SuchAssist", u"Search Wizard"},
        {u"Research", u"Research"},
        {u"Synonyms", u"S&ynonyms"},
        {u"SpellCheck", u"MS-Word Spellcheck..."},
        {u"Options", u"&Options..."},
        {u"SendMemoAsMailTXT", u"Send as Message"},
        {u"SendMemoAsMailXLS", u"Send as Excel Attachment"},
        {u"SendMemoAsMailDOC", u"Send as Word Attachment"},
        {u"SendMemoAsMailRTF", u"Send as Rich Text Attachment"},
        {u"SendMemoAsMailPDF", u"Send as PDF Attachment"},
        {u"SendMemoAsMailQXO", u"Send as Memo Attachment"},
        {u"SendMemoAsMailQXL", u"Send as Memo-Shortcut"},
        {u"OLTerm", u"Create Memo &Appointment"},
        {u"OLAufg", u"Create Memo &Task"},
        {u"GoogleSuche", u"Web Search"},
        {u"WikiSuche", u"Encyclopedia Search"},
        {u"WoertbSuche", u"Online Dictionary"},
        {u"KeinVorschlag", u"(No Suggestions)"},
        {u"Thesaurus", u"&Thesaurus..."},
        // table
        {u"mnuTabelle", u"Tab&le"},
        {u"Table", u"&Table"},
        {u"TableIns", u"&Insert"},
        {u"TableDel", u"&Delete"},
        {u"TableSel", u"&Select"},
        {u"TableAutoSize", u"AutoFit"},
        {u"TableSplit", u"Spl&it Table"},
        {u"ConvertText2Table", u"Convert Text to Table"},
        {u"TableGridShow", u"Show &Grids"},
        {u"TableAttrDialog", u"Table Properties..."},
        {u"MakeTable", u"&Table (AutoFormat)..."},
        {u"TableColLinks", u"Column to &Left"},
        {u"TableColRechts", u"Column to &Right"},
        {u"TableRowOben", u"Row &Above"},
        {u"TableRowUnten", u"Row &Below"},
        {u"TableDelete", u"&Table"},
        {u"TableColDel", u"&Columns"},
        {u"TableRowDel", u"&Rows"},
        {u"TableSelAll", u"&Table"},
        {u"TableSelRow", u"&Row"},
        {u"TableSelCell", u"C&ell"},
        {u"AutoSizeContent", u"AutoFit Columns to Contents"},
        {u"AutoSizeColumns", u"Distribute Columns Evenly"},
        {u"AutoSizePaperWidth", u"AutoFit Columns to Paper Width"},
        {u"AutoSizeColPaperWidth", u"Distribute Columns Evenly to Paper Width"},
        {u"TableInsert", u"Insert Table"},
        {u"TableZeileDel", u"Delete Row"},
        {u"TableSpalteDel", u"Delete Column..."},
        // window and help
        {u"TabHorGroup", u"New Horizontal Group"},
        {u"TabVerGroup", u"New Vertical Group"},
        {u"WindowList", u"(List of Current Windows)"},
        {u"Help", u"Show Help"},
        {u"TarnwellOnline", u"Tarnwell on the Web"},
        {u"Feedback", u"E-mail Support..."},
        {u"AutoUpdate", u"Check for Online Updates"},
        {u"About", u"About Quillbox..."},
        // standard toolbar only
        {u"TSortUp", u"Sort Ascending"},
        {u"TSortDown", u"Sort Descending"},
        {u"TSorts", u"Sorting"},
        {u"HeadFootSwitch", u"Switch Between Header and Footer"},
        {u"HeadFootProp", u"Header and Footer Properties"},
        {u"FieldDel", u"Delete Form Field"},
        {u"FieldInsertShort", u"Insert Short Text Field"},
        {u"FieldInsertLong", u"Insert Long Text Field"},
        {u"FieldInsertMemo", u"Insert Memo Field"},
        {u"DokLock", u"Field Lock"},
        {u"GoTray", u"Minimize to Notification Area"},
        {u"VorlageInsertSplit", u"Insert Template"},
        // tree toolbar and tree pop-ups
        {u"hisBack", u"Back"},
        {u"hisForw", u"Forward"},
        {u"PosTop", u"Move to Top"},
        {u"PosUp", u"Move Up"},
        {u"PosDown", u"Move Down"},
        {u"PosBottom", u"Move to Bottom"},
        {u"NodeTag", u"Tag"},
        {u"NodeColor", u"Background Color"},
        {u"OLD_Bookmarks", u"Reserved Memo Links..."},
        {u"RenameKtx", u"&Rename"},
        {u"DeleteKtx", u"Delete"},
        {u"SetBookmark", u"Memo Link"},
        {u"SetBookmarkAsFile", u"Memo Link as File"},
        {u"Add2Favoriten", u"Add to Favorites"},
        {u"TrashCLR", u"Empty Recycle Bin"},
        {u"TreC1", u"No Color"},
        {u"TreCMore", u"More Colors..."},
        // context menus of editors and lists
        {u"CRMPhone", u"Dial Number"},
        {u"HotKeyEinfügen", u"Paste"},
        {u"PicOpen", u"Open in &Viewer..."},
        {u"PicSave", u"Save &As..."},
        {u"PicAttrib", u"Size and &Properties..."},
        {u"AutostartUp", u"Move Up"},
        {u"AutostartDwn", u"Move Down"},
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

const Text ToolTips[] = {
        {u"rRead", u"Permission: Read"},
        {u"rEdit", u"Permission: Edit"},
        {u"rDel", u"Permission: Delete"},
        // The design writes "&&" for a literal ampersand; tooltips show text as it is.
        {u"rExp", u"Permission: Drag & Drop/Export/Print"},
        {u"rChg", u"Custom Permissions"},
        {u"cboSuche", u"Find Text in Memo (Ctrl+T)"},
        {u"TextSucheNext", u"Find Next"},
        {u"TextSuchePrev", u"Find Previous"},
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
        {u"TSearch", u"edit-find"},
        {u"TableGrid", u"x-office-spreadsheet-template"},
        {u"Quillbox", u"accessories-text-editor"},
        {u"DelP", u"user-trash"},
        {u"PDFSec", u"security-high"},
        {u"DelF", u"edit-delete"},
        {u"BinCLR", u"user-trash-full"},
};

void registerPictures()
{
    for (const Text &p : Pictures)
        platform::Icons::mapToTheme(QString::fromUtf16(p.key), QString::fromUtf16(p.caption));
}

// The host's tool for key, made with the kind of its design on first mention.
CommandTool *toolFor(CommandBars &host, const QString &key, const QSet<QString> &popups)
{
    return host.addTool(key, kindOf(key, popups.contains(key)));
}

void addEntries(CommandBars &host,
                const QSet<QString> &popups,
                const QString &text,
                const std::function<platform::CommandEntry *(CommandTool *, bool)> &add)
{
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        const bool group = word.startsWith(u'|');
        if (group)
            word.remove(0, 1);
        QString caption;
        if (const qsizetype eq = word.indexOf(u'='); eq > 0) {
            caption = word.mid(eq + 1).replace(u'\u00A0', u' ');
            word.truncate(eq);
        }
        platform::CommandEntry *entry = add(toolFor(host, word, popups), group);
        if (!caption.isEmpty())
            entry->setCaption(caption);
    }
}

void applyDesign(CommandBars &host)
{
    for (const Text &t : Captions) {
        if (CommandTool *tool = host.tool(QString::fromUtf16(t.key)))
            tool->setCaption(QString::fromUtf16(t.caption));
    }
    for (const Text &t : ToolTips) {
        if (CommandTool *tool = host.tool(QString::fromUtf16(t.key)))
            tool->setToolTip(QString::fromUtf16(t.caption));
    }
    for (CommandTool *tool : host.tools()) {
        const QIcon icon = platform::Icons::picture(tool->key());
        if (!icon.isNull())
            tool->setPicture(tool->key(), icon);
    }
}

} // namespace

void BuildDock(CommandBars &Dock)
{
    registerPictures();
    QSet<QString> popups;
    for (const Layout &p : Popups)
        popups.insert(QString::fromUtf16(p.key));
    popups.insert(u"mnuFenster"_s);

    for (const Layout &b : Bars) {
        const QString key = QString::fromUtf16(b.key);
        const BarKind kind = key == u"MenuBar"     ? BarKind::MenuBar
                             : key == u"StatusBar" ? BarKind::StatusBar
                                                   : BarKind::ToolBar;
        platform::CommandBar *bar = Dock.addBar(key, kind);
        if (kind == BarKind::StatusBar) {
            for (QString word : words(b.entries)) {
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
    Dock.bar(u"tbStandard"_s)->setTitle(u"Standard"_s);
    Dock.bar(u"tbTree"_s)->setTitle(u"Tree"_s);

    for (const Layout &p : Popups) {
        CommandTool *popup = toolFor(Dock, QString::fromUtf16(p.key), popups);
        addEntries(Dock,
                   popups,
                   QString::fromUtf16(p.entries),
                   [popup](CommandTool *tool, bool group) { return popup->addItem(tool, group); });
    }
    for (const QString &key : ToolsOutsideBars)
        toolFor(Dock, key, popups);

    for (const QString &key : TreeCategory)
        toolFor(Dock, key, popups)->setCategory(u"Tree"_s);
    for (const QString &key : CheckButtons)
        Dock.tool(key)->setCheckable(true);
    for (const QString &key : HiddenInDesign)
        Dock.tool(key)->setVisible(false);
    for (const QString &key : DisabledInDesign)
        Dock.tool(key)->setEnabled(false);
    applyDesign(Dock);
    bindShortcuts(Dock);
}

void BuildQuickSearch(CommandBars &DockSuch)
{
    registerPictures();
    platform::CommandBar *bar = DockSuch.addBar(QString::fromUtf16(QuickSearchBar.key),
                                                BarKind::ToolBar);
    bar->setTitle(u"Quick Search"_s);
    addEntries(DockSuch,
               {},
               QString::fromUtf16(QuickSearchBar.entries),
               [bar](CommandTool *tool, bool group) { return bar->addEntry(tool, group); });
    applyDesign(DockSuch);
    // The box's caption gives it the access key Alt+§.
    DockSuch.tool(u"cboSuche"_s)->setCaption(u"&\u00A7"_s);
    DockSuch.tool(u"TextSucheNext"_s)->setCaption(u"Find Next"_s);
    DockSuch.tool(u"TextSuchePrev"_s)->setCaption(u"Find Previous"_s);
    CommandTool *hitlist = DockSuch.tool(u"Hitlist"_s);
    hitlist->setCaption(u"Match List"_s);
    hitlist->setDescription(u"Give search term to Match List..."_s);
    // Nothing to hand over until the box holds a text.
    hitlist->setEnabled(false);
    // keep-in-sync: quick-search-pictures (the finds set them after every run)
    for (const auto &[key, picture] : {std::pair{u"TextSucheNext"_s, u"SNxt"_s},
                                       std::pair{u"TextSuchePrev"_s, u"SPrv"_s}})
        DockSuch.tool(key)->setPicture(picture, platform::Icons::picture(picture));
}

} // namespace qx::MainWindowLayout
