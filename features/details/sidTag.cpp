// The tags panel's window: its bars, loading, the two views and the writing of the tags file.
#include "sidTag.h"

#include "TagMatches.h"
#include "TagQuickMenu.h"
#include "TagsPanelHost.h"
#include "frmTagAddItem.h"

#include <core/Global.h>
#include <core/GlobalReports.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/GlobalWindows.h>
#include <core/TagsFile.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;
using platform::ToolKind;

namespace {

// The two captions swap roles in switchView: one titles the view shown, the other becomes the
// description of the "Edit" tool.
const QString TagViewCaption = u"Tags"_s;
const QString EditorCaption = u"Filter Choice to adapt"_s;
constexpr int FilterBoxMargin = 1755; // twips of the panel's width that the filter box leaves

// The element types the tag view shows pictures for.
constexpr int TypePictures[] = {2, 10, 15, 21};

// keep-in-sync: tags-panel-grouping (the keys are the setting "GrpFilter")
enum Grouping { NoGrouping = 1, ByType = 2, ByTag = 3 };
// Same order as Grouping, shifted by one: the entry at index 2, "by Tag", belongs to the value 3.
// LadeFilterDaten depends on this when it selects grouping - 1.
const QStringList GroupingEntries{u"None"_s, u"by Type"_s, u"by Tag"_s};

// The columns of both views; the editor's first column holds the menu position.
enum Column { TypeColumn = 0, TitleColumn = 1 };
constexpr int TypeColumnWidth = 20; // pixels

// The bars' buttons with their pictures; their texts come with the bar's text table.
struct ToolPicture
{
    const char16_t *key;
    const char16_t *themeIcon;
};
// The order here is the order in the top bar, after "Edit" and the filter box.
const ToolPicture TopTools[] = {
        {u"popAdd", u"list-add-symbolic"},
        {u"Delete", u"list-remove-symbolic"},
        {u"Rename", u"document-edit-symbolic"},
        {u"MoveUp", u"go-up-symbolic"},
        {u"MoveDown", u"go-down-symbolic"},
};
const ToolPicture SortTools[] = {
        {u"SortUp", u"view-sort-ascending-symbolic"},
        {u"SortDown", u"view-sort-descending-symbolic"},
};
// Shown in the editor and hidden in the tag view by showViewTools, which expects a tool for every
// key listed, so a key added here needs its tool in createBars.
const char16_t *const EditorTools[] = {u"popAdd", u"Delete", u"Rename", u"MoveUp", u"MoveDown"};

// What distinguishes the two views at first sight: the text of an empty list, its background and
// the colour of the selected row. setListLook applies them together.
struct ListLook
{
    const char16_t *emptyText;
    QColor back;
    QColor selected;
};
const ListLook TagViewLook{u"No matches for this Tag.",
                           QColor(255, 255, 240),
                           QColor(181, 196, 223)};
const ListLook EditorLook{u"No Tags.", QColor(Qt::white), QColor(251, 209, 90)};
const QColor HotRowColour(246, 247, 191);

// Creates a tool under its key; "popAdd" alone becomes a drop-down. The theme icon is mapped
// before the picture of that name is requested, as the picture comes from the mapping.
CommandTool *addTool(platform::CommandBars &dock, const ToolPicture &t)
{
    const QString key = QString::fromUtf16(t.key);
    CommandTool *tool = dock.addTool(key,
                                     key == u"popAdd" ? ToolKind::DropDownWindow : ToolKind::Button);
    platform::Icons::mapToTheme(u"Tag."_s + key, QString::fromUtf16(t.themeIcon));
    tool->setPicture(key, platform::Icons::picture(u"Tag."_s + key));
    return tool;
}

// The menu position of an editor row, as the hidden column keeps it.
QString positionText(int index)
{
    // Pads to three digits, so that sorting the text gives the numeric order: index 2 becomes
    // "002" and sorts before "010", whereas a plain "10" would come before "2". This holds up to
    // 999.
    return u"%1"_s.arg(index, 3, 10, QChar(u'0'));
}

} // namespace

