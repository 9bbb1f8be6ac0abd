/*
 * Offers the tags that the quick menu lacks and inserts the selected ones into it. Init fills the
 * list from the panel's source bag, while names and pictures for the menu and the icons come
 * through the program bag. A tag's number travels as the icon number of its row: Init stores it
 * there and cmdOK_Click hands it to the menu. After the inserts the calling panel is initialised
 * again and saved. The filter box keeps no flag for its placeholder; the text colour alone tells
 * placeholder from typed text.
 */
#include "frmTagAddItem.h"

#include "TagQuickMenu.h"
#include "TagsPanelHost.h"
#include "sidTag.h"

#include <core/MSubclass.h>
#include <core/TagsFile.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

const QColor WindowColour(239, 237, 225);
const QColor SelectedColour(251, 209, 90);
const QColor HotRowColour(220, 221, 222);
// Also the mark by which showsPlaceholder() knows the placeholder, so the colour for typed text
// must differ from it; otherwise typed text would never filter.
const QColor PlaceholderColour(128, 128, 128);
const QString Placeholder = u"<Search Filter>"_s;

// The designed layout, twips.
constexpr int DesignedWidth = 2805;
constexpr int DesignedHeight = 4470;
constexpr int StripHeight = 465;
constexpr int FilterLeft = 90;
constexpr int FilterTop = 90;
constexpr int FilterHeight = 285;
constexpr int OkWidth = 645;
constexpr int OkHeight = 330;
constexpr int OkTop = 75;
constexpr int OkRightMargin = 15; // pixels

int px(int twips)
{
    return platform::twipsToPixels(twips);
}

} // namespace

frmTagAddItem::frmTagAddItem(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"frmTagAddItem"_s);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, WindowColour);
    setPalette(colours);
    createControls();
    Form_Load();
}

frmTagAddItem::~frmTagAddItem() = default;

QSize frmTagAddItem::sizeHint() const
{
    return {px(DesignedWidth), px(DesignedHeight)};
}

void frmTagAddItem::createControls()
{
    rctRep = new platform::ReportList(this);
    rctRep->setObjectName(u"rctRep"_s);
    pan = new QWidget(this);
    pan->setObjectName(u"pan"_s);
    lin = new QFrame(pan);
    lin->setObjectName(u"lin"_s);
    lin->setFrameShape(QFrame::HLine);
    lin->setFixedHeight(1);
    lin->setAutoFillBackground(true);
    QPalette line = lin->palette();
    line.setColor(QPalette::Window, PlaceholderColour);
    lin->setPalette(line);
    txtFilter = new QLineEdit(pan);
    txtFilter->setObjectName(u"txtFilter"_s);
    txtFilter->installEventFilter(this);
    cmdOK = new QPushButton(u"&OK"_s, pan);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setEnabled(false);

    connect(cmdOK, &QPushButton::clicked, this, &frmTagAddItem::cmdOK_Click);
    connect(txtFilter, &QLineEdit::textChanged, this, &frmTagAddItem::txtFilter_Change);
    connect(rctRep,
            &platform::ReportList::SelectionChanged,
            this,
            &frmTagAddItem::rctRep_SelectionChanged);
    connect(rctRep, &platform::ReportList::RowDblClick, this, &frmTagAddItem::rctRep_RowDblClick);
    rctRep->setRowPaintHook(
            [this](const platform::ReportRow &row, int, platform::ReportRowPaint &paint) {
                rctRep_BeforeDrawRow(row, paint);
            });
}

void frmTagAddItem::Form_Load()
{
    platform::ReportColumn *name = rctRep->addColumn(0, u"Bez"_s, 50, true);
    name->setAutoSize(true);
    name->setEditable(false);
    rctRep->setSortOrder({{0, true}});
    rctRep->setHeaderVisible(false);
    rctRep->setGroupBoxVisible(false);
    rctRep->setBackColour(WindowColour);
    rctRep->setSelectedColours(SelectedColour, Qt::black);
    rctRep->setEmptyText(u"No other Tags."_s);
    rctRep->setMultipleSelection(true);
    // Setting the text runs txtFilter_Change, which populates the list, so the column is set up
    // before this.
    showPlaceholder();
    resize(sizeHint());
}

void frmTagAddItem::registerPictures(sidTag &panel)
{
    // The flag is set only after the loop has run: without a program bag the next Init tries
    // again, and once the pictures are in, later calls return here.
    if (m_picturesRegistered)
        return;
    const platform::PropertyBag *program = panel.host().programBag();
    if (!program)
        return;
    const int last = program->ReadProperty(TagsFile::CountKey).toInt();
    for (int n = TagsFile::FirstTag; n <= last; ++n)
        rctRep->setIcon(n, panel.host().treePicture(n));
    m_picturesRegistered = true;
}

// A null panel leaves the records cleared and cmdOK_Click without a target.
void frmTagAddItem::Init(sidTag *QuellForm)
{
    m_quellForm = QuellForm;
    rctRep->clearRecords();
    if (!QuellForm)
        return;
    registerPictures(*QuellForm);
    // An error while reading ends the filling early; the rows added so far are still shown by
    // populate() below.
    platform::IgnoreErrors([&] {
        platform::CommandBars *main = QuellForm->host().mainBars();
        const platform::PropertyBag *source = QuellForm->sourceBag();
        if (!main || !source)
            return;
        // The quick menu's tags and the 0 of "Without Tag".
        const QList<TagsFile::MenuEntry> inMenu = TagQuickMenu(*main).fileEntries();
        QSet<int> taken;
        for (const TagsFile::MenuEntry &entry : inMenu)
            taken.insert(entry.tag);
        const int count = source->ReadProperty(TagsFile::CountKey).toInt();
        for (int n = TagsFile::FirstTag; n <= count; ++n) {
            if (taken.contains(n))
                continue;
            // The icon number is the tag number. It picks the picture set in registerPictures and
            // is what cmdOK_Click later passes to the menu.
            rctRep->addRecord()
                    .addItem(source->ReadProperty(TagsFile::BezKey(n)).toString())
                    .setIcon(n);
        }
    });
    rctRep->populate();
    cmdOK->setEnabled(false);
    rctRep->setFocus();
}

