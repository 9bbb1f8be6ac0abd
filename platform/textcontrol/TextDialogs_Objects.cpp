// The dialogs of tables and objects: table attributes, object attributes.
#include "TextDialogs.h"

#include "DocumentLimits.h"
#include "TextControl.h"
#include "TextDialogFields.h"
#include "TextFrames.h"
#include "TextTables.h"

#include <platform/runtime/ModalWait.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::TextDialogs {

namespace {

// Runs the modal dialogs for the table at the caret and for a selected picture or text frame.
// TableAttributes() and ObjectAttributes() first check that the control is editable and that there
// is something to edit, then fill a dialog with its present values and write back after OK. The
// table dialog keeps a reference to the control's tables and writes through it in apply(). The
// picture and frame dialogs have no link to the control: they return numbers, which
// ObjectAttributes() passes on.
const QString Kind = u"textdialog"_s;
// Upper limit, in twips, shared by the table and frame length fields. The frame dialog allows an
// eighth of it for line width and text distance, and uses a separate limit for Top.
constexpr int MaxLength = DocumentLimits::MaxPageTwips;

// Shows the attributes of the caret's cell and applies them to that cell, its row, its column or
// the table. The caret position is read once, in the constructor, so apply() starts from the same
// cell that filled the fields.
class TableAttributesDialog final : public QDialog
{
public:
    TableAttributesDialog(TextControl &control, int tableId, QWidget *parent)
        : QDialog(parent)
        , m_tables(control.tables())
        , m_id(tableId)
        , m_row(control.tables().rowAtInputPos())
        , m_column(control.tables().columnAtInputPos())
    {
        setObjectName(u"dlgTableAttributes"_s);
        setWindowTitle(u"Table Attributes"_s);
        auto *form = new QFormLayout;
        m_scope = new QComboBox(this);
        m_scope->setObjectName(u"cboApplyTo"_s);
        m_scope->addItems({u"Cell"_s, u"Row"_s, u"Column"_s, u"Table"_s});
        // Starts on Table. apply() relies on the row numbers: 0 Cell, 1 Row, 2 Column, 3 Table.
        m_scope->setCurrentIndex(3);
        form->addRow(u"Apply to:"_s, m_scope);
        // lengthRow() creates the field and also adds its form row, so the order of these calls is
        // the order on screen. A column is at least 15 twips wide, while line width and distances
        // may be 0.
        m_width = lengthRow(form, u"txtWidth"_s, u"Column width:"_s, TextTables::CellWidth, 15);
        m_borders = new QCheckBox(u"Border lines"_s, this);
        m_borders->setObjectName(u"chkBorders"_s);
        // Any non-zero value counts as borders on; values() gives back 1 or 0.
        m_borders->setChecked(attribute(TextTables::CellBorders) != 0);
        form->addRow(QString(), m_borders);
        m_borderWidth = lengthRow(form, u"txtBorderWidth"_s, u"Line width:"_s,
                                  TextTables::CellBorderWidth, 0);
        m_back = new ColorBox(true, this);
        m_back->setObjectName(u"cboBackColor"_s);
        m_back->setColor(attribute(TextTables::CellBackColor));
        form->addRow(u"Background:"_s, m_back);
        m_vertical = new QComboBox(this);
        m_vertical->setObjectName(u"cboVertical"_s);
        m_vertical->addItems({u"Top"_s, u"Centered"_s, u"Bottom"_s});
        // The attribute serves directly as a row number, so Top, Centered and Bottom must stay at
        // 0, 1 and 2.
        m_vertical->setCurrentIndex(attribute(TextTables::CellVerticalAlignment));
        form->addRow(u"Vertical alignment:"_s, m_vertical);
        // values() reads this array by position: left, top, right, bottom. A braced list is
        // evaluated from left to right, so the form rows appear in that order too.
        m_distances = {lengthRow(form, u"txtDistanceLeft"_s, u"Text distance left:"_s,
                                 TextTables::CellTextDistanceLeft, 0),
                       lengthRow(form, u"txtDistanceTop"_s, u"Top:"_s,
                                 TextTables::CellTextDistanceTop, 0),
                       lengthRow(form, u"txtDistanceRight"_s, u"Right:"_s,
                                 TextTables::CellTextDistanceRight, 0),
                       lengthRow(form, u"txtDistanceBottom"_s, u"Bottom:"_s,
                                 TextTables::CellTextDistanceBottom, 0)};
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(TextDialogSupport::OkCancel(*this));
        // Taken from the finished fields and not from the table, so a value that a field adjusted
        // when it was set does not pass for an edit.
        m_initial = values();
    }