// Form_Load styles the bars and fills the icon table of the list, so createControls has to run
// first. The list has no rows until Init is called.
sidTag::sidTag(std::unique_ptr<TagsPanelHost> host, QWidget *parent)
    : QWidget(parent)
    , m_host(std::move(host))
{
    setObjectName(u"sidTag"_s);
    setWindowTitle(TagViewCaption);
    GlobalStyling::PaintSidePanelBackground(*this);
    createControls();
    Form_Load();
}

// Defined here because std::unique_ptr needs the complete TagsPanelHost to delete it, and its
// header is included above.
sidTag::~sidTag() = default;

// The order matters: the picker exists before createBars attaches it to "popAdd", and the bars are
// defined before their tool bar widgets are made from them. The signals are connected last.
void sidTag::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Dock = new platform::CommandBars(this);
    Dock->setObjectName(u"Dock"_s);
    picker = new frmTagAddItem;
    createBars();
    m_topBar = Dock->createToolBar(u"MenuTop"_s, this);
    m_bottomBar = Dock->createToolBar(u"MenuBot"_s, this);
    for (QToolBar *bar : {m_topBar, m_bottomBar}) {
        bar->setIconSize(QSize(16, 16));
        // Lets eventFilter see the pointer leave the bar.
        bar->installEventFilter(this);
    }
    // A click anywhere on "popAdd" opens the picker: the button runs no command of its own.
    CommandTool *add = Dock->tool(u"popAdd"_s);
    // The way leads from the tool's entry in the bar to its action and on to the button showing
    // it. If that widget is no QToolButton, the cast gives null and the popup mode stays as it
    // was.
    if (auto *button = qobject_cast<QToolButton *>(m_topBar->widgetForAction(
                Dock->actionOf(Dock->bar(u"MenuTop"_s)->entry(add->key())))))
        button->setPopupMode(QToolButton::InstantPopup);
    for (const QString &key : {u"cboFilter"_s, u"cboGrpTyp"_s}) {
        if (QComboBox *box = Dock->comboBox(key)) {
            // The boxes ask for room for six characters and an icon, whatever their entries, so a
            // long tag name does not force the panel wider.
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(6);
        }
    }
    rctRep = new platform::ReportList(this);
    rctRep->setObjectName(u"rctRep"_s);
    rctRep->setGroupBoxVisible(false);
    layout->addWidget(m_topBar);
    // The stretch factor gives the list all height the two bars leave.
    layout->addWidget(rctRep, 1);
    layout->addWidget(m_bottomBar);

    connect(Dock, &platform::CommandBars::CommandClick, this, &sidTag::Dock_CommandClick);
    connect(Dock, &platform::CommandBars::ToolHover, this, &sidTag::Dock_ToolHover);
    connect(Dock, &platform::CommandBars::PopupOpening, this, &sidTag::Dock_PopupWindowOpen);
    connect(rctRep, &platform::ReportList::SelectionChanged, this, &sidTag::rctRep_SelectionChanged);
    connect(rctRep, &platform::ReportList::ValueChanged, this, &sidTag::rctRep_ValueChanged);
    connect(rctRep, &platform::ReportList::KeyDown, this, &sidTag::rctRep_KeyDown);
    connect(rctRep, &platform::ReportList::RowDblClick, this, &sidTag::rctRep_RowDblClick);
    connect(rctRep, &platform::ReportList::MouseUp, this, &sidTag::rctRep_MouseUp);
    rctRep->setRowPaintHook(
            [this](const platform::ReportRow &row, int column, platform::ReportRowPaint &paint) {
                rctRep_BeforeDrawRow(row, column, paint);
            });
}

