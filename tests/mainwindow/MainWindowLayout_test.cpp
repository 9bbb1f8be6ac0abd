/*
 * Pins down the design of the command bars: which entries each bar and popup holds, in what order
 * and groups, and the kind, texts, category and start state of the tools. The fixture builds the
 * main bars and the quick search bars anew for each test and then applies their texts; the tests
 * only read the result. Most tests walk a local table of UTF-16 literals, and the layout tests
 * compare each row with the one-line string that layoutOf makes of the real entries. A deliberate
 * change to the design therefore needs the matching row changed with it.
 */
#include <mainwindow/MainWindowLayout.h>

#include <core/GlobalStyling.h>
#include <platform/commandbars/CommandBars.h>

#include <QSet>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::platform;

namespace {

// "A B |C": the entries in order, "|" marking an entry that begins a group.
QString layoutOf(const QList<CommandEntry *> &entries, bool withGroups = true)
{
    // An empty list joins to an empty string, which is what the u"" rows of the popup table
    // compare with.
    QStringList words;
    // The parentheses around the conditional are needed: + binds tighter than ?:, so without them
    // the key would join only the empty branch and an entry that begins a group would come out as
    // a bare "|". The mark has no blank after it, so mark and key stay one word.
    for (const CommandEntry *e : entries)
        words << ((withGroups && e->BeginGroup()) ? u"|"_s : QString()) + e->key();
    return words.join(u' ');
}

// The test framework creates a new fixture object for each test, so both sets of bars start empty
// and nothing one test does reaches the next.
class DockLayout : public testing::Test
{
protected:
    // The bars are built before any text is applied, as the text calls work on the bars they are
    // handed. Tests that compare captions or tool tips rely on both steps having run.
    void SetUp() override
    {
        MainWindowLayout::BuildDock(Dock);
        MainWindowLayout::BuildQuickSearch(DockSuch);
        // The texts come with the bars' tables, as the window's load applies them.
        GlobalStyling::ApplyBarTexts(Dock, u"frmMDIDock"_s);
        // Popup texts are a pass of their own, run here for the main bars alone; the quick search
        // bars get just their bar texts.
        GlobalStyling::SetBarPopupTexts(Dock, u"frmMDIDock"_s);
        GlobalStyling::ApplyBarTexts(DockSuch, u"frmMDIDockSuch"_s);
    }
    CommandBars Dock;
    CommandBars DockSuch;
};

} // namespace

// Compares order and grouping in one go: swapping Cut and Copy, or losing the group mark before
// Cut, changes the string and fails the row. A missing bar ends the whole test, since ASSERT
// returns from it, while a differing layout lets the remaining rows run.
TEST_F(DockLayout, BarsListTheirEntriesInDesignOrderWithGroups)
{
    // Adjacent literals are joined without a separator, so each piece but the last has to end in a
    // blank; otherwise two keys would fuse into one word.
    const struct
    {
        const char16_t *bar, *entries;
    } cases[] = {
            {u"MenuBar",
             u"mnuDatei mnuBearbeiten mnuInsert mnuAnsicht mnuFormat mnuExtras mnuTabelle "
             u"mnuFenster mnuHilfe"},
            {u"tbStandard",
             u"NewDB OpenPinMenu OpenSQLDB |Printing PrintPreview WordDirekt PDFDirekt ExcelDirekt "
             u"|DeleteSplit |Cut Copy "
             u"Insert FormatUE |Rueckg Wdhlng |SubArchiv |SubAttach SubLink TimeStamp InsertDate "
             u"InsertTime ScrCapt "
             u"|TSortUp TSortDown |TableInsert TabsSetting Ruler |HeadFootSwitch HeadFootProp "
             u"|FieldDel "
             u"|FieldInsertShort FieldInsertLong FieldInsertMemo DokLock |ClipboardWatch GoTray "
             u"Help"},
            {u"tbTree",
             u"hisBack hisForw |Expand Collapse |PosTop PosUp PosDown PosBottom |NeuOrdner "
             u"NeuMemoSplit Rename Delete "
             u"|NodeMove NodeCopy |NodeTag NodeColor |Refresh"},
            {u"StatusBar",
             u"StatMsg |StatZe |StatSp |StatMemo |rRead rEdit rDel rExp rChg |StatCaps |StatIns "
             u"|StatNum |StatDate"},
    };
    for (const auto &c : cases) {
        const QString key = QString::fromUtf16(c.bar);
        // Puts the bar's key into each failure message of this pass, as the check itself names
        // only the expressions c.bar and key.
        SCOPED_TRACE(key.toStdString());
        ASSERT_NE(Dock.bar(key), nullptr);
        EXPECT_EQ(layoutOf(Dock.bar(key)->entries()), QString::fromUtf16(c.entries));
    }
    // Counts the tools that start hidden too, such as OpenSQLDB and HeadFootSwitch, because a
    // hidden tool keeps its entry. The number has to move along with the tbStandard row above.
    EXPECT_EQ(Dock.bar(u"tbStandard"_s)->count(), 37);
    // The search bar belongs to the second set of bars, so it is looked up in DockSuch and not in
    // Dock.
    ASSERT_NE(DockSuch.bar(u"MenBar"_s), nullptr);
    EXPECT_EQ(layoutOf(DockSuch.bar(u"MenBar"_s)->entries()),
              u"cboSuche TextSucheNext TextSuchePrev |Hitlist"_s);
}

