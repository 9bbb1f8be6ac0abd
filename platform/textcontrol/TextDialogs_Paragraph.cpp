// The paragraph dialogs: tab stops, bullets and numbering, paragraph.
#include "TextDialogs.h"

#include "TextControl.h"
#include "TextDialogFields.h"

#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Twips.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::TextDialogs {

namespace {

constexpr int MaxIndent = 31680; // 22 inches
const QString Kind = u"textdialog"_s;

// Supplies the radio button labels, part of the button object names and the rows of the list.
// Changing a word here therefore also renames a button: "Right" makes optTypeRight. Left is the
// default branch, so an unknown type reads as Left.
QString tabTypeName(QTextOption::TabType type)
{
    switch (type) {
    case QTextOption::RightTab:
        return u"Right"_s;
    case QTextOption::CenterTab:
        return u"Centered"_s;
    case QTextOption::DelimiterTab:
        return u"Decimal"_s;
    default:
        return u"Left"_s;
    }
}

// ---- tab stops ----

class TabStopsDialog final : public QDialog
{
public:
    // Edits a copy of the stops in m_tabs; the control is not touched from inside the dialog. The
    // caller reads tabs() after OK and drops the dialog otherwise.
    explicit TabStopsDialog(const QList<TextControl::TabStop> &tabs, QWidget *parent)
        : QDialog(parent)
        , m_tabs(tabs)
    {
        setObjectName(u"dlgTabs"_s);
        setWindowTitle(u"Tabs"_s);
        auto *layout = new QVBoxLayout(this);
        auto *row = new QHBoxLayout;
        m_list = new QListWidget(this);
        m_list->setObjectName(u"lstTabs"_s);
        row->addWidget(m_list, 1);
        auto *side = new QVBoxLayout;
        m_position = new TwipsBox(0, MaxIndent, this);
        m_position->setObjectName(u"txtPosition"_s);
        side->addWidget(m_position);
        m_types = new QButtonGroup(this);
        int id = 0;
        // Button ids count from 0 in this order: Left 0, Right 1, Centered 2, Decimal 3.
        // typeIndex() and the types array in setTab() rely on the same numbers, so the three must
        // change together.
        for (const QTextOption::TabType type : {QTextOption::LeftTab,
                                                QTextOption::RightTab,
                                                QTextOption::CenterTab,
                                                QTextOption::DelimiterTab}) {
            auto *button = new QRadioButton(tabTypeName(type), this);
            button->setObjectName(u"optType"_s + tabTypeName(type));
            m_types->addButton(button, id++);
            side->addWidget(button);
        }
        m_types->button(0)->setChecked(true);
        for (const auto &[name, slot] :
             {std::pair{u"Set"_s, &TabStopsDialog::setTab},
              std::pair{u"Clear"_s, &TabStopsDialog::clearTab},
              std::pair{u"Clear All"_s, &TabStopsDialog::clearAll}}) {
            auto *button = new QPushButton(name, this);
            button->setObjectName(u"cmd"_s + QString(name).remove(u' '));
            connect(button, &QPushButton::clicked, this, slot);
            side->addWidget(button);
        }
        side->addStretch();
        row->addLayout(side);
        layout->addLayout(row);
        layout->addWidget(TextDialogSupport::OkCancel(*this));
        // Picking a row loads its stop into the boxes. The row is -1 when the list has no current
        // item, as after a rebuild; the check then leaves the boxes as they are.
        connect(m_list, &QListWidget::currentRowChanged, this, [this](int i) {
            if (i >= 0 && i < m_tabs.size()) {
                m_position->setTwips(m_tabs.at(i).Position);
                m_types->button(typeIndex(m_tabs.at(i).Type))->setChecked(true);
            }
        });
        refill();
    }

    QList<TextControl::TabStop> tabs() const { return m_tabs; }

private:
    static int typeIndex(QTextOption::TabType type)
    {
        return type == QTextOption::RightTab       ? 1
               : type == QTextOption::CenterTab    ? 2
               : type == QTextOption::DelimiterTab ? 3
                                                   : 0;
    }