// Defines tools and their order but no widgets. The top bar holds the view switch, the filter and
// the editor's commands, the bottom bar the grouping and sorting of the tag view; showViewTools
// later shows the part that fits the view.
void sidTag::createBars()
{
    platform::CommandBar *top = Dock->addBar(u"MenuTop"_s, platform::BarKind::ToolBar);
    platform::CommandBar *bottom = Dock->addBar(u"MenuBot"_s, platform::BarKind::ToolBar);

    CommandTool *edit = Dock->addTool(u"Edit"_s, ToolKind::Button);
    edit->setCheckable(true);
    platform::Icons::mapToTheme(u"Tag.Edit"_s, u"emblem-system-symbolic"_s);
    edit->setPicture(u"Edit"_s, platform::Icons::picture(u"Tag.Edit"_s));
    top->addEntry(edit);
    CommandTool *filter = Dock->addTool(u"cboFilter"_s, ToolKind::Combo);
    filter->setComboEditable(false);
    top->addEntry(filter, /*beginGroup*/ true);
    for (const ToolPicture &t : TopTools) {
        CommandTool *tool = addTool(*Dock, t);
        if (tool->key() == u"popAdd")
            tool->setPopupWindow(picker);
        // A separator precedes "popAdd" only, which sets the editor's commands apart from the
        // filter box.
        top->addEntry(tool, tool->key() == u"popAdd");
    }

    CommandTool *grouping = Dock->addTool(u"cboGrpTyp"_s, ToolKind::Combo);
    grouping->setComboEditable(false);
    grouping->setComboItems(GroupingEntries);
    // The keys are the values of Grouping as text. chooseGrouping reads them back as numbers, so
    // they have to follow the order of GroupingEntries.
    grouping->setComboItemKeys({u"1"_s, u"2"_s, u"3"_s});
    bottom->addEntry(grouping);
    for (const ToolPicture &t : SortTools)
        bottom->addEntry(addTool(*Dock, t));
    // The design's plain add button; the panel adds through the drop-down of "popAdd".
    Dock->addTool(u"Add"_s, ToolKind::Button)->setVisible(false);
}

void sidTag::Form_Load()
{
    GlobalStyling::StyleDockBar(*Dock, GlobalStyling::DesignStyle);
    // Only the element types are registered here; the pictures of the tags follow in Init.
    for (const int type : TypePictures)
        rctRep->setIcon(type, m_host->treePicture(type));
}

void sidTag::Form_Activate()
{
    // Runs from a timer started by Init, so the panel may be hidden again by now; the focus is
    // then left alone.
    if (isVisible())
        Global::SyncPaneFocus();
}

// The check state of "Edit" is the record of which view is shown, and no member repeats it. Code
// that switches views has to set it before calling Init.
bool sidTag::isEditorShown() const
{
    const CommandTool *edit = Dock->tool(u"Edit"_s);
    return edit && edit->Checked() == 1;
}

const platform::PropertyBag *sidTag::sourceBag() const
{
    return TagsFile::SourceBag(m_host->programBag());
}

void sidTag::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    m_host->setSidePaneTitle(caption);
}

// --- the views ----------------------------------------------------------------------------------

void sidTag::Init(bool bSetFocused)
{
    // Rebuilds whichever view the "Edit" tool selects. Redraw of the bars stays off until their
    // tools have been shown, hidden and enabled for that view.
    Dock->setRedraw(false);
    // The tag pictures exist once the program tags file is loaded, after the panel perhaps.
    if (!m_picturesRegistered) {
        if (const platform::PropertyBag *program = m_host->programBag()) {
            // Read as the number of the last tag, hence the inclusive loop. Without a program bag
            // the flag stays false and the next Init tries again.
            const int last = program->ReadProperty(TagsFile::CountKey).toInt();
            for (int n = TagsFile::FirstTag; n <= last; ++n)
                rctRep->setIcon(n, m_host->treePicture(n));
            m_picturesRegistered = true;
        }
    }
    const platform::ReportRow focused = rctRep->focusedRow();
    // Taken before the records are cleared; -1 means that no row is to be focused again. Only the
    // editor uses it.
    const int remembered = bSetFocused && focused ? focused.index() : -1;
    rctRep->clearRecords();
    rctRep->clearGroupOrder();
    rctRep->clearSortOrder();
    if (isEditorShown()) {
        LadeAnpassDaten();
        rctRep->populate();
        // The list may have become shorter: with index 5 remembered and four rows left, qMin(5, 3)
        // focuses the last row.
        if (remembered >= 0)
            rctRep->setFocusedRow(rctRep->row(qMin(remembered, rctRep->rowCount() - 1)));
    } else {
        LadeFilterDaten();
    }
    // Comes after filling and focusing, because the states depend on the row count and the focused
    // index.
    UpdateToolStates();
    Dock->setRedraw(true);
    // The panel is in front now: its activation follows once the switch has ended.
    QTimer::singleShot(0, this, &sidTag::Form_Activate);
}

