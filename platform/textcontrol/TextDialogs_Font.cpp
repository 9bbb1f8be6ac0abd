// The character dialogs: font and styles.
#include "TextDialogs.h"

#include "OleColor.h"
#include "TextControl.h"
#include "TextDialogFields.h"

#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Twips.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::TextDialogs {

namespace {

// Runs the modal dialogs that set the font of a selection and edit the list of styles. Font() and
// Styles() build a dialog on the stack from the control's present state, wait for it in
// ModalWait::Exec, and change the control after OK, inside one TextDialogSupport::AsOneStep call.
// FontDialog remembers the values it started with, so that apply() can tell what was edited.
// StylesDialog works on its own copy of the list, whose indexes must match the rows of its list
// widget, and hands the result back through styles() and chosen().
const QString Kind = u"textdialog"_s;

// Builds the size field shared by both dialogs. The numbers are suggestions: the box is editable,
// so whoever reads it parses currentText() and must cope with empty or unreadable text.
QComboBox *sizeBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72})
        box->addItem(QString::number(size));
    return box;
}

// A check box that shows a mixed selection as partly checked and reports only a change.
QCheckBox *attributeBox(const QString &name, const QString &text, int state, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    // The third state is offered for a mixed selection alone. A uniform selection can be switched
    // on or off, while a mixed one can also be clicked back to partly checked, which apply() takes
    // as "leave alone".
    box->setTristate(state == TextControl::AttributeMixed);
    box->setCheckState(state == TextControl::AttributeOn      ? Qt::Checked
                       : state == TextControl::AttributeMixed ? Qt::PartiallyChecked
                                                              : Qt::Unchecked);
    return box;
}

// Shows the character format at the selection and writes it back in apply(). An empty family or
// size field means the control gave no usable value, and apply() skips the field as long as it
// stays empty.
class FontDialog final : public QDialog
{
public:
    // Builds the fields first, then fills them from the control while keeping the same values in
    // the m_initial members, and connects the preview last.
    explicit FontDialog(TextControl &control, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"dlgFont"_s);
        setWindowTitle(u"Font"_s);
        auto *form = new QFormLayout;
        m_family = new QFontComboBox(this);
        m_family->setObjectName(u"cboFont"_s);
        m_family->setEditable(true);
        form->addRow(u"Font:"_s, m_family);
        m_size = sizeBox(this);
        m_size->setObjectName(u"cboSize"_s);
        form->addRow(u"Size:"_s, m_size);
        auto *attributes = new QHBoxLayout;
        m_bold = attributeBox(u"chkBold"_s, u"Bold"_s, control.fontBold(), this);
        m_italic = attributeBox(u"chkItalic"_s, u"Italic"_s, control.fontItalic(), this);
        m_underline = attributeBox(u"chkUnderline"_s, u"Underline"_s, control.fontUnderline(), this);
        m_strikeout = attributeBox(u"chkStrikeout"_s, u"Strikeout"_s, control.fontStrikeout(), this);
        for (QCheckBox *box : {m_bold, m_italic, m_underline, m_strikeout})
            attributes->addWidget(box);
        form->addRow(u"Style:"_s, attributes);
        m_position = new QComboBox(this);
        m_position->setObjectName(u"cboPosition"_s);
        m_position->addItems({u"Normal"_s, u"Superscript"_s, u"Subscript"_s});
        form->addRow(u"Position:"_s, m_position);
        m_color = new ColorBox(false, this);
        m_color->setObjectName(u"cboColor"_s);
        form->addRow(u"Text colour:"_s, m_color);
        m_highlight = new ColorBox(true, this);
        m_highlight->setObjectName(u"cboHighlight"_s);
        form->addRow(u"Highlight:"_s, m_highlight);
        m_preview = new QLabel(u"AaBbYyZz Äöü 123"_s, this);
        m_preview->setMinimumHeight(48);
        m_preview->setAlignment(Qt::AlignCenter);
        m_preview->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(m_preview);
        layout->addWidget(TextDialogSupport::OkCancel(*this));

