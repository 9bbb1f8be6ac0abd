/*
 * Builds the bar above a calculation grid and moves text between its entry, its go-to box and the
 * cell at the grid's pointer. refreshFromCell fills entry and box from that cell; applyEntry
 * writes the entry back as text, formula, check box caption or link title. eventFilter hands keys
 * and focus changes to the handlers, which set a key code to 0 to swallow the key. The named cells
 * are held twice, in m_names and as list text in the go-to tool's tag, and storeList brings the
 * tag in line after a change. Typed names and entries are written only while the session's rEdit
 * is set.
 */
#include "FunctionBar.h"
#include "LinkCell.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "clsSpread.h"

#include <controls/OleColor.h>
#include <controls/SprSel.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalStyling.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/formula/FormulaDisplay.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;
using platform::CommandTool;
using platform::IgnoreErrors;

namespace {

// 46 is Delete as a key code but "." as a character. eventFilter therefore sends Delete to
// cboGoTo_KeyDown and characters to cboGoTo_KeyPress, and the two codes must not be mixed.
enum : int { KeyEnter = 13, KeyEscape = 27, KeyDelete = 46, ExclamationOk = 48 };

const QString GoToKey = u"cboGoTo"_s;
const QString FunctionListKey = u"popFuncList"_s;
// The side of the Insert Function, Cancel and Apply buttons.
constexpr int PictureButtonTwips = 285;
// Characters a name of the go-to box cannot hold; "|" and "~" would break its list text.
const QString RefusedInNames = u"&()=/\\´~+*#'^°?;<>|\""_s;

// The function list; its captions (name, arguments, short description) come with the bar's
// text table.
const char16_t *const Functions[]
        = {u"f1", u"f2", u"f3", u"f4", u"f5", u"f6", u"f7", u"f8", u"f9", u"f10", u"f11"};

// Switches the entries of the bar, not the bar itself. A key without a bar is passed over.
void setBarEnabled(platform::CommandBars &host, const QString &barKey, bool enabled)
{
    if (platform::CommandBar *bar = host.bar(barKey))
        for (platform::CommandEntry *entry : bar->entries())
            entry->setEnabled(enabled);
}

// A glyph as a 16 x 16 icon, for a theme that lacks the picture.
QPixmap glyphPicture(const QString &glyph, const QFont &font)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, glyph);
    return picture;
}

TWXHoverPic *pictureButton(QWidget *parent,
                           const QString &name,
                           const QString &theme,
                           const QString &toolTip,
                           const QString &fallback)
{
    auto *button = new TWXHoverPic(parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAutosize(false);
    button->setImageDown(StdPicture());
    button->setBackColor(OleColor::fromColor(parent->palette().color(QPalette::Window)));
    // The key is mapped to its theme icon before the picture is asked for under the same key. If
    // that gives a null icon, the fallback glyph is drawn instead, so the button is not left
    // blank.
    platform::Icons::mapToTheme(u"Calc."_s + name, theme);
    const QIcon icon = platform::Icons::picture(u"Calc."_s + name);
    button->setImageUp(StdPicture::icon(icon.isNull() ? glyphPicture(fallback, parent->font())
                                                      : icon.pixmap(16, 16)));
    const int side = platform::twipsToPixels(PictureButtonTwips);
    button->setFixedSize(side, side);
    return button;
}

} // namespace

FunctionBar::FunctionBar(CalcMemoEditor &editor, QWidget *parent)
    : TWXPane(parent)
    , m_editor(editor)
{
    setObjectName(u"panFunc"_s);
    createControls();
}

FunctionBar::~FunctionBar() = default;

// Has to run before createControls asks DockFunc for the toolbar. The go-to box is the one entry
// put on the bar, and isGoToBarEnabled counts on it being entry 1. The function list is a tool
// without a place on the bar; lblFunc_Click pops it up.
void FunctionBar::createDockFunc()
{
    DockFunc = new platform::CommandBars(this);
    DockFunc->setObjectName(u"DockFunc"_s);
    platform::CommandBar *bar = DockFunc->addBar(u"tbFunc"_s, platform::BarKind::ToolBar);
    bar->addEntry(DockFunc->addTool(GoToKey, platform::ToolKind::Combo));
    CommandTool *list = DockFunc->addTool(FunctionListKey, platform::ToolKind::Popup);
    for (const char16_t *key : Functions)
        list->addItem(DockFunc->addTool(QString::fromUtf16(key), platform::ToolKind::Button));
    // The bar lives in the calculation editor's page, wherever the memo window puts it.
    GlobalStyling::StyleDockBar(*DockFunc, GlobalStyling::DesignStyle, u"frmMemoDockFunc"_s);
    connect(DockFunc,
            &platform::CommandBars::CommandClick,
            this,
            &FunctionBar::DockFunc_CommandClick);
}