void sidTag::setListLook(bool editor)
{
    const ListLook &look = editor ? EditorLook : TagViewLook;
    rctRep->setEmptyText(QString::fromUtf16(look.emptyText));
    rctRep->setBackColour(look.back);
    rctRep->setSelectedColours(look.selected, Qt::black);
    // Also read by rctRep_ValueChanged, which accepts changed names only while editing is allowed.
    rctRep->setAllowEdit(editor);
    rctRep->setMultipleSelection(false);
}

void sidTag::showViewTools(bool editor)
{
    // Grouping and sorting apply to the tag view alone; the editor always follows the order of the
    // menu.
    m_bottomBar->setVisible(!editor);
    Dock->tool(u"Edit"_s)->setChecked(editor ? 1 : 0);
    Dock->tool(u"cboFilter"_s)->setVisible(!editor);
    for (const char16_t *key : EditorTools)
        Dock->tool(QString::fromUtf16(key))->setVisible(editor);
}

// Sets up the tag view from scratch: columns, look, stored grouping and direction, tools, filter
// box and finally the matches. The box is filled before the matches because its selected key
// decides which tag is shown.
void sidTag::LadeFilterDaten()
{
    rctRep->clearColumns();
    platform::ReportColumn *type = rctRep->addColumn(TypeColumn, u"Typ"_s, TypeColumnWidth, false);
    type->setAutoSize(false);
    type->setEditable(false);
    platform::ReportColumn *title = rctRep->addColumn(TitleColumn, u"Titel"_s, 50, true);
    title->setAutoSize(true);
    setListLook(/*editor*/ false);

    int grouping = Global::ReadFormSetting(*this, u"GrpFilter"_s, ByTag);
    // A missing setting groups by tag, whereas a value outside 1 to 3, say 7, turns grouping off.
    // The check also keeps the index grouping - 1 below within the three entries.
    if (grouping < NoGrouping || grouping > ByTag)
        grouping = NoGrouping;
    const bool up = Global::ReadFormSetting(*this, u"SortUpFilter"_s, 1) != 0;
    CommandTool *groupingBox = Dock->tool(u"cboGrpTyp"_s);
    groupingBox->setComboIndex(grouping - 1);
    groupingBox->setText(GroupingEntries.at(grouping - 1));
    groupTagView(grouping, up);
    rctRep->setSortOrder({{TitleColumn, up}});

    showViewTools(/*editor*/ false);
    Dock->tool(u"SortUp"_s)->setVisible(!up);
    Dock->tool(u"SortDown"_s)->setVisible(up);

    fillFilterBox();
    // fillFilterBox selects key 0 when the remembered tag is not in the menu: a stored 12 then
    // differs from 0, and all tags are listed. The setting itself is not overwritten, so the
    // choice returns once the tag is back in the menu.
    const int chosen = Global::ReadFormSetting(*this, u"cboFilter"_s, 0);
    // A remembered tag that left the quick menu: the box reads "All Tags", and so does the list.
    FillTagMatches(Dock->tool(u"cboFilter"_s)->ComboKey().toInt() == chosen ? chosen : 0);
}

// Shared by loading and by the grouping box. It changes only group order and column width; the
// caller has to populate the list afterwards.
void sidTag::groupTagView(int grouping, bool ascending)
{
    rctRep->clearGroupOrder();
    // Grouping minus two is the column: ByType, 2, gives TypeColumn, 0, and ByTag, 3, gives
    // TitleColumn, 1.
    if (grouping > NoGrouping)
        rctRep->setGroupOrder({{grouping - 2, ascending}});
    // The rows of a group are indented in the first column: its picture keeps its room.
    if (platform::ReportColumn *type = rctRep->column(TypeColumn))
        type->setWidth(TypeColumnWidth
                       + (grouping > NoGrouping ? rctRep->view()->indentation() : 0));
}