void frmTagAddItem::cmdOK_Click()
{
    // A QPointer, so it is null if the panel was destroyed after Init.
    sidTag *panel = m_quellForm;
    if (!panel)
        return;
    MSubclass::Hourglass(true);
    panel->Dock->setRedraw(false);
    platform::CommandBars *main = panel->host().mainBars();
    const platform::PropertyBag *program = panel->host().programBag();
    if (main && program) {
        TagQuickMenu menu(*main);
        // Each one above the focused row, so the one handled last ends up on top; without a
        // focused row each one after the others, in the order handled.
        const platform::ReportRow focused = panel->rctRep->focusedRow();
        // The index counts from 0 and the menu position from 1. With the focused row at index 2,
        // tags A, B and C all go in at position 3, each pushing the earlier ones down: C, B, A,
        // then the focused row. Without a focused row the end position is asked for again for each
        // tag.
        for (const platform::ReportRow &row : rctRep->selectedRows()) {
            const platform::ReportRecord *record = row.record();
            if (!record)
                continue;
            // Trapped row by row, so that one tag that fails does not keep the others out.
            platform::IgnoreErrors([&] {
                const int position = focused ? focused.index() + 1 : menu.endPosition();
                menu.insert(position,
                            record->item(0).icon(),
                            record->item(0).value().toString(),
                            *program);
            });
        }
    }
    panel->rctRep->setFocus();
    panel->Dock->setRedraw(true);
    panel->Init(/*bSetFocused*/ true);
    panel->SaveTreeTagProperties();
    MSubclass::Hourglass(false);
    // The drop-down closes; the panel's list takes the keys.
    if (auto *dropDown = qobject_cast<QMenu *>(window()))
        dropDown->hide();
    panel->rctRep->setFocus();
}

void frmTagAddItem::rctRep_SelectionChanged()
{
    cmdOK->setEnabled(!rctRep->selectedRows().isEmpty());
}

// Goes by the button's state, not by the row clicked: all selected rows are added, and nothing
// happens while none is selected.
void frmTagAddItem::rctRep_RowDblClick(const platform::ReportRow &Row, int Column)
{
    Q_UNUSED(Row)
    Q_UNUSED(Column)
    if (cmdOK->isEnabled())
        cmdOK_Click();
}

void frmTagAddItem::rctRep_BeforeDrawRow(const platform::ReportRow &Row,
                                         platform::ReportRowPaint &Paint)
{
    // The selection colour wins over the hover colour.
    if (Row == rctRep->hotRow() && !Paint.selected) {
        Paint.backColour = HotRowColour;
        Paint.textColour = Qt::black;
    }
}

// --- the filter box -----------------------------------------------------------------------------

bool frmTagAddItem::showsPlaceholder() const
{
    return txtFilter->palette().color(QPalette::Text) == PlaceholderColour;
}

// The colour must change before the text: setText runs txtFilter_Change at once, which would
// otherwise filter the list by the placeholder's own words.
void frmTagAddItem::showPlaceholder()
{
    QPalette colours = txtFilter->palette();
    colours.setColor(QPalette::Text, PlaceholderColour);
    txtFilter->setPalette(colours);
    txtFilter->setText(Placeholder);
}

void frmTagAddItem::txtFilter_Change()
{
    rctRep->setFilterText(showsPlaceholder() ? QString() : txtFilter->text());
    rctRep->populate();
}

// Takes the placeholder away when the box gets the focus and puts it back when it is left empty.
// The event is passed on in either case, so the box still handles its focus itself.
bool frmTagAddItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFilter) {
        if (event->type() == QEvent::FocusIn && showsPlaceholder()) {
            QPalette colours = txtFilter->palette();
            colours.setColor(QPalette::Text, palette().color(QPalette::ButtonText));
            txtFilter->setPalette(colours);
            txtFilter->clear();
        } else if (event->type() == QEvent::FocusOut && txtFilter->text().isEmpty()) {
            showPlaceholder();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTagAddItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmTagAddItem::Form_Resize()
{
    platform::IgnoreErrors([&] {
        // At 96 dpi, with 15 twips to the pixel, the designed size is 187 by 298 pixels and the
        // strip 31 high. The button is 43 wide and starts at 187 - 43 - 15 = 129; the filter box
        // starts at 6 and is 129 - 12 = 117 wide, which leaves 6 pixels before the button.
        const int strip = px(StripHeight);
        pan->setGeometry(0, height() - strip, width(), strip);
        lin->setGeometry(0, 0, width(), 1);
        // Never negative, even when the window is lower than the strip.
        rctRep->setGeometry(0, 0, width(), qMax(0, height() - strip));
        cmdOK->setGeometry(width() - px(OkWidth) - OkRightMargin,
                           px(OkTop),
                           px(OkWidth),
                           px(OkHeight));
        const int left = px(FilterLeft);
        txtFilter->setGeometry(left,
                               px(FilterTop),
                               qMax(0, cmdOK->x() - 2 * left),
                               px(FilterHeight));
    });
}

} // namespace qx