void FunctionBar::createControls()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(4);

    createDockFunc();
    panGoTo = new TWXPane(this);
    panGoTo->setObjectName(u"panGoTo"_s);
    auto *goToLayout = new QHBoxLayout(panGoTo);
    goToLayout->setContentsMargins(0, 0, 0, 0);
    QToolBar *toolBar = DockFunc->createToolBar(u"tbFunc"_s, panGoTo);
    toolBar->setObjectName(u"tbFunc"_s);
    toolBar->setMovable(false);
    goToLayout->addWidget(toolBar);
    layout->addWidget(panGoTo);
    // The box made for the tool is found by its object name, which is the tool's key. The filter
    // on its line edit is what brings typed keys to cboGoTo_KeyPress and cboGoTo_KeyDown.
    if (QComboBox *box = panGoTo->findChild<QComboBox *>(GoToKey)) {
        box->setMinimumContentsLength(10);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }

    picFunc = new QWidget(this);
    picFunc->setObjectName(u"picFunc"_s);
    auto *pictureLayout = new QHBoxLayout(picFunc);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->setSpacing(2);
    lblFunc = new QLabel(u"SUM"_s, picFunc);
    lblFunc->setObjectName(u"lblFunc"_s);
    lblFunc->setToolTip(u"SUM (number1, number2 ;...): sums up arguments"_s);
    lblFunc->setCursor(Qt::PointingHandCursor);
    lblFunc->installEventFilter(this);
    hovF[2] = pictureButton(picFunc,
                            u"hovF2"_s,
                            u"insert-math-expression"_s,
                            u"Insert Function"_s,
                            u"fx"_s);
    hovF[0] = pictureButton(picFunc, u"hovF0"_s, u"dialog-cancel"_s, u"Cancel"_s, u"✗"_s);
    hovF[1] = pictureButton(picFunc, u"hovF1"_s, u"dialog-ok-apply"_s, u"Apply"_s, u"✓"_s);
    // The order here is the order on screen, Insert Function first. The index goes to hovF_Click
    // unchanged, so the meaning of 0, 1 and 2 does not depend on the layout.
    for (int i : {2, 0, 1}) {
        pictureLayout->addWidget(hovF[size_t(i)]);
        connect(hovF[size_t(i)], &TWXHoverPic::Click, this, [this, i] { hovF_Click(i); });
    }
    // Both stay hidden until the entry gets the focus on a cell with a formula; see
    // txtFunc_GotFocus.
    hovF[0]->hide();
    hovF[1]->hide();
    pictureLayout->insertWidget(0, lblFunc);
    layout->addWidget(picFunc);

    txtFunc = new QLineEdit(this);
    txtFunc->setObjectName(u"txtFunc"_s);
    txtFunc->setFrame(false);
    txtFunc->installEventFilter(this);
    layout->addWidget(txtFunc, 1);
}

CommandTool *FunctionBar::cboGoTo() const
{
    return DockFunc->tool(GoToKey);
}

// Null when the box is not found or has no line edit, so callers must check.
QWidget *FunctionBar::goToEdit() const
{
    const QComboBox *box = panGoTo->findChild<QComboBox *>(GoToKey);
    return box ? box->lineEdit() : nullptr;
}

// Gives the tag, which keeps the old list while m_names is being changed. The undo calls rely on
// this: they must read it before storeList runs.
QString FunctionBar::listText() const
{
    return cboGoTo()->Tag().toString();
}

void FunctionBar::showNames()
{
    cboGoTo()->setComboItems(m_names.names());
}

void FunctionBar::loadList(const QString &cornerText)
{
    const QString text = cornerText.section(u'~', 0, 0);
    cboGoTo()->setTag(text);
    m_names = GoToList::fromListText(text);
    showNames();
}