// Builds captions, keys and pictures in parallel, so the same index has to mean the same tag in
// all three. Index 0 is "All Tags" with key 0, and it is the only entry when there are no main
// bars.
void sidTag::fillFilterBox()
{
    CommandTool *box = Dock->tool(u"cboFilter"_s);
    QStringList captions{u"All Tags"_s};
    QStringList keys{u"0"_s};
    QList<QIcon> pictures{QIcon()};
    if (platform::CommandBars *main = m_host->mainBars()) {
        const TagQuickMenu menu(*main);
        for (const int tag : menu.tags()) {
            captions.append(menu.caption(tag));
            keys.append(QString::number(tag));
            pictures.append(m_host->treePicture(tag));
        }
    }
    box->setComboItems(captions);
    box->setComboItemKeys(keys);
    box->setComboItemPictures(pictures);
    // A stored tag that is not among the keys gives -1, which qMax turns into entry 0, "All Tags".
    const int chosen = keys.indexOf(
            QString::number(Global::ReadFormSetting(*this, u"cboFilter"_s, 0)));
    box->setComboIndex(qMax(chosen, 0));
    box->setText(captions.at(qMax(chosen, 0)));
}

// Replaces the rows by the matches of one tag, or of all tags for 0. Columns, grouping and sorting
// have to be set already, since populate() at the end puts the rows in place accordingly.
void sidTag::FillTagMatches(int tag)
{
    // Group captions take the tag names from this source, while the pictures go by the tag number.
    // Without a source the captions stay empty.
    const platform::PropertyBag *names = sourceBag();
    rctRep->clearRecords();
    for (const TagMatches::Match &m : TagMatches::Read(m_host->session(), tag)) {
        platform::ReportRecord &record = rctRep->addRecord();
        // The id stored here is what openElementRow later reads to jump to the element.
        platform::ReportItem &type = record.addItem(m.id);
        // The column shows the type's picture; the id stays the item's value.
        type.setCaption(QString());
        type.setIcon(m.type);
        type.setGroupCaption(MemoContent::ListTypeName(m.type));
        type.setToolTip(MemoContent::ListTypeName(m.type));
        platform::ReportItem &title = record.addItem(m.title);
        title.setIcon(m.tag);
        title.setEditable(false);
        title.setGroupCaption(names ? names->ReadProperty(TagsFile::BezKey(m.tag)).toString()
                                    : QString());
    }
    rctRep->populate();
}

// Makes one row per tag of the quick menu, in menu order. It neither clears old records nor
// populates the list: Init and moveTag do both around the call. Without main bars the editor stays
// empty.
void sidTag::LadeAnpassDaten()
{
    rctRep->clearColumns();
    platform::ReportColumn *position = rctRep->addColumn(TypeColumn, u"Pos"_s, 0, false);
    position->setAutoSize(false);
    position->setVisible(false);
    position->setShowInFieldChooser(false);
    position->setEditable(false);
    platform::ReportColumn *name = rctRep->addColumn(TitleColumn, u"Bez"_s, 50, true);
    name->setAutoSize(true);
    setListLook(/*editor*/ true);
    // Sorts by the hidden position, which keeps the rows in menu order so that a row index can
    // stand for a menu position in moveTag.
    rctRep->setSortOrder({{TypeColumn, true}});
    showViewTools(/*editor*/ true);

    platform::CommandBars *main = m_host->mainBars();
    if (!main)
        return;
    const TagQuickMenu menu(*main);
    const QList<int> tags = menu.tags();
    for (int i = 0; i < tags.size(); ++i) {
        platform::ReportRecord &record = rctRep->addRecord();
        record.addItem(positionText(i)).setEditable(false);
        // The icon number is the tag number and the only place where the row keeps it. deleteTag
        // and rctRep_ValueChanged read it back through icon(), so it cannot be exchanged for
        // another picture.
        record.addItem(menu.caption(tags.at(i))).setIcon(tags.at(i));
    }
}

void sidTag::UpdateToolStates()
{
    platform::IgnoreErrors([&] {
        const bool rows = rctRep->recordCount() > 0;
        const platform::ReportRow focused = rctRep->focusedRow();
        // With four rows, focus on row 0 allows only moving down, on row 3 only moving up. Without
        // a focused row r is -1 and both are disabled.
        const int r = focused ? focused.index() : -1;
        Dock->tool(u"MoveUp"_s)->setEnabled(rows && r > 0);
        Dock->tool(u"MoveDown"_s)->setEnabled(rows && r >= 0 && r < rctRep->rowCount() - 1);
        Dock->tool(u"Delete"_s)->setEnabled(rows);
        Dock->tool(u"Rename"_s)->setEnabled(rows);
    });
}