// Items hang on the tool that opens them, so menus, submenus and the drop-down lists of split
// buttons such as Rueckg are all read through tool(key)->items().
TEST_F(DockLayout, MenusAndSubmenusListTheirItemsWithGroups)
{
    // A group start belongs to the entry and not to the shared tool. InsertDate begins a group in
    // mnuInsert but not on tbStandard, and CellContentDel begins one in SubRowOrColDel but not in
    // DeleteSplit, so each place needs its own marks.
    const struct
    {
        const char16_t *popup, *items;
    } cases[] = {
            {u"mnuDatei",
             u"NewDB OpenPinMenu OpenSQLDB |CloseOne CloseAll |SubImport SubExport |PrintSetting "
             u"PrintPreview Printing |ExitApp"},
            {u"SubImport", u"ImportDoc |ImportAssist"},
            {u"SubExport",
             u"WordDirekt ExcelDirekt |ExportWord |ExportExcel ExportRTF ExportPDF ExportXML "
             u"ExportWeb ExportTxt ExportImg ExportMemo DevExport |ExportAssist"},
            {u"mnuBearbeiten",
             u"Undo Redo |Cut Copy Insert SubRowOrColDel |SelectAll |SelectNone |NodeCopy NodeMove "
             u"|TextReplace Rename Delete |Expire"},
            {u"Insert", u"InsertText"},
            {u"SubRowOrColDel", u"RowsDel ColsDel |CellContentDel CellFormatDel CellFullDel"},
            {u"mnuInsert",
             u"NeuOrdner NeuMemoSplit |RowsInsOben ColsInsLinks RowOrColInsert TimeStamp "
             u"|InsertDate InsertTime ScrCapt InsertLine PageBreak CellTipAdd CellTipEdit "
             u"InsertImage InsertTextframe ImportMNU |SubLink SubAttach SubArchiv"},
            {u"NeuMemoSplit", u"NeuMemo NeuMemoCode NeuMemoGrid NeuMemoAusDok SubVLNeuMemo"},
            {u"SubLink",
             u"LinkURL LinkEMail LinkFile LinkFolder |SetBookmarkKtx SetBookmarkAsFileKtx "
             u"|LinkDelete"},
            {u"SubAttach", u"AttachOpen AttachOpenLocation |Attach AttachDel |AttachComment"},
            {u"SubArchiv",
             u"archAdd archOpen archSave archSendMail |archCheckIn |archCheckOut archDel "
             u"archCheckCancel |archInfo"},
            {u"mnuAnsicht",
             u"PageLayout GridHeadH GridHeadV |GridH GridV TextWrap Ruler CtrlChars HeadFoot "
             u"|AnhangSplitter |Expand Collapse SubNodeSort |Refresh"},
            {u"SubNodeSort",
             u"SortUp SortUpCreatDat SortUpChngDat |SortDown SortDownCreatDat SortDownChngDat"},
            {u"mnuFormat", u"RowFormat ColFormat |Chars Paragraph ListFormat TabsSetting PageColor"},
            {u"RowFormat", u"RowHeight RowHeightIdeal RowHide RowShow RowFix |RowMax"},
            {u"ColFormat", u"ColWidth ColWidthIdeal ColHide ColShow ColFix |ColMax"},
            {u"mnuExtras",
             u"PasswortSet PasswortDel QXPass Rights Reorg |Calc MwStCalc CharMap WordCount "
             u"ClipboardWatch MerkeLastMemo |SendMemoAsMailMSG OutlookElement |SuchAssist Research "
             u"Synonyms SpellCheck |Options"},
            {u"SendMemoAsMailMSG",
             u"SendMemoAsMailTXT |SendMemoAsMailXLS |SendMemoAsMailDOC SendMemoAsMailRTF "
             u"SendMemoAsMailPDF SendMemoAsMailQXO SendMemoAsMailQXL"},
            {u"OutlookElement", u"OLTerm OLAufg"},
            {u"Research", u"GoogleSuche WikiSuche WoertbSuche"},
            {u"Synonyms", u"KeinVorschlag |Thesaurus"},
            {u"mnuTabelle",
             u"TableIns TableDel TableSel TableAutoSize TableSplit ConvertText2Table TableGridShow "
             u"|TableAttrDialog"},
            {u"TableIns", u"MakeTable |TableColLinks TableColRechts |TableRowOben TableRowUnten"},
            {u"TableDel", u"TableDelete TableColDel TableRowDel"},
            {u"TableSel", u"TableSelAll TableSelRow TableSelCell"},
            {u"TableAutoSize",
             u"AutoSizeContent AutoSizeColumns AutoSizePaperWidth AutoSizeColPaperWidth"},
            {u"mnuFenster", u"TabHorGroup TabVerGroup |WindowList"},
            {u"mnuHilfe", u"Help TarnwellOnline Feedback AutoUpdate |About"},
            {u"DeleteSplit", u"RowsDel ColsDel CellContentDel CellFormatDel CellFullDel"},
            {u"Rueckg", u"RueckgAlle"},
            {u"Wdhlng", u"WdhlngAlle"},
    };
    for (const auto &c : cases) {
        const QString key = QString::fromUtf16(c.popup);
        SCOPED_TRACE(key.toStdString());
        // Stops before the dereference below when the key names no tool.
        ASSERT_NE(Dock.tool(key), nullptr);
        EXPECT_EQ(layoutOf(Dock.tool(key)->items()), QString::fromUtf16(c.items));
    }
}