// Ends every change made to m_names by typing or deleting a name. Without it the tag, and with it
// the text for the next undo step, would still describe the list before the change.
void FunctionBar::storeList()
{
    cboGoTo()->setTag(m_names.listText());
    showNames();
}

// Empties m_names and the tag together, so that the two copies of the list still agree. Nothing
// goes into the undo journal here.
void FunctionBar::clearAll()
{
    cboGoTo()->setText(QString());
    m_names.clear();
    cboGoTo()->setTag(QString());
    showNames();
    clearEntry();
}

void FunctionBar::clearEntry()
{
    // Unlike clear(), an empty text set leaves the entry unmodified: the user typed nothing.
    txtFunc->setText(QString());
}

void FunctionBar::setGoToText(const QString &text)
{
    cboGoTo()->setText(text);
}

QString FunctionBar::goToText() const
{
    return cboGoTo()->Text();
}

void FunctionBar::setGoToBarEnabled(bool enabled)
{
    setBarEnabled(*DockFunc, u"tbFunc"_s, enabled);
}

bool FunctionBar::isGoToBarEnabled() const
{
    const platform::CommandBar *bar = DockFunc->bar(u"tbFunc"_s);
    return bar && bar->entryAt(1) && bar->entryAt(1)->Enabled();
}

// While cells are being picked for a formula, the format bar and the go-to box are both off.
// Outside that mode the go-to box is on for everyone, the format bar only for a user who may edit.
void FunctionBar::enableBarsForMode()
{
    const bool picking = m_editor.spread().SelMode();
    setBarEnabled(m_editor.host().DockFormat(),
                  u"FormatXL"_s,
                  m_editor.host().session().rEdit && !picking);
    setGoToBarEnabled(!picking);
}

// Returning true keeps an event from the watched control. Focus events of the entry return false
// after their handler ran, so that the line edit still does its own focus work.
bool FunctionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblFunc && event->type() == QEvent::MouseButtonRelease) {
        lblFunc_Click();
        return true;
    }
    if (watched == txtFunc) {
        if (event->type() == QEvent::FocusIn)
            txtFunc_GotFocus();
        else if (event->type() == QEvent::FocusOut)
            txtFunc_LostFocus();
        else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Only Enter and Escape go to the handler. All other keys keep 0 and pass to the line
            // edit, which does the typing itself.
            int ascii = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? KeyEnter
                        : key->key() == Qt::Key_Escape                              ? KeyEscape
                                                                                    : 0;
            if (ascii != 0) {
                txtFunc_KeyPress(ascii);
                return ascii == 0;
            }
        }
        return false;
    }
    if (watched == goToEdit() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete) {
            // The handler leaves the code at 46, so the result is false and the line edit gets the
            // Delete as well: a name is taken off the list and the text is edited as usual.
            int code = KeyDelete;
            cboGoTo_KeyDown(code, platform::VirtualKeys::shiftState(key->modifiers()));
            return code == 0;
        }
        // Keys without text, such as the arrows, stay at 0 and pass on. Other keys are judged by
        // the first character of their text.
        int ascii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            ascii = KeyEnter;
        else if (!key->text().isEmpty())
            ascii = key->text().at(0).unicode();
        if (ascii == 0)
            return false;
        cboGoTo_KeyPress(ascii);
        return ascii == 0;
    }
    return TWXPane::eventFilter(watched, event);
}

// --- the go-to box ---------------------------------------------------------------------------

void FunctionBar::cboGoTo_KeyPress(int &KeyAscii)
{
    // ":" is not among the refused characters because a range such as A1:B3 needs it; goToEnter
    // turns it away in names.
    if (KeyAscii > 0 && RefusedInNames.contains(QChar(KeyAscii))) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != KeyEnter)
        return;
    KeyAscii = 0;
    const QWidget *edit = goToEdit();
    const QString typed = edit ? static_cast<const QLineEdit *>(edit)->text() : goToText();
    goToEnter(typed.trimmed());
}