// --- the commands -------------------------------------------------------------------------------

void sidTag::Dock_CommandClick(CommandTool *Command)
{
    if (!Command)
        return;
    // Each command runs inside the trap, so an error in one of them does not keep the tool states
    // from being updated afterwards.
    Global::Trap(u"Tag Menu Selection"_s, [&] {
        const QString key = Command->key();
        if (key == u"cboFilter")
            chooseFilter(*Command);
        else if (key == u"Edit")
            switchView(*Command);
        else if (key == u"Delete")
            deleteTag();
        else if (key == u"Rename")
            renameTag();
        else if (key == u"MoveUp")
            moveTag(-1);
        else if (key == u"MoveDown")
            moveTag(+1);
        else if (key == u"cboGrpTyp")
            chooseGrouping(*Command);
        else if (key == u"SortUp" || key == u"SortDown")
            sortTagView(key == u"SortUp");
    });
    UpdateToolStates();
}

// The choice is stored as the tag number, not as a position in the box, so it survives a change of
// the menu order.
void sidTag::chooseFilter(CommandTool &box)
{
    const int tag = box.ComboKey().toInt();
    Global::WriteFormSetting(*this, u"cboFilter"_s, tag);
    FillTagMatches(tag);
}

void sidTag::switchView(CommandTool &edit)
{
    // Redraw is switched off here and on again at the end of Init.
    Dock->setRedraw(false);
    // The description always names the other view.
    if (edit.Checked() == 1) {
        edit.setChecked(0);
        setCaption(TagViewCaption);
        edit.setDescription(EditorCaption);
    } else {
        edit.setChecked(1);
        setCaption(EditorCaption);
        edit.setDescription(TagViewCaption);
    }
    // Has to follow the change of the check state, from which Init learns the view to build. The
    // focus is not carried over, since the rows of the two views have nothing in common.
    Init(false);
}

// Removes the tag from the menu, then its row, then saves. The menu goes first because the tag
// number is read from the row, and saving comes last because the file is built from the menu.
void sidTag::deleteTag()
{
    const platform::ReportRow focused = rctRep->focusedRow();
    platform::CommandBars *main = m_host->mainBars();
    if (!focused.record() || !main)
        return;
    // No question: the elements keep the tag, and the picker offers it again.
    TagQuickMenu(*main).remove(focused.record()->item(TitleColumn).icon());
    Global::ReportRemoveFocusedRow(*rctRep);
    SaveTreeTagProperties();
}

// Only opens the editor in the row; the new name arrives in rctRep_ValueChanged, which stores it.
void sidTag::renameTag()
{
    if (rctRep->recordCount() == 0)
        return;
    rctRep->setFocus();
    if (const platform::ReportRow focused = rctRep->focusedRow())
        rctRep->editItem(focused, TitleColumn);
}

// Moves the focused tag one place, with step -1 for up and +1 for down.
void sidTag::moveTag(int step)
{
    platform::CommandBars *main = m_host->mainBars();
    const platform::ReportRow focused = rctRep->focusedRow();
    if (!main || !focused)
        return;
    // Row r is menu position r + 1.
    const int r = focused.index();
    // Moving row 2 up gives target 1, so menu position 3 moves to position 2. A target outside the
    // list moves nothing, and the focus below is held within the rows.
    const int target = r + step;
    if (target >= 0 && target < rctRep->rowCount())
        TagQuickMenu(*main).move(r + 1, target + 1);
    // The rows are made again from the menu, so their positions stay those of the menu.
    rctRep->clearRecords();
    LadeAnpassDaten();
    rctRep->populate();
    rctRep->setFocusedRow(rctRep->row(qBound(0, target, rctRep->rowCount() - 1)));
    // Saved after the move, since the file entries are read from the menu.
    SaveTreeTagProperties();
}