// Checks membership and order but not grouping, so moving a separator within these popups leaves
// this test passing. Popups whose groups matter here belong in the table of the menu test.
TEST_F(DockLayout, PopupsOfTheBarsAndContextMenusListTheirItems)
{
    // An empty item string is a check as well: the popup has to exist and hold no items after the
    // build, as with NodeTag or hisBack. One item key contains an umlaut, so the file's encoding
    // has to be the one the compiler expects.
    const struct
    {
        const char16_t *popup, *items;
    } cases[] = {
            {u"Table",
             u"TableIns TableDel TableSel TableAutoSize TableSplit ConvertText2Table TableGridShow "
             u"TableAttrDialog"},
            {u"SubFields", u"FieldInsertShort FieldInsertLong FieldInsertMemo"},
            {u"Links",
             u"LinkURL LinkEMail LinkFile LinkFolder LinkQXkit LinkCopy Preview LinkDelete"},
            {u"TSorts", u"TSortUp TSortDown"},
            {u"NeuMemoWas", u"NeuOrdner NeuMemo NeuMemoCode NeuMemoGrid NeuMemoAusDok SubVLNeuMemo"},
            {u"SubVLNeuMemo", u""},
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
             u"SubImport SubExport NodeCopy NodeMove SendMemoAsMailMSG OutlookElement "
             u"MerkeLastMemo Add2Favoriten NodeTag NodeColor QXPass Rights"},
            {u"ktxNurRechte", u"Rights"},
            {u"ktxTrash", u"TrashCLR"},
            {u"ktxRTFPopup",
             u"Cut Copy Insert Table TableZeileDel TableSpalteDel SubLink Chars MwStCalc CRMPhone "
             u"GoogleSuche WikiSuche WoertbSuche Synonyms SpellCheck SelectAll SelectNone"},
            {u"ktxFeldPopup", u"Cut Copy InsertText GoogleSuche WikiSuche WoertbSuche CRMPhone"},
            {u"ktxCodePopup",
             u"Cut Copy InsertText GoogleSuche WikiSuche WoertbSuche Synonyms SelectAll "
             u"SelectNone"},
            {u"ktxGridPopup",
             u"Cut Copy Insert RowsInsOben ColsInsLinks TSorts SubRowOrColDel CellTipAdd "
             u"CellTipEdit CellTipDel SubLink Chars MwStCalc CRMPhone GoogleSuche WikiSuche "
             u"WoertbSuche Synonyms"},
            {u"ktxPDFPopup",
             u"Copy MwStCalc GoogleSuche WikiSuche WoertbSuche SelectAll SelectNone"},
            {u"ktxAnhangPopup", u"AttachOpen AttachOpenLocation Attach AttachDel AttachComment"},
            {u"ktxArchivPopup",
             u"archAdd archOpen archSave archSendMail archCheckIn archCheckOut archDel "
             u"archCheckCancel AttachComment archInfo"},
            {u"ktxBildattrib", u"Cut Copy HotKeyEinfügen PicOpen PicSave PicAttrib"},
            {u"ktxAutostartDB", u"AutostartUp AutostartDwn"},
    };
    for (const auto &c : cases) {
        const QString key = QString::fromUtf16(c.popup);
        SCOPED_TRACE(key.toStdString());
        ASSERT_NE(Dock.tool(key), nullptr);
        // With the marks off, an entry that begins a group is written as its key alone.
        // ktxAnhangPopup thus reads as five plain keys, whereas the same five items under
        // SubAttach carry two marks in the menu test.
        EXPECT_EQ(layoutOf(Dock.tool(key)->items(), /*withGroups*/ false),
                  QString::fromUtf16(c.items));
    }
}