    // Sorts first and then rebuilds the list, so that row i of the list is entry i of m_tabs. The
    // row handler and clearTab() index m_tabs by row and depend on this, so a change to m_tabs
    // must end here. The rebuild also drops the current row.
    void refill()
    {
        std::sort(m_tabs.begin(), m_tabs.end(), [](const auto &a, const auto &b) {
            return a.Position < b.Position;
        });
        m_list->clear();
        for (const TextControl::TabStop &tab : std::as_const(m_tabs)) {
            TwipsBox format(0, MaxIndent);
            format.setTwips(tab.Position);
            m_list->addItem(format.text() + u"  "_s + tabTypeName(tab.Type));
        }
    }

    // The position is the key of a stop: setting Right at 1440 while a Left stop stands at 1440
    // replaces that stop and adds no second one. A new position is appended only while fewer than
    // MaxTabs stops exist; at the limit it is dropped, though an existing stop can still change
    // its type.
    void setTab()
    {
        const QTextOption::TabType types[] = {QTextOption::LeftTab,
                                              QTextOption::RightTab,
                                              QTextOption::CenterTab,
                                              QTextOption::DelimiterTab};
        // checkedId() is -1 with no button checked; max() turns that into 0, a left tab, and keeps
        // the index inside the array.
        const TextControl::TabStop tab{m_position->twips(), types[std::max(0, m_types->checkedId())]};
        for (TextControl::TabStop &existing : m_tabs) {
            if (existing.Position == tab.Position) {
                existing = tab;
                refill();
                return;
            }
        }
        if (m_tabs.size() < TextControl::MaxTabs)
            m_tabs.append(tab);
        refill();
    }

    void clearTab()
    {
        const int row = m_list->currentRow();
        if (row >= 0 && row < m_tabs.size())
            m_tabs.removeAt(row);
        refill();
    }

    void clearAll()
    {
        m_tabs.clear();
        refill();
    }

    QList<TextControl::TabStop> m_tabs;
    QListWidget *m_list = nullptr;
    TwipsBox *m_position = nullptr;
    QButtonGroup *m_types = nullptr;
};

// ---- bullets and numbering ----

struct NumberStyle
{
    const char16_t *name;
    int style; // list attribute 1
};

// The style is kept as item data because it does not follow the row: "i, ii, iii" is row 3 with
// style 7, "I, II, III" is row 4 with style 6. Read it with currentData() and look it up with
// findData(), not by index.
constexpr NumberStyle NumberStyles[] = {
        {u"1, 2, 3", 3},
        {u"a, b, c", 4},
        {u"A, B, C", 5},
        {u"i, ii, iii", 7},
        {u"I, II, III", 6},
};

constexpr int ListRestart = 7;
constexpr int ListStyle = 1;
constexpr int ListSeparator = 2;
constexpr int NumberIndent = 4;
constexpr int NumberTextIndent = 9;
// Bullets have attribute numbers of their own, used with bulletAttribute() and
// setBulletAttribute(): the indent is 3 here but 4 for numbering, the text indent 5 but 9. The two
// sets must not be mixed.
constexpr int BulletIndent = 3;
constexpr int BulletTextIndent = 5;

class ListsDialog final : public QDialog
{
public:
    explicit ListsDialog(TextControl &control, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"dlgLists"_s);
        setWindowTitle(u"Bullets and Numbering"_s);
        auto *form = new QFormLayout;
        m_type = new QComboBox(this);
        m_type->setObjectName(u"cboType"_s);
        m_type->addItem(u"None"_s, TextControl::NoList);
        m_type->addItem(u"Bullets"_s, TextControl::BulletList);
        m_type->addItem(u"Numbering"_s, TextControl::NumberedList);
        form->addRow(u"List:"_s, m_type);
        m_style = new QComboBox(this);
        m_style->setObjectName(u"cboStyle"_s);
        for (const NumberStyle &s : NumberStyles)
            m_style->addItem(QString::fromUtf16(s.name), s.style);
        form->addRow(u"Numbers:"_s, m_style);
        m_separator = new QComboBox(this);
        m_separator->setObjectName(u"cboSeparator"_s);
        // Each separator is stored as its UTF-16 code, the form in which the list attribute is
        // read and written below: a full stop is 46, a closing bracket 41, a colon 58.
        for (const QString &text : {u"."_s, u")"_s, u":"_s})
            m_separator->addItem(text, int(text.at(0).unicode()));
        form->addRow(u"After the number:"_s, m_separator);
        m_position = new TwipsBox(0, MaxIndent, this);
        m_position->setObjectName(u"txtPosition"_s);
        form->addRow(u"Position:"_s, m_position);
        m_textIndent = new TwipsBox(0, MaxIndent, this);
        m_textIndent->setObjectName(u"txtTextIndent"_s);
        form->addRow(u"Text indent:"_s, m_textIndent);
        m_restart = new QCheckBox(u"Restart numbering"_s, this);
        m_restart->setObjectName(u"chkRestart"_s);
        form->addRow(QString(), m_restart);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(TextDialogSupport::OkCancel(*this));