    // Sends the fields to the cells in the chosen scope. Beyond a single cell, untouched values go
    // out as well, because the other cells may hold different ones.
    void apply() const
    {
        const int scope = m_scope->currentIndex();
        // A 0 stands for all rows or all columns. With the caret in row 2, column 3, Cell gives
        // (2, 3), Row (2, 0), Column (0, 3) and Table (0, 0).
        const int row = scope == 0 || scope == 1 ? m_row : 0;
        const int column = scope == 0 || scope == 2 ? m_column : 0;
        const std::vector<std::pair<int, QVariant>> now = values();
        // A change, or any value when it goes to more cells than the caret's.
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i].second != m_initial[i].second || scope != 0)
                m_tables.setCellAttribute(m_id, row, column, now[i].first, now[i].second);
        }
    }

private:
    // Reads an attribute of the caret's cell as a number. QVariant::toInt() gives 0 for an empty
    // value, which shows as no borders or as Top.
    int attribute(int number) const
    {
        return m_tables.cellAttribute(m_id, m_row, m_column, number).toInt();
    }

    // Adds a labelled length field filled from the caret's cell. The number is used for reading
    // alone; values() has to list the same field under the same attribute, since nothing else ties
    // them together.
    TwipsBox *lengthRow(QFormLayout *form, const QString &name, const QString &label, int number,
                        int minimum)
    {
        auto *box = new TwipsBox(minimum, MaxLength, this);
        box->setObjectName(name);
        box->setTwips(m_tables.cellAttribute(m_id, m_row, m_column, number).toInt());
        form->addRow(label, box);
        return box;
    }

    // Pairs attribute numbers with field values, for the starting state as well as for apply().
    // The width is wrapped as a double in both cases, so its two QVariants have the same type.
    std::vector<std::pair<int, QVariant>> values() const
    {
        std::vector<std::pair<int, QVariant>> list{
                {TextTables::CellWidth, double(m_width->twips())},
                {TextTables::CellBorders, m_borders->isChecked() ? 1 : 0},
                {TextTables::CellBackColor, m_back->color()},
                {TextTables::CellVerticalAlignment, m_vertical->currentIndex()},
                {TextTables::CellTextDistanceLeft, m_distances[0]->twips()},
                {TextTables::CellTextDistanceTop, m_distances[1]->twips()},
                {TextTables::CellTextDistanceRight, m_distances[2]->twips()},
                {TextTables::CellTextDistanceBottom, m_distances[3]->twips()},
        };
        if (m_borders->isChecked())
            list.insert(list.begin() + 2, {TextTables::CellBorderWidth, m_borderWidth->twips()});
        return list;
    }

    // Refers to the control's own tables, so the control must outlive the dialog. A const method
    // such as apply() can still change them through the reference.
    TextTables &m_tables;
    const int m_id;
    const int m_row;
    const int m_column;
    QComboBox *m_scope = nullptr;
    TwipsBox *m_width = nullptr;
    QCheckBox *m_borders = nullptr;
    TwipsBox *m_borderWidth = nullptr;
    ColorBox *m_back = nullptr;
    QComboBox *m_vertical = nullptr;
    std::array<TwipsBox *, 4> m_distances{};
    std::vector<std::pair<int, QVariant>> m_initial;
};

// Asks for two scale factors in percent. The caller reads scaleX() and scaleY() after OK.
class PictureDialog final : public QDialog
{
public:
    PictureDialog(int scaleX, int scaleY, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"dlgObjectAttributes"_s);
        setWindowTitle(u"Object Attributes"_s);
        auto *form = new QFormLayout;
        const auto percent = [&](const QString &name, const QString &label, int value) {
            auto *box = new QSpinBox(this);
            box->setObjectName(name);
            // The range has to come before the value: a QSpinBox starts with 0 to 99, so a scale
            // of 150 set first would be cut to 99.
            box->setRange(1, int(DocumentLimits::MaxPercent));
            box->setSuffix(u" %"_s);
            box->setValue(value);
            form->addRow(label, box);
            return box;
        };
        m_x = percent(u"txtScaleX"_s, u"Width:"_s, scaleX);
        m_y = percent(u"txtScaleY"_s, u"Height:"_s, scaleY);
        m_keep = new QCheckBox(u"Keep proportions"_s, this);
        m_keep->setObjectName(u"chkKeepRatio"_s);
        // Equal factors keep the picture's own proportions, so 100 and 100 start checked, 100 and
        // 50 unchecked.
        m_keep->setChecked(scaleX == scaleY);
        form->addRow(QString(), m_keep);
        // Works in one direction: while the box is checked the height takes the width's value, so
        // 100 and 100 with the width set to 150 become 150 and 150. Editing the height leaves the
        // width alone.
        connect(m_x, &QSpinBox::valueChanged, this, [this](int v) {
            if (m_keep->isChecked())
                m_y->setValue(v);
        });
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(TextDialogSupport::OkCancel(*this));
    }

    int scaleX() const { return m_x->value(); }
    int scaleY() const { return m_y->value(); }