        m_initialFamily = control.fontName();
        m_initialSize = control.fontSize();
        // A new QFontComboBox already shows some family. If the control reports none, that text
        // would differ from the empty m_initialFamily and apply() would set it on the whole
        // selection, so the field is emptied instead.
        if (!m_initialFamily.isEmpty())
            m_family->setCurrentFont(QFont(m_initialFamily));
        else
            m_family->setEditText(QString());
        // A size of zero or less becomes empty text. A size of 10.5 is shown as "10.5" and parses
        // back to the same number, so apply() sees no change.
        m_size->setEditText(m_initialSize > 0 ? QString::number(m_initialSize) : QString());
        m_initialColor = control.foreColor();
        m_color->setColor(m_initialColor);
        const int back = control.textBackColor();
        // White counts as no highlight: 0xFFFFFF becomes -1 here, and apply() turns a negative
        // colour back into 0xFFFFFF. The two conversions have to stay a pair.
        m_initialHighlight = back == 0xFFFFFF ? -1 : back;
        m_highlight->setColor(m_initialHighlight);
        const QTextCharFormat current = control.currentCharFormat();
        // The numbers are rows of m_position: 0 Normal, 1 Superscript, 2 Subscript. Any other
        // vertical alignment shows as Normal, and because apply() compares rows, it survives
        // unless the user picks a different row.
        m_initialPosition = current.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                            : current.verticalAlignment() == QTextCharFormat::AlignSubScript ? 2
                                                                                              : 0;
        m_position->setCurrentIndex(m_initialPosition);
        // Connected after the fields are filled, so the setup above does not run showPreview() on
        // half-filled fields. The single call below draws the first sample.
        for (QCheckBox *box : {m_bold, m_italic, m_underline, m_strikeout})
            connect(box, &QCheckBox::stateChanged, this, &FontDialog::showPreview);
        connect(m_family, &QFontComboBox::currentFontChanged, this, &FontDialog::showPreview);
        connect(m_size, &QComboBox::currentTextChanged, this, &FontDialog::showPreview);
        connect(m_color, &QComboBox::currentIndexChanged, this, &FontDialog::showPreview);
        showPreview();
    }

    // Writes the fields to the control; Font() calls it with formatSelection switched on. Family,
    // size, colours and position are compared with their m_initial values, while the four style
    // boxes go by their check state.
    void apply(TextControl &control) const
    {
        // Only what the user changed: the rest of a mixed selection stays as it is.
        const QString family = m_family->currentText();
        if (!family.isEmpty() && family != m_initialFamily)
            control.setFontName(family);
        bool ok = false;
        const double size = m_size->currentText().toDouble(&ok);
        // Unreadable text leaves ok false, and zero or a negative number fails the second test;
        // the size in the text then stays. Starting from 12, "12" is skipped and "14" is set.
        if (ok && size > 0 && size != m_initialSize)
            control.setFontSize(size);
        // Takes the setter as a member pointer, so one rule serves all four attributes. A partly
        // checked box is passed over; one that is on or off is written even if untouched, which
        // repeats the value read when the dialog opened.
        const auto attribute = [](QCheckBox *box, void (TextControl::*set)(bool), TextControl &c) {
            if (box->checkState() != Qt::PartiallyChecked)
                (c.*set)(box->checkState() == Qt::Checked);
        };
        attribute(m_bold, &TextControl::setFontBold, control);
        attribute(m_italic, &TextControl::setFontItalic, control);
        attribute(m_underline, &TextControl::setFontUnderline, control);
        attribute(m_strikeout, &TextControl::setFontStrikeout, control);
        if (m_color->color() != m_initialColor)
            control.setForeColor(m_color->color());
        if (m_highlight->color() != m_initialHighlight)
            control.setTextBackColor(m_highlight->color() < 0 ? 0xFFFFFF : m_highlight->color());
        if (m_position->currentIndex() != m_initialPosition) {
            // This format holds the vertical alignment and nothing else, so merging it leaves the
            // family, size and colours of the text alone.
            QTextCharFormat modifier;
            modifier.setVerticalAlignment(m_position->currentIndex() == 1
                                                  ? QTextCharFormat::AlignSuperScript
                                          : m_position->currentIndex() == 2
                                                  ? QTextCharFormat::AlignSubScript
                                                  : QTextCharFormat::AlignNormal);
            QTextCursor cursor = control.textCursor();
            // With a selection, the merge through the cursor edits the selected text. Without one
            // there is no text to change, so the format goes to the caret and affects what is
            // typed next.
            if (cursor.hasSelection())
                cursor.mergeCharFormat(modifier);
            else
                control.mergeCurrentCharFormat(modifier);
        }
    }

