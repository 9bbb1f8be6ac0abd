/*
 * Lets the user pick a table style or mix one from colours and switches, shows it in a small
 * preview grid and applies it to the memo's selection. The state lives in m_colors, the check
 * boxes, the row mode box and the current list row; options() packs it for TableStyles::Apply().
 * Each change ends in ApplyStyle(true), which styles the preview only, and the Apply button calls
 * ApplyStyle(false). List row 0 stands for a custom mix: a change of a colour or switch selects
 * it, while a built-in style overwrites the colours and switches.
 */
#include "frmSprFormatVorlage.h"

#include "CalcMemoEditor.h"
#include "clsSpread.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalWindows.h>
#include <platform/grid/SpreadGrid.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace G = platform::grid;

namespace {

constexpr int White = 16777215;
constexpr int PreviewSize = 7; // the styled block is columns and rows 2 to 6
constexpr int DefaultTableFormat = 1;
// The options that have a check box. The other entries of chkOption stay null, so a loop over all
// eight must test the pointer.
const std::array<int, 4> CheckIndexes{0, 2, 5, 7};

QColor fromColourValue(int v)
{
    // Red sits in the lowest byte: 255 is pure red, 65280 pure green and 16711680 pure blue.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Captions in row mode and the words each exchanges with column mode.
struct CaptionWords
{
    const char16_t *rowWords;
    const char16_t *columnWords;
};

} // namespace

frmSprFormatVorlage::frmSprFormatVorlage(CalcMemoEditor &editor, QWidget *owner)
    : QDialog(owner)
    , m_editor(editor)
{
    setObjectName(u"frmSprFormatVorlage"_s);
    setWindowTitle(u" Table Format Template"_s);
    createControls();
    Form_Load();
}

frmSprFormatVorlage::~frmSprFormatVorlage() = default;

void frmSprFormatVorlage::createControls()
{
    fraInf = new QGroupBox(u"Format Options"_s, this);
    fraInf->setObjectName(u"fraInf"_s);
    auto *options = new QGridLayout(fraInf);
    // One entry per option. picker indexes color, chkOption and m_colors; label indexes lblInf and
    // counts only in entries without a check box. The others leave it at 0, the index of the
    // preview caption.
    const struct
    {
        int picker;
        bool check;
        int label;
        const char16_t *caption;
    } lines[] = {
            {0, true, 0, u".............. Header Background Color"},
            {1, false, 1, u"Header Text Color"},
            {2, true, 0, u"............... Footer Background Color"},
            {3, false, 2, u"Footer Text Color"},
            {4, false, 4, u"Even Rows - Background Color"},
            {5, true, 0, u"Odd Rows - Background Color"},
            {6, false, 3, u"Rows Text Color"},
            {7, true, 0, u".......................... Cell Border Color"},
    };
    int row = 0;
    for (const auto &line : lines) {
        const QString caption = QString::fromUtf16(line.caption);
        QWidget *front = nullptr;
        if (line.check) {
            auto *box = new QCheckBox(caption, fraInf);
            box->setObjectName(u"chkOption%1"_s.arg(line.picker));
            chkOption[size_t(line.picker)] = box;
            // clicked() and not toggled(): it comes from the user only, so code can set the boxes
            // without chkOption_Click() switching the list to Custom.
            connect(box, &QCheckBox::clicked, this, [this, i = line.picker] { chkOption_Click(i); });
            front = box;
        } else {
            auto *label = new QLabel(caption, fraInf);
            label->setObjectName(u"lblInf%1"_s.arg(line.label));
            lblInf[size_t(line.label)] = label;
            front = label;
        }
        auto *picker = new QToolButton(fraInf);
        picker->setObjectName(u"color%1"_s.arg(line.picker));
        picker->setFixedSize(48, 20);
        color[size_t(line.picker)] = picker;
        connect(picker, &QToolButton::clicked, this, [this, i = line.picker] { color_Click(i); });
        options->addWidget(front, row, 0);
        options->addWidget(picker, row, 1);
        ++row;
    }
    chkRowColFormat = new QCheckBox(u"Row formatting"_s, this);
    chkRowColFormat->setObjectName(u"chkRowColFormat"_s);
    // Set before the connection below, as the handler would draw the preview, which does not exist
    // yet.
    chkRowColFormat->setChecked(true);
    connect(chkRowColFormat, &QCheckBox::toggled, this, &frmSprFormatVorlage::chkRowColFormat_Click);

    lstStil = new QListWidget(this);
    lstStil->setObjectName(u"lstStil"_s);
    lstStil->setMinimumWidth(260);
    connect(lstStil, &QListWidget::currentRowChanged, this, &frmSprFormatVorlage::lstStil_Click);
    lblInf[0] = new QLabel(u"Preview (5x5 table):"_s, this);
    lblInf[0]->setObjectName(u"lblInf0"_s);
    SprPreview = new G::SpreadGrid(this);
    SprPreview->setObjectName(u"SprPreview"_s);
    SprPreview->setMinimumSize(300, 150);
    fillPreview();

    for (int i = 0; i < 2; ++i) {
        cmdAction[size_t(i)] = new QPushButton(i == 0 ? u"&Apply"_s : u"Cancel"_s, this);
        cmdAction[size_t(i)]->setObjectName(u"cmdAction%1"_s.arg(i));
        connect(cmdAction[size_t(i)], &QPushButton::clicked, this, [this, i] {
            cmdAction_Click(i);
        });
    }
    cmdAction[0]->setDefault(true);

    auto *left = new QVBoxLayout;
    left->addWidget(fraInf);
    left->addWidget(chkRowColFormat);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(lstStil, 1);
    right->addWidget(lblInf[0]);
    right->addWidget(SprPreview);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAction[0]);
    buttons->addWidget(cmdAction[1]);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addLayout(buttons);
}