// One tool can read differently from popup to popup: the item's effective caption is what counts,
// not the tool's own. InsertText is "Paste" in ktxFeldPopup and ktxCodePopup, yet "Insert Text
// Only" under Insert.
TEST_F(DockLayout, ItemCaptionsApplyToTheirPopupAlone)
{
    const struct
    {
        const char16_t *popup, *item, *caption;
    } cases[] = {
            {u"ktxFeldPopup", u"InsertText", u"Paste"},
            {u"ktxCodePopup", u"InsertText", u"Paste"},
            {u"ktxGridPopup", u"RowsInsOben", u"Insert Row"},
            {u"ktxGridPopup", u"ColsInsLinks", u"Insert Column"},
            {u"ktxGridPopup", u"CellTipAdd", u"Insert Comment"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.popup).toStdString());
        // Goes through the popup to its item, because asking Dock for the tool directly would not
        // give the wording of that one place. The trace names just the popup, which has several
        // rows here, so the differing caption tells which row failed.
        const CommandEntry *item = Dock.tool(QString::fromUtf16(c.popup))
                                           ->item(QString::fromUtf16(c.item));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->effectiveCaption(), QString::fromUtf16(c.caption));
    }
    // The counter-check: if the wording of the context menus leaked into the shared tool, this
    // entry would show "Paste" as well.
    EXPECT_EQ(Dock.tool(u"Insert"_s)->item(u"InsertText"_s)->effectiveCaption(),
              u"Insert Text Only"_s);
    EXPECT_EQ(Dock.tool(u"mnuInsert"_s)->item(u"RowsInsOben"_s)->effectiveCaption(),
              u"Insert Row"_s);
}