private:
    // Redraws the sample from the present fields without touching the control. Partly checked
    // boxes count as off here, and the highlight is not part of the sample.
    void showPreview()
    {
        QFont font = m_family->currentFont();
        bool ok = false;
        const double size = m_size->currentText().toDouble(&ok);
        // The limit of 36 points keeps the sample label small: 72 is previewed at 36, yet apply()
        // still sets 72. Without a valid size the font keeps the one that currentFont() gave.
        if (ok && size > 0)
            font.setPointSizeF(std::min(size, 36.0));
        font.setBold(m_bold->checkState() == Qt::Checked);
        font.setItalic(m_italic->checkState() == Qt::Checked);
        font.setUnderline(m_underline->checkState() == Qt::Checked);
        font.setStrikeOut(m_strikeout->checkState() == Qt::Checked);
        m_preview->setFont(font);
        // Changing a copy of the label's palette keeps its other colours.
        QPalette p = m_preview->palette();
        p.setColor(QPalette::WindowText, colorFromOle(m_color->color()));
        m_preview->setPalette(p);
    }

    QFontComboBox *m_family = nullptr;
    QComboBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeout = nullptr;
    QComboBox *m_position = nullptr;
    ColorBox *m_color = nullptr;
    ColorBox *m_highlight = nullptr;
    QLabel *m_preview = nullptr;
    // State at opening, in the form the fields report it: -1 for no highlight, a row number for
    // the position. apply() compares against these.
    QString m_initialFamily;
    double m_initialSize = 0;
    int m_initialColor = 0;
    int m_initialHighlight = -1;
    int m_initialPosition = 0;
};

// ---- styles ----

class StylesDialog final : public QDialog
{
public:
    // Takes a copy of the list, so New, Delete and edits stay inside the dialog until Styles()
    // asks for the result. The starting row is selected last, when the fields exist and show() and
    // store() are connected.
    StylesDialog(const QList<TextStyle> &styles, const QString &current, QWidget *parent)
        : QDialog(parent)
        , m_styles(styles)
    {
        setObjectName(u"dlgStyles"_s);
        setWindowTitle(u"Styles"_s);
        m_list = new QListWidget(this);
        m_list->setObjectName(u"lstStyles"_s);
        auto *buttons = new QVBoxLayout;
        // Both slots have the same member pointer type, which lets one braced list hold them. The
        // object names are built from the captions, cmdNew and cmdDelete, so a changed caption
        // changes the object name too.
        for (const auto &[name, slot] : {std::pair{u"New"_s, &StylesDialog::addStyle},
                                        std::pair{u"Delete"_s, &StylesDialog::deleteStyle}}) {
            auto *button = new QPushButton(name, this);
            button->setObjectName(u"cmd"_s + name);
            connect(button, &QPushButton::clicked, this, slot);
            buttons->addWidget(button);
        }
        buttons->addStretch();
        auto *form = new QFormLayout;
        m_name = new QLineEdit(this);
        m_name->setObjectName(u"txtName"_s);
        m_name->setMaxLength(255);
        form->addRow(u"Name:"_s, m_name);
        m_family = new QFontComboBox(this);
        m_family->setObjectName(u"cboFont"_s);
        form->addRow(u"Font:"_s, m_family);
        m_size = sizeBox(this);
        m_size->setObjectName(u"cboSize"_s);
        form->addRow(u"Size:"_s, m_size);
        m_bold = new QCheckBox(u"Bold"_s, this);
        m_bold->setObjectName(u"chkBold"_s);
        m_italic = new QCheckBox(u"Italic"_s, this);
        m_italic->setObjectName(u"chkItalic"_s);
        auto *attributes = new QHBoxLayout;
        attributes->addWidget(m_bold);
        attributes->addWidget(m_italic);
        form->addRow(u"Style:"_s, attributes);
        m_color = new ColorBox(false, this);
        m_color->setObjectName(u"cboColor"_s);
        form->addRow(u"Colour:"_s, m_color);
        m_alignment = new QComboBox(this);
        m_alignment->setObjectName(u"cboAlignment"_s);
        m_alignment->addItems({u"Left"_s, u"Right"_s, u"Centered"_s, u"Justified"_s});
        form->addRow(u"Alignment:"_s, m_alignment);
        m_apply = new QCheckBox(u"Apply to the selected paragraphs"_s, this);
        m_apply->setObjectName(u"chkApply"_s);
        form->addRow(QString(), m_apply);

        auto *row = new QHBoxLayout;
        row->addWidget(m_list, 1);
        row->addLayout(buttons);
        row->addLayout(form, 2);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(row);
        layout->addWidget(TextDialogSupport::OkCancel(*this));

        for (const TextStyle &style : std::as_const(m_styles))
            m_list->addItem(style.Name);
        connect(m_list, &QListWidget::currentRowChanged, this, &StylesDialog::show);
        // The fields start disabled because, with an empty list, setCurrentRow(-1) changes no row
        // and show() would not run to disable them.
        for (QWidget *field : QList<QWidget *>{m_name, m_family, m_size, m_bold, m_italic,
                                               m_color, m_alignment}) {
            field->setEnabled(false);
        }
        // These signals all lead to store(). textEdited fires for typing but not for setText();
        // the other signals also fire when show() fills the fields, which is why m_showing exists.
        connect(m_name, &QLineEdit::textEdited, this, &StylesDialog::store);
        connect(m_family, &QFontComboBox::currentFontChanged, this, &StylesDialog::store);
        connect(m_size, &QComboBox::currentTextChanged, this, &StylesDialog::store);
        connect(m_bold, &QCheckBox::toggled, this, &StylesDialog::store);
        connect(m_italic, &QCheckBox::toggled, this, &StylesDialog::store);
        connect(m_color, &QComboBox::currentIndexChanged, this, &StylesDialog::store);
        connect(m_alignment, &QComboBox::currentIndexChanged, this, &StylesDialog::store);
        // Looks for the style named by current, ignoring case. If none matches, the first row is
        // taken, and an empty list gives -1.
        const auto it = std::find_if(m_styles.cbegin(), m_styles.cend(), [&](const TextStyle &s) {
            return s.Name.compare(current, Qt::CaseInsensitive) == 0;
        });
        m_list->setCurrentRow(it == m_styles.cend() ? (m_styles.isEmpty() ? -1 : 0)
                                                    : int(it - m_styles.cbegin()));
    }