        const int type = control.listType();
        m_type->setCurrentIndex(m_type->findData(type));
        // An attribute without a value comes as an invalid QVariant; the fallback is then used,
        // such as position 0 and a text indent of 360 twips, a quarter of an inch.
        const auto number = [](const QVariant &v, int fallback) {
            return v.isValid() ? v.toInt() : fallback;
        };
        // Without a list, the numbering attributes fill the boxes. Choosing another type later
        // does not load its values; the boxes keep what they show, and apply() writes that to the
        // chosen kind.
        if (type == TextControl::BulletList) {
            m_position->setTwips(number(control.bulletAttribute(BulletIndent), 0));
            m_textIndent->setTwips(number(control.bulletAttribute(BulletTextIndent), 360));
        } else {
            m_position->setTwips(number(control.listAttribute(NumberIndent), 0));
            m_textIndent->setTwips(number(control.listAttribute(NumberTextIndent), 360));
        }
        // findData() gives -1 for a style that is not in the table, and max() then picks row 0,
        // "1, 2, 3". The separator below falls back to the full stop in the same way.
        const int style = m_style->findData(number(control.listAttribute(ListStyle), 3));
        m_style->setCurrentIndex(std::max(0, style));
        const int separator = m_separator->findData(number(control.listAttribute(ListSeparator), '.'));
        m_separator->setCurrentIndex(std::max(0, separator));
        // Style, separator and restart count for numbering only; the two lengths count for bullets
        // as well. The text indent copies the state just given to the position box, so the order
        // of those two lines matters.
        const auto enable = [this] {
            const bool numbered = m_type->currentData().toInt() == TextControl::NumberedList;
            m_style->setEnabled(numbered);
            m_separator->setEnabled(numbered);
            m_restart->setEnabled(numbered);
            m_position->setEnabled(m_type->currentData().toInt() != TextControl::NoList);
            m_textIndent->setEnabled(m_position->isEnabled());
        };
        connect(m_type, &QComboBox::currentIndexChanged, this, enable);
        // The type was set before the signal was connected, so the first state has to be made by
        // hand.
        enable();
    }

    // Writes the attributes first and switches the type afterwards, so they are in place when
    // setListType() makes the list. From "1, 2, 3" to "a, b, c" the style attribute becomes 4,
    // then the type goes from NumberedList to NoList and back to NumberedList. With None chosen,
    // no attribute is written and an existing list is removed.
    void apply(TextControl &control) const
    {
        const int type = m_type->currentData().toInt();
        if (type == TextControl::BulletList) {
            control.setBulletAttribute(BulletIndent, m_position->twips());
            control.setBulletAttribute(BulletTextIndent, m_textIndent->twips());
        } else if (type == TextControl::NumberedList) {
            control.setListAttribute(ListStyle, m_style->currentData().toInt());
            control.setListAttribute(ListSeparator, m_separator->currentData().toInt());
            control.setListAttribute(NumberIndent, m_position->twips());
            control.setListAttribute(NumberTextIndent, m_textIndent->twips());
            // The check box is not filled from the control, so it opens unticked and OK writes 0
            // unless the user ticks it.
            control.setListAttribute(ListRestart, m_restart->isChecked() ? 1 : 0);
        }
        // A list of another kind or look is made anew.
        if (control.listType() != TextControl::NoList)
            control.setListType(TextControl::NoList);
        if (type != TextControl::NoList)
            control.setListType(type);
    }

private:
    QComboBox *m_type = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_separator = nullptr;
    TwipsBox *m_position = nullptr;
    TwipsBox *m_textIndent = nullptr;
    QCheckBox *m_restart = nullptr;
};