// An address within the sheet wins: the grid goes there, and such a text can't become a name. Any
// other text without ":" names the current selection, even if the list already holds that name.
// Jumping to a named cell is the work of DockFunc_CommandClick, when the name is picked from the
// list.
void FunctionBar::goToEnter(const QString &typed)
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    clsSpread &spread = m_editor.spread();
    const CellAddress a = CellAddress::read(typed);
    if (a.isGood(grid.sheet().maxColumns(), grid.sheet().maxRows())) {
        G::RedrawGuard redraw(grid);
        spread.GoToCell(a.col, a.row);
        if (a.isRange) {
            // A range may be typed from any corner. normalized() orders the ends, so B5:A1 selects
            // the same block as A1:B5.
            const G::CellRange block = G::CellRange{a.col, a.row, a.col2, a.row2}.normalized();
            grid.setSelection(block);
            spread.Spr_SelChange(block.col, block.row, block.col2, block.row2, 0, 0);
        }
        setGoToText(typed.toUpper());
        m_editor.UpdateGridTB(true);
        // Set once more after the refresh, so that the typed range is what remains in the box. For
        // a single cell the refresh has the last word and may show the cell's name instead.
        if (a.isRange)
            setGoToText(typed.toUpper());
        return;
    }
    if (typed.contains(u':')) {
        Global::ShowMsg(u"You either need a valid cell reference or a valid name."_s,
                        ExclamationOk,
                        u"Invalid Entry."_s);
        return;
    }
    nameSelection(typed);
}

// Gives the selected cell or block a name, renames it, or takes its name away when the text is
// empty. Entries are looked up by address, so a cell that has a name gets the new one in its place
// and not a second one.
void FunctionBar::nameSelection(const QString &name)
{
    // Names are stored with the memo: only a user who may edit it gives them.
    if (!m_editor.host().session().rEdit)
        return;
    G::SpreadGrid &grid = *m_editor.sprGrid;
    clsSpread &spread = m_editor.spread();
    const G::CellRange s = grid.sheet().resolve(grid.selection());
    const bool block = s.col != s.col2 || s.row != s.row2;
    const QString address = block ? CellAddress::blockOf(s.col, s.row, s.col2, s.row2)
                                  : CellAddress::of(grid.activeCol(),
                                                    grid.activeRow(),
                                                    grid.activeCol(),
                                                    grid.activeRow());
    const int found = m_names.indexOfAddress(address);
    // The same name again, in whatever case, changes nothing: typing "total" on a cell named
    // "Total" adds no undo step and only returns the focus to the grid.
    if (found >= 0) {
        if (!name.isEmpty()
            && m_names.entries().at(found).name.compare(name, Qt::CaseInsensitive) == 0) {
            grid.setFocus(Qt::OtherFocusReason);
            return;
        }
        // The undo step takes the list text as it was, so it has to come before storeList writes
        // the new one.
        spread.AddUndoGoToBox(listText());
        if (name.isEmpty())
            m_names.removeAt(found);
        else
            m_names.rename(found, address, name);
    } else if (!name.isEmpty()) {
        spread.AddUndoGoToBox(listText());
        m_names.append(address, name);
    } else if (listText().size() < 2) {
        // An empty name on an unnamed cell while the list is empty: there is nothing to remove and
        // nothing to undo.
        return;
    } else {
        spread.AddUndoGoToBox(listText());
    }
    grid.setFocus(Qt::OtherFocusReason);
    storeList();
    spread.SetUndoRedoStatus();
}

// Takes a name off the list when the box holds exactly a listed name. With any other text in the
// box, Delete is plain editing and the list stays as it is.
void FunctionBar::cboGoTo_KeyDown(int &KeyCode, int)
{
    if (KeyCode != KeyDelete || !m_editor.host().session().rEdit)
        return;
    const int found = m_names.indexOfName(goToText());
    if (found < 0)
        return;
    // The removal goes into the list text and the journal at once, so that a save keeps it and
    // an undo brings the name back.
    clsSpread &spread = m_editor.spread();
    spread.AddUndoGoToBox(listText());
    m_names.removeAt(found);
    storeList();
    spread.SetUndoRedoStatus();
}