    // Leaves out styles whose name is empty or all blanks, a state the name field can produce
    // while it is edited. From "Body", " " and "Title", two styles come back.
    QList<TextStyle> styles() const
    {
        QList<TextStyle> named;
        for (const TextStyle &style : m_styles) {
            if (!style.Name.trimmed().isEmpty())
                named.append(style);
        }
        return named;
    }
    // Name of the style to put on the selected paragraphs; an empty string tells Styles() to leave
    // them alone. It is read from m_styles, so a rename made in this dialog is included.
    QString chosen() const
    {
        const int row = m_list->currentRow();
        return m_apply->isChecked() && row >= 0 ? m_styles.at(row).Name : QString();
    }

private:
    // Loads the style of a list row into the fields when the current row changes. An invalid row,
    // such as -1, disables the fields and leaves their contents as they are.
    void show(int row)
    {
        const bool valid = row >= 0 && row < m_styles.size();
        for (QWidget *field : QList<QWidget *>{m_name, m_family, m_size, m_bold, m_italic,
                                               m_color, m_alignment})
            field->setEnabled(valid);
        if (!valid)
            return;
        // Filling the fields fires their change signals. Without this flag the first one would run
        // store() and write into this style while the remaining fields still hold the previous
        // style's values.
        m_showing = true;
        const TextStyle &style = m_styles.at(row);
        m_name->setText(style.Name);
        const QStringList families = style.Characters.fontFamilies().toStringList();
        if (!families.isEmpty())
            m_family->setCurrentFont(QFont(families.first()));
        // A style need not set a size. Empty text stands for that, and store() turns it back into
        // a missing property.
        m_size->setEditText(style.Characters.hasProperty(QTextFormat::FontPointSize)
                                    ? QString::number(style.Characters.fontPointSize())
                                    : QString());
        // QFont::Bold is 700, so a weight of 600 shows as unchecked and 900 as checked.
        m_bold->setChecked(style.Characters.fontWeight() >= QFont::Bold);
        m_italic->setChecked(style.Characters.fontItalic());
        m_color->setColor(style.Characters.hasProperty(QTextFormat::ForegroundBrush)
                                  ? oleFromColor(style.Characters.foreground().color())
                                  : 0);
        const Qt::Alignment a = style.Paragraph.alignment();
        // Tested bit by bit, because the value can carry further flags, such as the AlignAbsolute
        // that store() adds. An alignment with none of the three bits shows as Left.
        m_alignment->setCurrentIndex((a & Qt::AlignRight)     ? 1
                                     : (a & Qt::AlignHCenter) ? 2
                                     : (a & Qt::AlignJustify) ? 3
                                                              : 0);
        m_showing = false;
    }