// Works in two passes. The first checks the keys named in the table and remembers them; the second
// demands Button of each remaining tool, so a new tool of another kind fails until it is entered
// in the table.
TEST_F(DockLayout, EveryToolHasTheKindOfItsDesign)
{
    // The Button row is just a sample that also proves those tools exist; the second pass would
    // cover their kind anyway. The other rows have to be complete.
    const struct
    {
        ToolKind kind;
        const char16_t *keys;
    } cases[] = {
            // "VorlageInsertSplit" is a split button of the host that no bar shows.
            {ToolKind::SplitButton,
             u"Insert SubAttach SubArchiv DeleteSplit NeuMemoSplit Rueckg Wdhlng SendMemoAsMailMSG "
             u"hisBack hisForw VorlageInsertSplit"},
            {ToolKind::Popup,
             u"mnuDatei mnuBearbeiten mnuInsert mnuAnsicht mnuFormat mnuExtras mnuTabelle "
             u"mnuFenster mnuHilfe "
             u"TableIns TableDel TableSel TableAutoSize SubImport SubExport SubRowOrColDel "
             u"RowFormat ColFormat "
             u"SubFields SubLink Links TSorts Research Synonyms OutlookElement NeuMemoWas "
             u"SubVLNeuMemo SubNodeSort "
             u"SubAnsicht NodeTag NodeColor OLD_Bookmarks Table ktxTreePopup ktxNurRechte ktxTrash "
             u"ktxRTFPopup "
             u"ktxFeldPopup ktxCodePopup ktxGridPopup ktxPDFPopup ktxAnhangPopup ktxArchivPopup "
             u"ktxBildattrib ktxAutostartDB"},
            {ToolKind::DropDownWindow, u"OpenPinMenu PageColor"},
            {ToolKind::Label, u"KeinVorschlag"},
            {ToolKind::StatusPane,
             u"StatMsg StatZe StatSp StatMemo rRead rEdit rDel rExp rChg StatCaps StatIns StatNum "
             u"StatDate"},
            {ToolKind::WindowList, u"WindowList"},
            {ToolKind::Button,
             u"NewDB ExitApp Cut Copy InsertText FormatUE GoTray Help Ruler DokLock TableInsert "
             u"TrashCLR"},
    };
    // Shared by the two passes. Without it the second would reject the popups, split buttons and
    // panes that the first has just accepted.
    QSet<QString> checked;
    for (const auto &c : cases) {
        // The keys are separated by exactly one blank; a doubled one would produce an empty key.
        // The list owns its strings, so it outlives the temporary it was split from for the length
        // of the loop.
        for (const QString &key : QString::fromUtf16(c.keys).split(u' ')) {
            SCOPED_TRACE(key.toStdString());
            ASSERT_NE(Dock.tool(key), nullptr);
            EXPECT_EQ(Dock.tool(key)->kind(), c.kind);
            checked.insert(key);
        }
    }
    // Every tool not named above is a plain button.
    for (const CommandTool *tool : Dock.tools()) {
        // The key is streamed into the message here because this loop sets no trace.
        if (!checked.contains(tool->key())) {
            EXPECT_EQ(tool->kind(), ToolKind::Button) << tool->key().toStdString();
        }
    }
    // The combo box sits in the second set of bars, which neither pass above visits.
    EXPECT_EQ(DockSuch.tool(u"cboSuche"_s)->kind(), ToolKind::Combo);
}