// Serves two kinds of tools: a pick in the go-to box moves the grid to the named cells, and a pick
// in the function list sets the current function. The steps of a jump stand in separate
// IgnoreErrors blocks, so that an error in one does not keep the last block from turning redraw on
// again.
void FunctionBar::DockFunc_CommandClick(CommandTool *Command)
{
    if (!Command)
        return;
    G::SpreadGrid &grid = *m_editor.sprGrid;
    if (Command->kind() == platform::ToolKind::Combo) {
        if (Command->key().compare(GoToKey, Qt::CaseInsensitive) != 0)
            return;
        const QString picked = Command->Text();
        const int found = m_names.indexOfName(picked);
        CellAddress a;
        IgnoreErrors([&] {
            DockFunc->setRedraw(false);
            if (found >= 0)
                a = CellAddress::read(m_names.entries().at(found).address);
            grid.setRedraw(false);
        });
        IgnoreErrors([&] {
            const int cols = grid.sheet().maxColumns(), rows = grid.sheet().maxRows();
            // From here a column of 0 means "no target" and leads to the message. A range whose
            // start fits but whose end lies beyond the sheet only loses its end: with 100 rows,
            // B2:C500 goes to B2 and selects no block.
            if (a.col > 0 && a.row > 0 && (!a.isRange || (a.col2 > 0 && a.row2 > 0))) {
                if (a.col > cols || a.row > rows)
                    a.col = 0;
                if (a.isRange && (a.col2 > cols || a.row2 > rows))
                    a.col2 = 0;
            } else {
                a.col = 0;
            }
        });
        if (a.col != 0) {
            IgnoreErrors([&] {
                m_editor.spread().GoToCell(a.col, a.row);
                if (a.isRange && a.col2 != 0) {
                    const G::CellRange block = G::CellRange{a.col, a.row, a.col2, a.row2}
                                                       .normalized();
                    grid.setSelection(block);
                    m_editor.spread()
                            .Spr_SelChange(block.col, block.row, block.col2, block.row2, 0, 0);
                }
                grid.setFocus(Qt::OtherFocusReason);
                m_editor.UpdateGridTB(true);
                // Comes after UpdateGridTB, whose refresh writes to the box too; the picked name
                // has to be the last text set.
                setGoToText(picked);
            });
        } else {
            IgnoreErrors([&] {
                Global::ShowMsg(u"Target is outside of the Range."_s,
                                ExclamationOk,
                                u"Invalid Target."_s);
            });
        }
        IgnoreErrors([&] {
            grid.setRedraw(true);
            DockFunc->setRedraw(true);
        });
        return;
    }
    if (!Command->key().startsWith(u'f', Qt::CaseInsensitive))
        return;
    const QString caption = Command->Caption();
    // The name is what stands before the first bracket: "SUM (number1, number2 ;...)" gives "SUM".
    const QString name = caption.section(u'(', 0, 0).trimmed();
    IgnoreErrors([&] {
        lblFunc->setText(name);
        lblFunc->setToolTip(caption);
    });
    IgnoreErrors([&] {
        const QString entry = txtFunc->text();
        // Picking another function rewrites an entry that is already a call, while Cancel is
        // showing. The old arguments are dropped for the selected block: "=SUM(A1:A3)" becomes the
        // picked name with the address of the present selection in brackets. Any other entry stays
        // as typed.
        if (entry.endsWith(u')') && entry.contains(u'(') && hovF[0]->isVisible()) {
            const G::CellRange s = grid.sheet().resolve(grid.selection());
            txtFunc->setText(u"="_s + name + u"("_s
                             + CellAddress::blockOf(s.col, s.row, s.col2, s.row2) + u")"_s);
        }
    });
}

// --- the function picker ---------------------------------------------------------------------

void FunctionBar::lblFunc_Click()
{
    m_editor.spread().ShowPopup(FunctionListKey, *DockFunc);
}

// All three buttons first drop the selection border and switch off a format painter in use, so
// that its special pointer does not linger over the grid. Cancel and Insert Function then set the
// bars for the mode they leave or enter.
void FunctionBar::hovF_Click(int Index)
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    clsSpread &spread = m_editor.spread();
    m_editor.GridSelBorder(-1);
    if (Global::FormatPainterTool && Global::FormatPainterTool->Checked() == 1) {
        Global::FormatPainterTool->setChecked(0);
        grid.setCursorStyle(G::SpreadGrid::CursorCells, G::SpreadGrid::CursorDefault);
    }
    switch (Index) {
    case 0:
        spread.setSelMode(false);
        break;
    case 1: {
        // Read before picking mode ends and put back after it, so that Enter applies the text that
        // stood in the entry at the click, whatever leaving the mode writes there.
        const QString typed = txtFunc->text();
        grid.setRedraw(false);
        if (spread.SelMode())
            spread.setSelMode(false);
        txtFunc->setText(typed);
        int key = KeyEnter;
        txtFunc_KeyPress(key);
        return; // the Enter handling enables the bars itself
    }
    case 2: {
        // Columns and rows of cells start at 1, so an active cell of 0 is raised to 1. The pointer
        // is moved along with the active cell because applyEntry writes to the cell at the
        // pointer.
        const int col = std::max(grid.activeCol(), 1), row = std::max(grid.activeRow(), 1);
        grid.pointer().col = col;
        grid.pointer().row = row;
        grid.setActiveCell(col, row);
        spread.setSelMode(true);
        m_editor.GridSelBorder(0xFF0000);
        m_editor.SprSel->setBackColor(0xC2FFFF);
        break;
    }
    default:
        return;
    }
    enableBarsForMode();
}