    // Writes the whole set of fields into the style of the current row, whichever field changed.
    // It does nothing while show() is filling the fields or when no row is current.
    void store()
    {
        const int row = m_list->currentRow();
        if (m_showing || row < 0 || row >= m_styles.size())
            return;
        TextStyle &style = m_styles[row];
        style.Name = m_name->text();
        // The row text is a separate copy of the name and has to follow it.
        m_list->item(row)->setText(style.Name);
        style.Characters.setFontFamilies({m_family->currentFont().family()});
        bool ok = false;
        const double size = m_size->currentText().toDouble(&ok);
        // Sizes are capped, so 2000 is stored as 1638. Empty, unreadable, zero or negative text
        // removes the property, and the style then sets no size of its own.
        if (ok && size > 0)
            style.Characters.setFontPointSize(std::min(size, 1638.0));
        else
            style.Characters.clearProperty(QTextFormat::FontPointSize);
        style.Characters.setFontWeight(m_bold->isChecked() ? QFont::Bold : QFont::Normal);
        style.Characters.setFontItalic(m_italic->isChecked());
        style.Characters.setForeground(colorFromOle(m_color->color()));
        // Indexed by the row of m_alignment, so the order must match the items added in the
        // constructor and the numbers in show(). Without AlignAbsolute, Qt swaps left and right in
        // right-to-left text. The max() below covers a row of -1.
        const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignAbsolute,
                                            Qt::AlignRight | Qt::AlignAbsolute,
                                            Qt::AlignHCenter,
                                            Qt::AlignJustify};
        style.Paragraph.setAlignment(alignments[std::max(0, m_alignment->currentIndex())]);
    }

    // Adds a style under a free name and makes it current. Counting starts one past the number of
    // styles: with "Body" and "Style 3" present, n begins at 3, finds it taken, and the new style
    // becomes "Style 4".
    void addStyle()
    {
        int n = int(m_styles.size()) + 1;
        // Ignores case, like the search for the starting row, so "style 4" also blocks "Style 4".
        const auto taken = [&](const QString &name) {
            return std::any_of(m_styles.cbegin(), m_styles.cend(), [&](const TextStyle &s) {
                return s.Name.compare(name, Qt::CaseInsensitive) == 0;
            });
        };
        while (taken(u"Style %1"_s.arg(n)))
            ++n;
        TextStyle style;
        style.Name = u"Style %1"_s.arg(n);
        // The list and the widget both grow before the row is selected, since setCurrentRow() runs
        // show(), which checks the row against m_styles.size().
        m_styles.append(style);
        m_list->addItem(style.Name);
        m_list->setCurrentRow(int(m_styles.size()) - 1);
        // show() filled the fields with m_showing set, so nothing was stored yet. This call gives
        // the new style a family, weight, colour and alignment even if the user edits nothing
        // further.
        store();
    }

    void deleteStyle()
    {
        const int row = m_list->currentRow();
        if (row < 0)
            return;
        m_styles.removeAt(row);
        // takeItem() removes the item from the widget and passes its ownership to the caller, so
        // it has to be deleted here.
        delete m_list->takeItem(row);
    }

    // Working copy of the styles; index i belongs to row i of m_list.
    QList<TextStyle> m_styles;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QFontComboBox *m_family = nullptr;
    QComboBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    ColorBox *m_color = nullptr;
    QComboBox *m_alignment = nullptr;
    QCheckBox *m_apply = nullptr;
    // True while show() fills the fields; store() returns at once then.
    bool m_showing = false;
};

} // namespace

// Returns true after OK, even if no field was edited, and false otherwise, in which case no setter
// has been called.
bool Font(TextControl &control)
{
    FontDialog dialog(control, control.window());
    if (ModalWait::Exec(dialog, Kind) != QDialog::Accepted)
        return false;
    TextDialogSupport::AsOneStep(control, [&] {
        // The earlier setting is saved and put back after apply(), so the dialog does not change
        // how later formatting behaves.
        const bool whole = control.formatSelection();
        control.setFormatSelection(true); // the dialog changes exactly the selection
        dialog.apply(control);
        control.setFormatSelection(whole);
    });
    return true;
}

// Returns true after OK. On any other result the edited copy is dropped with the dialog.
bool Styles(TextControl &control)
{
    StylesDialog dialog(control.styles(), control.styleName(), control.window());
    if (ModalWait::Exec(dialog, Kind) != QDialog::Accepted)
        return false;
    TextDialogSupport::AsOneStep(control, [&] {
        // The list goes in before the name is applied, because the chosen style may have been
        // added or renamed in this dialog.
        control.editStyles(dialog.styles());
        if (const QString name = dialog.chosen(); !name.isEmpty())
            control.setStyleName(name);
    });
    return true;
}

} // namespace qx::platform::TextDialogs