private:
    QSpinBox *m_x = nullptr;
    QSpinBox *m_y = nullptr;
    QCheckBox *m_keep = nullptr;
};

// Edits position, size, line width and text distance of a frame. The geometry is read in the
// constructor and not kept, so the reference need not outlive that call.
class FrameDialog final : public QDialog
{
public:
    FrameDialog(const TextFrameGeometry &g, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"dlgObjectAttributes"_s);
        setWindowTitle(u"Object Attributes"_s);
        auto *form = new QFormLayout;
        const auto length = [&](const QString &name, const QString &label, int value, int min,
                                int max) {
            auto *box = new TwipsBox(min, max, this);
            box->setObjectName(name);
            box->setTwips(value);
            form->addRow(label, box);
            return box;
        };
        // Left and Top may be 0, but Width and Height are at least 15 twips, so a frame cannot be
        // reduced to nothing here.
        m_left = length(u"txtLeft"_s, u"Left:"_s, g.Left, 0, MaxLength);
        m_top = length(u"txtTop"_s, u"Top:"_s, g.Top, 0, DocumentLimits::MaxFrameTop);
        m_width = length(u"txtWidth"_s, u"Width:"_s, g.Width, 15, MaxLength);
        m_height = length(u"txtHeight"_s, u"Height:"_s, g.Height, 15, MaxLength);
        m_border = length(u"txtBorderWidth"_s, u"Line width:"_s, g.BorderWidth, 0, MaxLength / 8);
        // One field stands for all four sides and starts from the left one.
        m_distance = length(u"txtDistance"_s, u"Text distance:"_s, g.DistanceLeft, 0,
                            MaxLength / 8);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(TextDialogSupport::OkCancel(*this));
    }

    TextFrameGeometry geometry() const
    {
        // The same distance goes to the four sides, so 120 gives 120, 120, 120, 120. The values
        // below are positional and must follow the member order of TextFrameGeometry.
        const int d = m_distance->twips();
        return {m_left->twips(), m_top->twips(), m_width->twips(), m_height->twips(),
                m_border->twips(), d, d, d, d};
    }

private:
    TwipsBox *m_left = nullptr;
    TwipsBox *m_top = nullptr;
    TwipsBox *m_width = nullptr;
    TwipsBox *m_height = nullptr;
    TwipsBox *m_border = nullptr;
    TwipsBox *m_distance = nullptr;
};

} // namespace

bool TableAttributes(TextControl &control)
{
    const int id = control.tables().atInputPos();
    // An id of 0 means the caret is in no table. Then, or when the control is not editable, no
    // dialog opens.
    if (id == 0 || control.editMode() != TextControl::Editable)
        return false;
    TableAttributesDialog dialog(control, id, control.window());
    if (ModalWait::Exec(dialog, Kind) != QDialog::Accepted)
        return false;
    // apply() can set several attributes one after another, so the calls are wrapped together.
    TextDialogSupport::AsOneStep(control, [&] { dialog.apply(); });
    return true;
}

// Tries a selected picture first, then a selected text frame, with 0 from objectSelected() meaning
// none. Returns false without a dialog if the control is not editable or neither is selected.
bool ObjectAttributes(TextControl &control)
{
    if (control.editMode() != TextControl::Editable)
        return false;
    if (const int picture = control.objectSelected(TextControl::PictureObject)) {
        PictureDialog dialog(control.objectScaleX(picture), control.objectScaleY(picture),
                             control.window());
        if (ModalWait::Exec(dialog, Kind) != QDialog::Accepted)
            return false;
        // A single call sets both factors, so no AsOneStep() wrapper is used here.
        control.setObjectScale(picture, dialog.scaleX(), dialog.scaleY());
        return true;
    }
    if (const int frame = control.objectSelected(TextControl::TextFrameObject)) {
        const std::optional<TextFrameGeometry> geometry = control.frames().geometry(frame);
        // Without a geometry there is nothing to fill the fields with, so no dialog opens.
        if (!geometry)
            return false;
        FrameDialog dialog(*geometry, control.window());
        if (ModalWait::Exec(dialog, Kind) != QDialog::Accepted)
            return false;
        // The picture branch returns true after OK; this one passes on the result of
        // setGeometry(), so false is possible even then.
        return control.frames().setGeometry(frame, dialog.geometry());
    }
    return false;
}

} // namespace qx::platform::TextDialogs