void sidTag::chooseGrouping(CommandTool &box)
{
    const int grouping = box.ComboKey().toInt();
    // The new groups take over the direction of the titles; without a sort order they ascend.
    const platform::ReportOrder sort = rctRep->sortOrder();
    groupTagView(grouping, sort.isEmpty() || sort.constFirst().ascending);
    rctRep->populate();
    Global::WriteFormSetting(*this, u"GrpFilter"_s, grouping);
}

void sidTag::sortTagView(bool up)
{
    Dock->setRedraw(false);
    Dock->tool(u"SortUp"_s)->setVisible(!up);
    Dock->tool(u"SortDown"_s)->setVisible(up);
    Dock->setRedraw(true);
    // Turns the direction of whatever grouping is set and keeps its column. An ungrouped list has
    // an empty order here and stays ungrouped.
    platform::ReportOrder groups = rctRep->groupOrder();
    for (platform::ReportOrderEntry &g : groups)
        g.ascending = up;
    rctRep->setGroupOrder(groups);
    rctRep->setSortOrder({{TitleColumn, up}});
    rctRep->populate();
    Global::WriteFormSetting(*this, u"SortUpFilter"_s, up ? 1 : 0);
}

// Called after every change to the quick menu: delete, rename and move. It turns the current menu
// entries into a tags file, so the menu must already hold the change.
void sidTag::SaveTreeTagProperties()
{
    Global::Trap(u"Custom Icon Settings"_s, [&] {
        const platform::PropertyBag *source = sourceBag();
        platform::CommandBars *main = m_host->mainBars();
        // Thrown inside the trap: neither the names in use nor the file have been touched at this
        // point.
        if (!source || !main)
            throw platform::ComError(91, u"Object variable or With block variable not set"_s);
        // Built completely in a separate bag first, because the source is still being read while
        // the entries are put together.
        const platform::PropertyBag bag = TagsFile::UserBag(TagQuickMenu(*main).fileEntries(),
                                                            *source);
        // From now on the tag view, the path status and the picker read the saved names.
        if (Global::TagsBag)
            *Global::TagsBag = bag;
        else
            Global::TagsBag = std::make_shared<platform::PropertyBag>(bag);
        // The old file is replaced only by a complete new one: a failed write keeps it.
        if (!TagsFile::Write(TagsFile::UserPath(), bag))
            throw platform::ComError(75, u"Path/File access error: "_s + TagsFile::UserPath());
    });
}

// --- the list's and the bars' events ------------------------------------------------------------

void sidTag::rctRep_SelectionChanged()
{
    // In the editor a selection opens nothing; it only decides whether the tag can move up or
    // down.
    if (isEditorShown()) {
        UpdateToolStates();
        return;
    }
    const platform::ReportRow row = rctRep->focusedRow();
    if (!row)
        return;
    platform::IgnoreErrors([&] { m_host->setTreeRedraw(false); });
    bool leave = true;
    // Asks only if there are unsaved changes. A refusal ends the method before another element is
    // opened.
    platform::IgnoreErrors([&] { leave = !m_host->hasUnsavedChanges() || m_host->MemoChange(); });
    if (!leave)
        return;
    platform::IgnoreErrors([&] { openElementRow(row); });
    // Opening an element works on the tree; the keyboard focus is put on the list afterwards, so
    // the user can go on choosing there.
    rctRep->setFocus();
}

void sidTag::openElementRow(const platform::ReportRow &row)
{
    if (!row.isGroupRow()) {
        // The path is shown only if the jump reports success, so an element that is not found does
        // not change it.
        if (m_host->Jump2TreeNode(row.record()->item(TypeColumn).value().toString()))
            m_host->ShowTreePathStatus();
        return;
    }
    // Collects the ids of the group's rows in quotes: two children with the ids 7 and 9 give
    // '7','9'. Nothing is shown for a group without any.
    QStringList ids;
    for (int i = 0; i < row.childCount(); ++i) {
        if (const platform::ReportRecord *child = row.child(i).record())
            ids.append(u"'"_s + child->item(TypeColumn).value().toString() + u"'"_s);
    }
    if (!ids.isEmpty())
        m_host->ShowElementsInRecordControlGroup(ids.join(u','));
}