// Tool tip and description are compared even where the row leaves them empty, so Hitlist must have
// no tool tip and the other three no description. An empty picture, by contrast, means the picture
// is not checked.
TEST_F(DockLayout, QuickSearchToolsCarryTheirTextsAndPictures)
{
    // The section sign is written as an escape, so its value does not depend on the encoding of
    // the file; the ampersand before it marks the access key.
    const struct
    {
        const char16_t *key, *caption, *toolTip, *description, *picture;
    } cases[] = {
            {u"cboSuche", u"&\u00A7", u"Find Text in Memo (Ctrl+T)", u"", u""},
            {u"TextSucheNext", u"Find Next", u"Find Next", u"", u"SNxt"},
            {u"TextSuchePrev", u"Find Previous", u"Find Previous", u"", u"SPrv"},
            {u"Hitlist", u"Match List", u"", u"Give search term to Match List...", u""},
    };
    for (const auto &c : cases) {
        const CommandTool *tool = DockSuch.tool(QString::fromUtf16(c.key));
        ASSERT_NE(tool, nullptr);
        SCOPED_TRACE(tool->key().toStdString());
        EXPECT_EQ(tool->Caption(), QString::fromUtf16(c.caption));
        EXPECT_EQ(tool->ToolTip(), QString::fromUtf16(c.toolTip));
        EXPECT_EQ(tool->Description(), QString::fromUtf16(c.description));
        // The find tools' pictures change with a miss ("SNo").
        if (*c.picture) {
            // Reached only if the picture's first character is not the terminating zero: u"SNxt"
            // passes, u"" does not, so cboSuche and Hitlist are skipped.
            EXPECT_EQ(tool->PictureName(), QString::fromUtf16(c.picture));
        }
    }
}

// Works in both directions: a tree command that lost its category fails the comparison, and so
// does a tool that gained it by mistake.
TEST_F(DockLayout, TreeCategoryHoldsExactlyTheTreeCommands)
{
    const QStringList expected = QString::fromUtf16(
                                         u"NeuOrdner NeuOrdnerKtx NeuMemoSplit NeuMemoKtx NeuMemo "
                                         u"NeuMemoGrid NeuMemoCode Rename RenameKtx Delete "
                                         u"DeleteKtx PosTop PosUp PosDown PosBottom SortUp "
                                         u"SortUpCreatDat SortUpChngDat SortDown SortDownCreatDat "
                                         u"SortDownChngDat MerkeLastMemo ktxTreePopup NodeMove "
                                         u"NodeCopy NodeColor NodeTag Rights QXPass Refresh Expand "
                                         u"ExpandKtx Collapse CollapseKtx TreC1 TreCMore")
                                         .split(u' ');
    // Gathered from the tools and not from the bars, so commands that appear only in a popup, such
    // as RenameKtx, are included.
    QStringList inTree;
    for (const CommandTool *tool : Dock.tools()) {
        if (tool->Category() == u"Tree")
            inTree << tool->key();
    }
    // Compared as sets, because the order in which the tools are listed has no meaning here.
    EXPECT_EQ(QSet<QString>(inTree.cbegin(), inTree.cend()),
              QSet<QString>(expected.cbegin(), expected.cend()));
}