// ---- paragraph ----

enum LineSpacing { Single, OneAndHalf, Double, AtLeast, Exactly, Multiple };

// The constructor converts the block's pixels and percentages into twips, points and factors, and
// apply() converts them back. A change to one direction must be matched in the other.
class ParagraphDialog final : public QDialog
{
public:
    explicit ParagraphDialog(TextControl &control, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"dlgParagraph"_s);
        setWindowTitle(u"Paragraph"_s);
        auto *form = new QFormLayout;
        m_alignment = new QComboBox(this);
        m_alignment->setObjectName(u"cboAlignment"_s);
        m_alignment->addItem(u"Left"_s, TextControl::AlignLeft);
        m_alignment->addItem(u"Right"_s, TextControl::AlignRight);
        m_alignment->addItem(u"Centered"_s, TextControl::AlignCenter);
        m_alignment->addItem(u"Justified"_s, TextControl::AlignJustify);
        form->addRow(u"Alignment:"_s, m_alignment);
        const auto length = [&](const QString &name, const QString &label, int min) {
            auto *box = new TwipsBox(min, MaxIndent, this);
            box->setObjectName(name);
            form->addRow(label, box);
            return box;
        };
        // Left and first line may be negative: a left indent of 360 with a first line of -360
        // gives a hanging indent. The right indent and the two spacings start at 0.
        m_left = length(u"txtLeft"_s, u"Indent left:"_s, -MaxIndent);
        m_right = length(u"txtRight"_s, u"Indent right:"_s, 0);
        m_firstLine = length(u"txtFirstLine"_s, u"First line:"_s, -MaxIndent);
        m_before = length(u"txtBefore"_s, u"Spacing before:"_s, 0);
        m_after = length(u"txtAfter"_s, u"Spacing after:"_s, 0);
        m_spacing = new QComboBox(this);
        m_spacing->setObjectName(u"cboLineSpacing"_s);
        // The rows follow the order of LineSpacing, since the row index is used as that enum when
        // filling and applying. A new entry has to go into both at the same place.
        m_spacing->addItems({u"Single"_s, u"1.5 lines"_s, u"Double"_s, u"At least"_s,
                             u"Exactly"_s, u"Multiple"_s});
        form->addRow(u"Line spacing:"_s, m_spacing);
        // The number has two meanings: a factor of the line height for Multiple, points for At
        // least and Exactly. The other choices ignore it in apply().
        m_spacingValue = new QDoubleSpinBox(this);
        m_spacingValue->setObjectName(u"txtLineSpacing"_s);
        m_spacingValue->setRange(0, 1000);
        form->addRow(u"At:"_s, m_spacingValue);
        m_pageBreak = new QCheckBox(u"Page break before"_s, this);
        m_pageBreak->setObjectName(u"chkPageBreak"_s);
        form->addRow(QString(), m_pageBreak);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(TextDialogSupport::OkCancel(*this));

        m_alignment->setCurrentIndex(m_alignment->findData(control.paragraphAlignment()));
        const TextControl::Indents indents = control.paragraphIndents();
        m_left->setTwips(indents.Left);
        m_right->setTwips(indents.Right);
        m_firstLine->setTwips(indents.FirstLine);
        const QTextBlockFormat block = control.textCursor().blockFormat();
        m_before->setTwips(int(std::lround(block.topMargin() * TwipsPerPixel)));
        m_after->setTwips(int(std::lround(block.bottomMargin() * TwipsPerPixel)));
        m_pageBreak->setChecked(block.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        switch (block.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // The height is a percentage here: 150 shows as 1.5 lines, 115 as Multiple with 1.15
            // in the box. The factor is set for the named choices too, so switching to Multiple
            // starts from the present spacing.
            m_spacing->setCurrentIndex(qFuzzyCompare(block.lineHeight(), 150.0)   ? OneAndHalf
                                       : qFuzzyCompare(block.lineHeight(), 200.0) ? Double
                                       : qFuzzyCompare(block.lineHeight(), 100.0) ? Single
                                                                                   : Multiple);
            m_spacingValue->setValue(block.lineHeight() / 100);
            break;
        case QTextBlockFormat::MinimumHeight:
            m_spacing->setCurrentIndex(AtLeast);
            m_spacingValue->setValue(block.lineHeight() * 0.75); // points
            break;
        case QTextBlockFormat::FixedHeight:
            m_spacing->setCurrentIndex(Exactly);
            m_spacingValue->setValue(block.lineHeight() * 0.75);
            break;
        default:
            m_spacing->setCurrentIndex(Single);
            break;
        }
    }