// Completes a rename: the menu entry gets the new name first, then the file is written from the
// menu.
void sidTag::rctRep_ValueChanged(const platform::ReportRow &Row, int Column)
{
    Q_UNUSED(Column)
    platform::CommandBars *main = m_host->mainBars();
    // Changes count only in the editor, the one view in which setListLook allows editing.
    if (!rctRep->allowEdit() || !Row.record() || !main)
        return;
    const platform::ReportItem &name = Row.record()->item(TitleColumn);
    TagQuickMenu(*main).rename(name.icon(), name.value().toString());
    SaveTreeTagProperties();
}

// Enter brings the tree forward from the tag view, F2 renames in the editor. F2 takes the same way
// as the button, so the trap and the update of the tool states apply to it as well.
void sidTag::rctRep_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift)
    constexpr int Enter = 13;
    constexpr int F2 = 113;
    platform::IgnoreErrors([&] {
        if (KeyCode == Enter && !isEditorShown())
            m_host->ShowTreeTab();
        else if (KeyCode == F2 && isEditorShown())
            Dock_CommandClick(Dock->tool(u"Rename"_s));
    });
}

// Marks a double click on an element with "/" for rctRep_MouseUp. On group rows and in the editor
// the mark is cleared, so none is left over from an earlier double click.
void sidTag::rctRep_RowDblClick(const platform::ReportRow &Row, int Column)
{
    Q_UNUSED(Column)
    // The tree comes to the front at the button's release, after the selection opened the row.
    rctRep->Tag = Row && !Row.isGroupRow() && !isEditorShown() ? u"/"_s : QString();
}

void sidTag::rctRep_MouseUp(int Button, int Shift, const QPoint &Position)
{
    Q_UNUSED(Button)
    Q_UNUSED(Shift)
    Q_UNUSED(Position)
    if (rctRep->Tag != u"/" || isEditorShown())
        return;
    // Cleared before switching, otherwise the release after the next single click would bring the
    // tree forward too.
    rctRep->Tag.clear();
    m_host->ShowTreeTab();
}

// Tints the row under the pointer in the tag view only. A selected row keeps its selection colour,
// which the tint would otherwise cover.
void sidTag::rctRep_BeforeDrawRow(const platform::ReportRow &Row,
                                  int Column,
                                  platform::ReportRowPaint &Paint)
{
    Q_UNUSED(Column)
    if (!isEditorShown() && !Row.isGroupRow() && Row == rctRep->hotRow() && !Paint.selected)
        Paint.backColour = HotRowColour;
}

void sidTag::Dock_ToolHover(CommandTool *Tool)
{
    // A null tool means that the pointer is over none; the hint is then called off with 0.
    Global::ShowToolHintInPaneTitle(Tool, this, Tool ? 1 : 0);
}

void sidTag::Dock_PopupWindowOpen(CommandTool *Tool)
{
    // Runs at every opening, so the picker is prepared anew each time with this panel as its
    // owner.
    if (Tool && Tool->key() == u"popAdd" && picker)
        picker->Init(this);
}

void sidTag::Dock_ClientResize()
{
    platform::IgnoreErrors([&] {
        // At 96 dpi a pixel is 15 twips, so the margin is 117 pixels: a panel 300 pixels wide
        // gives the box 183. At 150 the difference would be 33, and the lower limit of 60 applies.
        if (QComboBox *box = Dock->comboBox(u"cboFilter"_s))
            box->setFixedWidth(qMax(60, width() - platform::twipsToPixels(FilterBoxMargin)));
    });
}

void sidTag::resizeEvent(QResizeEvent *event)
{
    // The base class goes first; the box width is then worked out from the new width of the panel.
    QWidget::resizeEvent(event);
    Dock_ClientResize();
}

bool sidTag::eventFilter(QObject *watched, QEvent *event)
{
    // The pointer leaving a bar ends its tool's hint in the pane title.
    if (event->type() == QEvent::Leave && (watched == m_topBar || watched == m_bottomBar))
        Global::ShowToolHintInPaneTitle(nullptr, this, 0);
    // Nothing is swallowed here: the bars still get their Leave event.
    return QWidget::eventFilter(watched, event);
}

} // namespace qx