// The two lists are exceptions to one rule: a tool that is in neither has to start visible and
// enabled. A new tool that starts otherwise needs its key in the matching list.
TEST_F(DockLayout, ToolsStartInTheirDesignState)
{
    // Hidden and disabled are separate states, and no key stands in both lists. OpenSQLDB starts
    // hidden but enabled, hisBack visible but disabled.
    const QStringList hidden = QString::fromUtf16(
                                       u"WordDirekt PDFDirekt ExcelDirekt DevExport HeadFootSwitch "
                                       u"HeadFootProp PasswortDel mnuFenster OpenSQLDB "
                                       u"archOpen archSave archDel archCheckIn archCheckOut "
                                       u"archSendMail archCheckCancel archInfo")
                                       .split(u' ');
    const QStringList disabled = QString::fromUtf16(
                                         u"Cut Copy Insert FormatUE Rueckg Wdhlng SubRowOrColDel "
                                         u"DeleteSplit ConvertText2Table ScrCapt TimeStamp "
                                         u"TableAutoSize hisBack hisForw KeinVorschlag")
                                         .split(u' ');
    for (const CommandTool *tool : Dock.tools()) {
        SCOPED_TRACE(tool->key().toStdString());
        // For Cut, hidden does not contain the key, so Visible must be true; disabled contains it,
        // so the next line wants Enabled false.
        EXPECT_EQ(tool->Visible(), !hidden.contains(tool->key()));
        EXPECT_EQ(tool->Enabled(), !disabled.contains(tool->key()));
    }
    // The quick search tools have no list of exceptions; Hitlist is the single one and is named in
    // the condition itself.
    for (const CommandTool *tool : DockSuch.tools()) {
        SCOPED_TRACE(tool->key().toStdString());
        EXPECT_TRUE(tool->Visible());
        // The empty box has nothing to hand over to the match list.
        EXPECT_EQ(tool->Enabled(), tool->key() != u"Hitlist");
    }
    // Entries start enabled and visible on their bars.
    for (const CommandBar *bar : Dock.bars()) {
        // An entry has flags of its own beside those of its tool. The tool Cut starts disabled and
        // OpenSQLDB hidden, yet their entries on tbStandard still have to report enabled and
        // visible.
        for (const CommandEntry *entry : bar->entries()) {
            EXPECT_TRUE(entry->Enabled());
            EXPECT_TRUE(entry->Visible());
        }
    }
}

// Captions are compared with their ampersands, so a moved access key fails just like a changed
// word.
TEST_F(DockLayout, MenusCarryTheirCaptionsAndCheckButtonsTheirCheckState)
{
    // The nine menus of the menu bar use different access keys: F, E, I, V, O, T, L, W and the
    // question mark. That is why the mark sits inside "F&ormat" and "Tab&le"; a new menu needs a
    // letter that is still free.
    const struct
    {
        const char16_t *key, *caption;
    } cases[] = {
            {u"mnuDatei", u"&File"},
            {u"mnuBearbeiten", u"&Edit"},
            {u"mnuInsert", u"&Insert"},
            {u"mnuAnsicht", u"&View"},
            {u"mnuFormat", u"F&ormat"},
            {u"mnuExtras", u"&Tools"},
            {u"mnuTabelle", u"Tab&le"},
            {u"mnuFenster", u"&Window"},
            {u"mnuHilfe", u"&?"},
            {u"Table", u"&Table"},
            {u"About", u"About Quillbox..."},
            {u"WindowList", u"(List of Current Windows)"},
            {u"KeinVorschlag", u"(No Suggestions)"},
            {u"TrashCLR", u"Empty Recycle Bin"},
            {u"DokLock", u"Field Lock"},
    };
    // The tool is dereferenced straight away, so each key in the table has to name a tool of Dock.
    for (const auto &c : cases)
        EXPECT_EQ(Dock.tool(QString::fromUtf16(c.key))->Caption(), QString::fromUtf16(c.caption));
    // Kept as the table writes it; the status pane shows the ampersand once.
    EXPECT_EQ(Dock.tool(u"rExp"_s)->ToolTip(), u"Permission: Drag && Drop/Export/Print"_s);
    // Being checkable is separate from the kind: Ruler, DokLock and FormatUE are plain buttons in
    // the kind test and checkable here. Only the ability is tested, not whether they start
    // checked. The _s suffix makes the list hold QStrings, which tool() and toStdString() need.
    for (const auto &key : {u"PageLayout"_s,
                            u"TextWrap"_s,
                            u"TableGridShow"_s,
                            u"DokLock"_s,
                            u"CtrlChars"_s,
                            u"Ruler"_s,
                            u"FormatUE"_s})
        EXPECT_TRUE(Dock.tool(key)->isCheckable()) << key.toStdString();
}