// --- the formula entry -----------------------------------------------------------------------

void FunctionBar::txtFunc_GotFocus()
{
    // refreshFromCell sets the marker, so the two buttons come up for a cell with a formula and
    // stay away for plain values and links.
    hovF[0]->setVisible(CancelApplyMarker);
    hovF[1]->setVisible(CancelApplyMarker);
}

void FunctionBar::txtFunc_LostFocus()
{
    // Picking cells takes the focus from the entry. The buttons must outlast that, or the formula
    // could be neither applied nor cancelled by them.
    if (m_editor.spread().SelMode())
        return;
    hovF[0]->setVisible(false);
    hovF[1]->setVisible(false);
}

// Escape drops what was typed by showing the cell's content again. Enter writes the entry through
// applyEntry and gives the focus back to the grid; without the right to edit it only shows the
// cell's content again. Both keys are swallowed.
void FunctionBar::txtFunc_KeyPress(int &KeyAscii)
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    if (KeyAscii == KeyEscape) {
        KeyAscii = 0;
        m_editor.UpdateGridTB(true);
        grid.setFocus(Qt::OtherFocusReason);
        return;
    }
    if (KeyAscii != KeyEnter)
        return;
    KeyAscii = 0;
    // The entry writes cells: only for a user who may edit the memo.
    if (!m_editor.host().session().rEdit) {
        m_editor.UpdateGridTB(true);
        return;
    }
    if (!m_editor.spread().OnlyOneValidCell())
        return;
    applyEntry();
    IgnoreErrors([&] {
        // Apply in hovF_Click arrives here after picking mode, in which both bars were off, and
        // leaves switching them on to this block.
        setBarEnabled(m_editor.host().DockFormat(), u"FormatXL"_s, m_editor.host().session().rEdit);
        setGoToBarEnabled(true);
        grid.setFocus(Qt::OtherFocusReason);
        grid.setRedraw(true);
    });
}

void FunctionBar::commitTypedEntry()
{
    // Showing a cell's content clears the flag: only the user's own typing sets it. A function
    // call being built by selecting cells is no typed entry.
    if (!txtFunc->isModified() || m_editor.spread().SelMode())
        return;
    // Cleared before the checks, so that one typed text is tried once: a second call finds nothing
    // to write unless the user typed again.
    txtFunc->setModified(false);
    if (!m_editor.host().session().rEdit || !m_editor.spread().OnlyOneValidCell())
        return;
    applyEntry();
    m_editor.sprGrid->setRedraw(true);
}