void frmSprFormatVorlage::fillPreview()
{
    G::Sheet &sheet = SprPreview->sheet();
    sheet.setMaxColumns(PreviewSize);
    sheet.setMaxRows(PreviewSize);
    const QStringList header{u"Item"_s, u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Total"_s};
    for (int c = 2; c <= 6; ++c) {
        sheet.setText(c, 2, header.at(c - 2));
        // Column 2 gets the names Row 1 to Row 4, the others the sample figure r * c * 7, so row 3
        // reads 63, 84, 105 and 126.
        for (int r = 3; r <= 6; ++r)
            sheet.setText(c, r, c == 2 ? u"Row %1"_s.arg(r - 2) : QString::number(r * c * 7));
    }
    // The styled block fills the preview: narrow margins, no headers.
    sheet.setColumnHeadersShown(false);
    sheet.setRowHeadersShown(false);
    for (int c = 1; c <= PreviewSize; ++c)
        sheet.setColumnWidth(c, c == 1 || c == PreviewSize ? 1 : 7);
    SprPreview->setOperationMode(G::SpreadGrid::OperationReadOnly);
}

void frmSprFormatVorlage::Form_Load()
{
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    lstStil->blockSignals(true);
    lstStil->addItem(u"Custom"_s);
    for (const QString &style : TableStyles::BuiltIn())
        lstStil->addItem(TableStyles::NameOf(style));
    lstStil->blockSignals(false);
    // Restoring the check boxes raises no click of theirs; the pickers follow them all the same.
    for (int i = 0; i < 8; ++i) {
        // Restored before the list row is set: with a saved Custom row these values stay, with a
        // built-in one lstStil_Click() replaces them.
        setPickerColor(i, Global::ReadFormSetting(*this, u"f%1"_s.arg(i), 0));
        if (chkOption[size_t(i)])
            chkOption[size_t(i)]->setChecked(Global::ReadFormSetting(*this, u"c%1"_s.arg(i), 1)
                                             != 0);
    }
    enablePickers();
    const int index = Global::ReadFormSetting(*this, u"Idx"_s, DefaultTableFormat);
    // A saved row outside the list falls back to the default; row 0 is valid and means Custom.
    lstStil->setCurrentRow(index >= 0 && index < lstStil->count() ? index : DefaultTableFormat);
    // Raises toggled() only if the saved value is 0, as the box starts checked; the captions then
    // change to the column words.
    chkRowColFormat->setChecked(Global::ReadFormSetting(*this, u"RowCol"_s, 1) != 0);
    // Needed for a saved Custom row, for which lstStil_Click() returns without drawing the
    // preview.
    ApplyStyle(true);
}

void frmSprFormatVorlage::setPickerColor(int index, int value)
{
    m_colors[size_t(index)] = value;
    QPixmap swatch(40, 12);
    swatch.fill(fromColourValue(value));
    color[size_t(index)]->setIcon(QIcon(swatch));
    color[size_t(index)]->setIconSize(swatch.size());
}

void frmSprFormatVorlage::enablePickers()
{
    for (int i : CheckIndexes) {
        const bool on = chkOption[size_t(i)]->isChecked();
        color[size_t(i)]->setEnabled(on);
        // The text colour pickers 1 and 3 have no box of their own and follow the background
        // colour before them. Pickers 4 and 6 are not touched and stay enabled.
        if (i == 0 || i == 2)
            color[size_t(i + 1)]->setEnabled(on);
    }
}

TableStyles::Options frmSprFormatVorlage::options() const
{
    TableStyles::Options o;
    o.colors = m_colors;
    o.header = chkOption[0]->isChecked();
    o.footer = chkOption[2]->isChecked();
    o.oddBand = chkOption[5]->isChecked();
    o.borders = chkOption[7]->isChecked();
    o.rowMode = chkRowColFormat->isChecked();
    o.defaultStyle = lstStil->currentRow() == DefaultTableFormat;
    return o;
}

void frmSprFormatVorlage::lstStil_Click()
{
    const int index = lstStil->currentRow();
    // Custom and an empty selection (-1) have no style to load, so the present colours and
    // switches stay. chkOption_Click() and color_Click() rely on this when they select row 0.
    if (index <= 0)
        return;
    // BuiltIn() has no entry for Custom, hence the shift by one: list row 1 is style 0.
    const TableStyles::Options o = TableStyles::OptionsOf(TableStyles::BuiltIn()[size_t(index - 1)],
                                                          chkRowColFormat->isChecked());
    chkOption[0]->setChecked(o.header);
    chkOption[2]->setChecked(o.footer);
    chkOption[5]->setChecked(o.oddBand);
    chkOption[7]->setChecked(o.borders);
    enablePickers();
    for (int i = 0; i < 8; ++i)
        setPickerColor(i, o.colors[size_t(i)]);
    ApplyStyle(true);
}

void frmSprFormatVorlage::chkOption_Click(int)
{
    enablePickers();
    lstStil->setCurrentRow(0);
    ApplyStyle(true);
}

void frmSprFormatVorlage::color_Click(int Index)
{
    const int chosen = Global::ShowColorDialog(this, u"SprFormatVorlage"_s, m_colors[size_t(Index)]);
    // -1 means that no colour was chosen: neither the picker nor the list changes.
    if (chosen == -1)
        return;
    setPickerColor(Index, chosen);
    lstStil->setCurrentRow(0);
    ApplyStyle(true);
}

void frmSprFormatVorlage::chkRowColFormat_Click()
{
    const bool rows = chkRowColFormat->isChecked();
    // Replaces the words of the other mode by those of the present one: in column mode "Even Rows
    // - Background Color" reads "Even Columns - Background Color". A caption without the searched
    // words stays as it is, so a second call in the same mode changes nothing.
    const auto exchange = [rows](auto *control, const CaptionWords &w) {
        const QString from = QString::fromUtf16(rows ? w.columnWords : w.rowWords);
        const QString to = QString::fromUtf16(rows ? w.rowWords : w.columnWords);
        control->setText(control->text().replace(from, to));
    };
    // The dots belong to the words: they give way to the longer column words and come back with
    // the row words. They must match the captions set in createControls(), or nothing is replaced.
    exchange(chkOption[0], {u"...... Header", u"Left Column"});
    exchange(lblInf[1], {u"Header", u"Left Column"});
    exchange(chkOption[2], {u".......... Footer", u"Right Column"});
    exchange(lblInf[2], {u"Footer", u"Right Column"});
    for (QLabel *label : {lblInf[4], lblInf[3]})
        exchange(label, {u"Rows", u"Columns"});
    for (QCheckBox *box : {chkOption[5], chkOption[7]})
        exchange(box, {u"Rows", u"Columns"});
    ApplyStyle(true);
}

void frmSprFormatVorlage::cmdAction_Click(int Index)
{
    if (Index == 0)
        Global::Trap(u"Table Style"_s, [&] { ApplyStyle(false); });
    done(Index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void frmSprFormatVorlage::ApplyStyle(bool preview)
{
    Global::Trap(u"Table Style"_s, [&] {
        const TableStyles::Options o = options();
        G::SpreadGrid &target = preview ? *SprPreview : *m_editor.sprGrid;
        G::CellRange block{2, 2, 6, 6};
        if (!preview) {
            block = target.sheet().resolve(target.selection());
            // Copies go to the journal, so block stays as resolved for the styling and the active
            // cell below.
            int r = block.row, c = block.col, r2 = block.row2, c2 = block.col2;
            // Must come before Apply(), while the cells still have their old look, so that Undo
            // can return to it.
            m_editor.spread().AddUndoData(r, c, r2, c2, 1);
            m_editor.spread().SetUndoRedoStatus();
            // These keys are the ones Form_Load() reads. They are written only on a real run, so a
            // cancelled dialog leaves the saved choice as it was.
            for (int i = 0; i < 8; ++i)
                Global::WriteFormSetting(*this, u"f%1"_s.arg(i), m_colors[size_t(i)]);
            for (int i : CheckIndexes)
                Global::WriteFormSetting(*this, u"c%1"_s.arg(i), chkOption[size_t(i)]->isChecked());
            Global::WriteFormSetting(*this, u"Idx"_s, lstStil->currentRow());
            Global::WriteFormSetting(*this, u"RowCol"_s, chkRowColFormat->isChecked());
        }
        {
            const G::RedrawGuard redraw(target);
            TableStyles::Apply(target.sheet(), block, o, preview);
        }
        target.setActiveCell(block.col, block.row);
    });
}

} // namespace qx