    void apply(TextControl &control) const
    {
        control.setParagraphAlignment(m_alignment->currentData().toInt());
        control.setParagraphIndents({m_left->twips(), m_right->twips(), m_firstLine->twips()});
        // Holds just the properties set below. The merge leaves a block's other properties alone
        // and reaches every block of the selection, so all of them get the same spacing.
        QTextBlockFormat modifier;
        modifier.setTopMargin(m_before->twips() / double(TwipsPerPixel));
        modifier.setBottomMargin(m_after->twips() / double(TwipsPerPixel));
        modifier.setPageBreakPolicy(m_pageBreak->isChecked() ? QTextFormat::PageBreak_AlwaysBefore
                                                             : QTextFormat::PageBreak_Auto);
        const double value = m_spacingValue->value();
        switch (m_spacing->currentIndex()) {
        case OneAndHalf:
            modifier.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
            break;
        case Double:
            modifier.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
            break;
        case AtLeast:
            modifier.setLineHeight(value / 0.75, QTextBlockFormat::MinimumHeight);
            break;
        case Exactly:
            // Points become pixels at 0.75 points each, so 12 points give 16 pixels. The lower
            // limit of 1 pixel keeps a value of 0 from making lines without height.
            modifier.setLineHeight(std::max(1.0, value / 0.75), QTextBlockFormat::FixedHeight);
            break;
        case Multiple:
            // Held between half a line and ten lines: 0 becomes 50 percent, 1.15 becomes 115, 20
            // becomes 1000.
            modifier.setLineHeight(std::clamp(value, 0.5, 10.0) * 100,
                                   QTextBlockFormat::ProportionalHeight);
            break;
        default:
            // Single is written out as well. A merge keeps what is not named, so without this an
            // earlier exact height would stay.
            modifier.setLineHeight(100, QTextBlockFormat::SingleHeight);
            break;
        }
        QTextCursor cursor = control.textCursor();
        cursor.mergeBlockFormat(modifier);
    }

private:
    QComboBox *m_alignment = nullptr;
    TwipsBox *m_left = nullptr;
    TwipsBox *m_right = nullptr;
    TwipsBox *m_firstLine = nullptr;
    TwipsBox *m_before = nullptr;
    TwipsBox *m_after = nullptr;
    QComboBox *m_spacing = nullptr;
    QDoubleSpinBox *m_spacingValue = nullptr;
    QCheckBox *m_pageBreak = nullptr;
};

} // namespace

// Returns true after OK, even when the stops are unchanged, and false when the dialog was left
// otherwise, with the control untouched.
bool TabStops(TextControl &control)
{
    TabStopsDialog dialog(control.tabStops(), control.window());
    if (ModalWait::Exec(dialog, Kind) != QDialog::Accepted)
        return false;
    control.setTabStops(dialog.tabs());
    return true;
}

bool Lists(TextControl &control)
{
    ListsDialog dialog(control, control.window());
    if (ModalWait::Exec(dialog, Kind) != QDialog::Accepted)
        return false;
    // For a numbered list apply() calls the control's setters up to seven times: five attributes,
    // the removal of the old list and the new type. AsOneStep() is there to hold them together.
    TextDialogSupport::AsOneStep(control, [&] { dialog.apply(control); });
    return true;
}

bool Paragraph(TextControl &control)
{
    ParagraphDialog dialog(control, control.window());
    if (ModalWait::Exec(dialog, Kind) != QDialog::Accepted)
        return false;
    TextDialogSupport::AsOneStep(control, [&] { dialog.apply(control); });
    return true;
}

} // namespace qx::platform::TextDialogs