// Writes the entry to the cell at the pointer, by what the cell holds: a link gets a new title, a
// check box a new caption, any other cell a text or formula. It does not check rights or the
// selection itself; both callers test rEdit and OnlyOneValidCell first.
void FunctionBar::applyEntry()
{
    G::SpreadGrid &grid = *m_editor.sprGrid;
    clsSpread &spread = m_editor.spread();
    G::Sheet &sheet = grid.sheet();
    const QString typed = txtFunc->text();
    const int col = grid.pointer().col, row = grid.pointer().row;
    const QString formula = sheet.formula(col, row);
    if (!formula.startsWith(u"url("_s, Qt::CaseInsensitive)) {
        if (sheet.cellType(col, row) == G::CellType::CheckBox) {
            // The entry of a check box is its caption.
            IgnoreErrors([&] {
                int r = row, c = col, r2 = row, c2 = col;
                spread.AddUndoData(r, c, r2, c2, 1);
                sheet.applyFormat(G::CellRange::cell(col, row),
                                  G::FormatLayer().setCheckCaption(typed));
                spread.SetUndoRedoStatus();
                m_editor.UpdateGridTB(true);
            });
            return;
        }
        // The write is framed by Spr_EditMode with 1 before and 0 after, as a start and end of
        // editing in the cell. Recalculation follows the end, when the new content is in place.
        IgnoreErrors([&] { spread.Spr_EditMode(col, row, 1, true); });
        IgnoreErrors([&] {
            // A cell of type Edit takes the typed text as it is, even with a leading "=". For
            // other types, text with "=" first makes the cell an Edit cell and is then translated
            // and set as a value; text without it keeps the cell's type.
            if (sheet.cellType(col, row) == G::CellType::Edit || !typed.startsWith(u'=')) {
                sheet.setText(col, row, typed);
            } else {
                sheet.applyFormat(G::CellRange::cell(col, row),
                                  G::FormatLayer().setType(G::CellType::Edit));
                sheet.setValue(col,
                               row,
                               G::Value::text(u"="_s + clsSpread::CellFormelDeuEngl(typed, false)));
            }
        });
        IgnoreErrors([&] {
            spread.Spr_EditMode(col, row, 0, true);
            sheet.recalculate();
        });
        return;
    }
    // A link cell: the entry is its title, the target stays.
    IgnoreErrors([&] {
        if (typed.contains(u'"')) {
            m_editor.UpdateGridTB(true); // a quote would end the title early
            return;
        }
        int r = row, c = col, r2 = row, c2 = col;
        // The undo data is taken while the cell still has the old title; after setFormula it would
        // be lost.
        spread.AddUndoData(r, c, r2, c2, 1);
        sheet.setFormula(col, row, LinkCell::Formula(LinkCell::Read(formula)->target, typed));
        spread.SetUndoRedoStatus();
        m_editor.UpdateGridTB(true);
    });
}

// --- what the bar shows for a cell -----------------------------------------------------------

void FunctionBar::refreshFromCell()
{
    const G::SpreadGrid &grid = *m_editor.sprGrid;
    const G::Sheet &sheet = grid.sheet();
    const int col = m_editor.sprGrid->pointer().col, row = m_editor.sprGrid->pointer().row;
    const QChar decimal = Global::GridDecimalChar.isEmpty() ? u'.' : Global::GridDecimalChar.at(0);
    if (col >= 1 && row >= 1) {
        const QString formula = sheet.formula(col, row);
        const G::CellFormat format = sheet.format(col, row);
        // A link has a formula too, but is not shown as one: it falls through to the branches
        // below, which go by the cell's type, and the marker goes off.
        if (!formula.isEmpty() && !formula.startsWith(u"url("_s, Qt::CaseInsensitive)) {
            CancelApplyMarker = true;
            const QString f = G::FormulaDisplay::toRegional(formula, decimal);
            txtFunc->setText(u"="_s + clsSpread::CellFormelDeuEngl(u"="_s + f, false));
        } else if (format.type == G::CellType::Number) {
            QString value = sheet.valueText(col, row);
            // The value text has a point as decimal sign, so 1.5 is shown as 1,5 where the grid
            // uses a comma.
            if (decimal == u',')
                value.replace(u'.', u',');
            txtFunc->setText(value);
            CancelApplyMarker = false;
        } else if (format.type == G::CellType::CheckBox) {
            txtFunc->setText(format.checkCaption);
            CancelApplyMarker = false;
        } else {
            txtFunc->setText(sheet.text(col, row));
            CancelApplyMarker = false;
        }
    }
    refreshGoToText(col, row);
}

// Leaves the box alone while a block, a whole column or a whole row is selected, so that a typed
// range or a picked name stays readable there.
void FunctionBar::refreshGoToText(int col, int row)
{
    const G::CellRange s = m_editor.sprGrid->selection();
    if (s.col != s.col2 || s.row != s.row2 || s.col == G::All || s.row == G::All)
        return;
    if (col < 1 || row < 1) {
        setGoToText(QString());
        return;
    }
    const QString address = CellAddress::of(col, row, col, row);
    // A name given to the cell goes before its address: a cell A1 named Total shows "Total", and
    // without a name its address.
    const int named = m_names.indexOfAddress(address);
    setGoToText(named >= 0 ? m_names.entries().at(named).name : address);
}

} // namespace qx
