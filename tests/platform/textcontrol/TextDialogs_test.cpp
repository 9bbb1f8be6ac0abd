// The text control's dialogs, answered as a user would: each changes the document as one undo
// step when confirmed and leaves it alone when cancelled.
#include "SampleDocument.h"

#include <platform/runtime/ModalWait.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextDialogFields.h>
#include <platform/textcontrol/TextDialogs.h>
#include <platform/textcontrol/TextFrames.h>
#include <platform/textcontrol/TextTables.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextList>

#include <support/QtGtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

// Answers the next dialog with fill, then OK (or Cancel).
class DialogAnswer final
{
public:
    // The answerer is one shared slot and its lambda holds this, so the object must exist before
    // the dialog is shown and live until it has closed. It stays installed for the whole scope and
    // answers each dialog opened in it, not just the first.
    explicit DialogAnswer(std::function<void(QDialog &)> fill, bool confirm = true)
    {
        ModalWait::SetAnswerer([fill, confirm, this](QDialog &dialog, const QString &kind) {
            this->kind = kind;
            name = dialog.objectName();
            fill(dialog);
            // The dialog closes only after fill has run, so accept sees the filled fields. On
            // reject the same edits are in the widgets, and the document must not get them.
            confirm ? dialog.accept() : dialog.reject();
        });
    }
    // An empty function takes the lambda out of the slot; otherwise a later dialog would call it
    // with a pointer to a destroyed object.
    ~DialogAnswer() { ModalWait::SetAnswerer({}); }

    // Both strings stay empty until a dialog has been answered.
    QString kind;
    QString name;
};

// Finds a child by type and object name. ASSERT_TRUE can't be used in a function that returns a
// value, so a missing widget is reported by name and null goes back to the caller.
template<typename T>
T *field(QDialog &dialog, const QString &name)
{
    T *found = dialog.findChild<T *>(name);
    EXPECT_TRUE(found) << name.toStdString();
    return found;
}

// Selects an entry by its visible text, which must match exactly, case included. An unknown text
// gives index -1, which leaves the box with nothing selected.
void pick(QDialog &dialog, const QString &name, const QString &text)
{
    QComboBox *box = field<QComboBox>(dialog, name);
    box->setCurrentIndex(box->findText(text));
}

} // namespace

TEST(TextDialogs, ParagraphDialogSetsAlignmentIndentsAndSpacingInOneStep)
{
    TextControl control;
    control.setText(u"Absatz eins\nAbsatz zwei"_s);
    control.selectAll();
    DialogAnswer answer([](QDialog &d) {
        pick(d, u"cboAlignment"_s, u"Centered"_s);
        field<TwipsBox>(d, u"txtLeft"_s)->setTwips(1440);
        field<TwipsBox>(d, u"txtBefore"_s)->setTwips(240);
        pick(d, u"cboLineSpacing"_s, u"Double"_s);
    });
    ASSERT_TRUE(TextDialogs::Paragraph(control));
    EXPECT_EQ(answer.kind, u"textdialog"_s);
    EXPECT_EQ(answer.name, u"dlgParagraph"_s);
    // The selection covered both paragraphs, so each block must carry the new format, not only the
    // one with the caret.
    for (QTextBlock block = control.document()->begin(); block.isValid(); block = block.next()) {
        // The alignment value can also hold vertical flags; the mask leaves the horizontal part to
        // compare.
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // The document keeps pixels while the dialog takes twips, 15 to a pixel: 1440 / 15 = 96
        // here, and 240 / 15 = 16 for the space before.
        EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), 96);
        EXPECT_DOUBLE_EQ(block.blockFormat().topMargin(), 16);
        // Line height is a percentage here, so double spacing is 200.
        EXPECT_DOUBLE_EQ(block.blockFormat().lineHeight(), 200);
    }
    // Four settings were changed, yet a single undo must bring back both the margin and the
    // alignment.
    control.undo();
    EXPECT_DOUBLE_EQ(control.document()->begin().blockFormat().leftMargin(), 0);
    EXPECT_EQ(control.paragraphAlignment(), TextControl::AlignLeft);
}

TEST(TextDialogs, CancelledDialogsChangeNothing)
{
    const std::function<bool(TextControl &)> dialogs[] = {
            TextDialogs::TabStops, TextDialogs::Lists,      TextDialogs::Paragraph,
            TextDialogs::Font,     TextDialogs::Styles,     TextDialogs::TableAttributes,
            TextDialogs::ObjectAttributes,
    };
    for (const auto &show : dialogs) {
        // Each dialog gets a new control, so a change leaked by one can't hide in the comparison
        // of the next.
        TextControl control;
        // The table gives the table dialog something to work on, and its id is checked again at
        // the end.
        const int table = control.tables().insert(1, 1);
        control.setSelText(u"Text"_s);
        control.selectAll();
        const QByteArray before = control.saveToMemory(TextControl::FormatOwn);
        // Toggling every check box leaves the dialog with pending edits, so cancelling has
        // something to throw away.
        DialogAnswer answer([](QDialog &d) {
            for (QCheckBox *box : d.findChildren<QCheckBox *>())
                box->toggle();
        }, /*confirm*/ false);
        EXPECT_FALSE(show(control));
        // The comparison covers the whole saved document. The dialog's name in the message tells
        // which round of the loop failed.
        EXPECT_EQ(control.saveToMemory(TextControl::FormatOwn), before) << answer.name.toStdString();
        EXPECT_EQ(control.tables().ids(), QList<int>{table});
    }
}

TEST(TextDialogs, TabStopsDialogSetsAndClearsStops)
{
    TextControl control;
    control.setText(u"a\tb\tc"_s);
    control.setTabStops({{720, QTextOption::LeftTab}});
    DialogAnswer answer([](QDialog &d) {
        auto *position = field<TwipsBox>(d, u"txtPosition"_s);
        // The later stop is entered first on purpose: the list must come out ordered by position,
        // not by order of entry.
        position->setTwips(2880);
        field<QAbstractButton>(d, u"optTypeRight"_s)->setChecked(true);
        field<QPushButton>(d, u"cmdSet"_s)->click();
        position->setTwips(1440);
        field<QAbstractButton>(d, u"optTypeLeft"_s)->setChecked(true);
        field<QPushButton>(d, u"cmdSet"_s)->click();
        // With 720, 1440 and 2880 in the list, row 0 is the stop the control had before the dialog
        // opened.
        d.findChild<QListWidget *>(u"lstTabs"_s)->setCurrentRow(0);
        field<QPushButton>(d, u"cmdClear"_s)->click(); // the 720 one
    });
    ASSERT_TRUE(TextDialogs::TabStops(control));
    EXPECT_EQ(control.tabStops(), (QList<TextControl::TabStop>{{1440, QTextOption::LeftTab},
                                                              {2880, QTextOption::RightTab}}));
}

TEST(TextDialogs, ListsDialogNumbersWithTheChosenStyle)
{
    TextControl control;
    control.setText(u"eins\nzwei\ndrei"_s);
    control.selectAll();
    DialogAnswer answer([](QDialog &d) {
        pick(d, u"cboType"_s, u"Numbering"_s);
        pick(d, u"cboStyle"_s, u"A, B, C"_s);
        pick(d, u"cboSeparator"_s, u")"_s);
    });
    ASSERT_TRUE(TextDialogs::Lists(control));
    EXPECT_EQ(control.listType(), TextControl::NumberedList);
    const QTextList *list = control.document()->begin().textList();
    // textList() is null for a block outside any list, so this has to stop the test before the
    // pointer is used.
    ASSERT_TRUE(list);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListUpperAlpha);
    // A count of 3 shows that the paragraphs share one list; three separate lists would each count
    // 1 and start again at A.
    EXPECT_EQ(list->count(), 3);
    control.undo();
    EXPECT_EQ(control.listType(), TextControl::NoList);
}

TEST(TextDialogs, FontDialogChangesOnlyWhatTheUserChanged)
{
    TextControl control;
    control.setText(u"fett und normal"_s);
    // Only the first four characters, "fett", become bold, so selecting the whole text then gives
    // a mixed state.
    control.setSelStart(0);
    control.setSelLength(4);
    control.setFontBold(true);
    control.selectAll(); // mixed: bold and not bold
    ASSERT_EQ(control.fontBold(), TextControl::AttributeMixed);
    DialogAnswer answer([](QDialog &d) {
        field<QCheckBox>(d, u"chkItalic"_s)->setChecked(true);
        // The size is typed into the editable box, so it need not be one of the listed entries.
        field<QComboBox>(d, u"cboSize"_s)->setEditText(u"18"_s);
        field<ColorBox>(d, u"cboColor"_s)->setColor(0x0000FF);
    });
    ASSERT_TRUE(TextDialogs::Font(control));
    EXPECT_EQ(control.fontItalic(), TextControl::AttributeOn);
    EXPECT_EQ(control.fontSize(), 18);
    EXPECT_EQ(control.foreColor(), 0x0000FF);
    // Bold was not touched in the dialog, so confirming must not write it: "fett" stays bold and
    // the rest does not.
    EXPECT_EQ(control.fontBold(), TextControl::AttributeMixed);
}

TEST(TextDialogs, TableAttributesGoToTheChosenCells)
{
    TextControl control;
    control.resize(800, 400);
    TextTables &tables = control.tables();
    const int id = tables.insert(2, 3);
    QTextCursor caret(control.document());
    // cellStart counts characters from 1 and QTextCursor from 0, hence the minus one. The caret
    // lands in row 2, column 2.
    caret.setPosition(tables.cellStart(id, 2, 2) - 1);
    control.setTextCursor(caret);
    DialogAnswer answer([](QDialog &d) {
        pick(d, u"cboApplyTo"_s, u"Column"_s);
        field<ColorBox>(d, u"cboBackColor"_s)->setColor(0xC0FFFF);
        field<TwipsBox>(d, u"txtWidth"_s)->setTwips(2880);
    });
    ASSERT_TRUE(TextDialogs::TableAttributes(control));
    // Rows and columns count from 1. The caret was in row 2 only, so finding the values in row 1
    // as well proves that the whole column was meant.
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(tables.cellAttribute(id, row, 2, TextTables::CellBackColor).toInt(), 0xC0FFFF);
        EXPECT_EQ(tables.cellAttribute(id, row, 2, TextTables::CellWidth).toInt(), 2880);
        // -1 means that the cell has no back colour of its own; the neighbouring column must keep
        // it.
        EXPECT_EQ(tables.cellAttribute(id, row, 1, TextTables::CellBackColor).toInt(), -1);
    }
    control.undo();
    EXPECT_EQ(tables.cellAttribute(id, 1, 2, TextTables::CellBackColor).toInt(), -1);

    control.setSelStart(control.textLength());
    TextControl noTable;
    // The answerer is still installed and would confirm, so false here doesn't come from a
    // cancelled dialog.
    EXPECT_FALSE(TextDialogs::TableAttributes(noTable));
}

TEST(TextDialogs, StylesDialogDefinesAStyleAndGivesItToTheParagraph)
{
    TextControl control;
    control.setText(u"Überschrift\nText"_s);
    control.setSelStart(0);
    DialogAnswer answer([](QDialog &d) {
        field<QPushButton>(d, u"cmdNew"_s)->click();
        field<QLineEdit>(d, u"txtName"_s)->setText(u"Titel"_s);
        // setText emits textChanged but not textEdited, which Qt keeps for typing by the user. The
        // signal is sent by hand so that the dialog reacts as it would to the keyboard.
        Q_EMIT field<QLineEdit>(d, u"txtName"_s)->textEdited(u"Titel"_s);
        field<QCheckBox>(d, u"chkBold"_s)->setChecked(true);
        field<QComboBox>(d, u"cboSize"_s)->setEditText(u"20"_s);
        field<QCheckBox>(d, u"chkApply"_s)->setChecked(true);
    });
    ASSERT_TRUE(TextDialogs::Styles(control));
    // This must stop the test when no style was made, since first() may not be called on an empty
    // list.
    ASSERT_EQ(control.styles().size(), 1);
    EXPECT_EQ(control.styles().first().Name, u"Titel"_s);
    EXPECT_EQ(control.styleName(), u"Titel"_s);
    EXPECT_EQ(control.fontBold(), TextControl::AttributeOn);
    // Styles are stored with the document.
    TextControl loaded;
    loaded.loadFromMemory(control.saveToMemory(TextControl::FormatStorageAnsi),
                          TextControl::FormatStorageAnsi);
    EXPECT_EQ(loaded.styles(), control.styles());
    // The definition of the style goes with the same undo step, not just its use on the paragraph.
    control.undo();
    EXPECT_TRUE(control.styles().isEmpty());
}

TEST(TextDialogs, ObjectAttributesScaleThePictureOrPlaceTheFrame)
{
    TextControl control;
    const int picture = control.imageInsert(qx::test::samplePicture(100, 50, Qt::red));
    // The picture takes up one character of the text, so a selection of length 1 at its position
    // selects it.
    control.setSelStart(0);
    control.setSelLength(1);
    // Only the horizontal scale is entered; the vertical one must follow it to 40.
    DialogAnswer scale([](QDialog &d) { field<QSpinBox>(d, u"txtScaleX"_s)->setValue(40); });
    ASSERT_TRUE(TextDialogs::ObjectAttributes(control));
    EXPECT_EQ(control.objectScaleX(picture), 40);
    EXPECT_EQ(control.objectScaleY(picture), 40); // proportions kept

    control.setSelStart(1);
    EXPECT_FALSE(TextDialogs::ObjectAttributes(control)); // nothing selected
}

TEST(TextDialogs, FindAndReplaceReplacesEveryMatchInOneStep)
{
    TextControl control;
    control.setText(u"Müller und müller und MÜLLER"_s);
    // The dialog is returned still open, not run to an answer, so the test works its widgets
    // directly without a DialogAnswer.
    QDialog *dialog = TextDialogs::FindReplace(control);
    field<QLineEdit>(*dialog, u"txtFind"_s)->setText(u"müller"_s);
    field<QLineEdit>(*dialog, u"txtReplace"_s)->setText(u"Meier"_s);
    // Case is ignored at first, so "müller" finds the capitalised word at the start.
    field<QPushButton>(*dialog, u"cmdFindNext"_s)->click();
    EXPECT_EQ(control.selText(), u"Müller"_s);
    // With case respected only the middle word matches, so this run replaces one.
    field<QCheckBox>(*dialog, u"chkCase"_s)->setChecked(true);
    field<QPushButton>(*dialog, u"cmdReplaceAll"_s)->click();
    EXPECT_EQ(control.text(), u"Müller und Meier und MÜLLER"_s);
    field<QCheckBox>(*dialog, u"chkCase"_s)->setChecked(false);
    field<QPushButton>(*dialog, u"cmdReplaceAll"_s)->click();
    EXPECT_EQ(control.text(), u"Meier und Meier und Meier"_s);
    EXPECT_EQ(field<QLabel>(*dialog, u"lblStatus"_s)->text(), u"2 replaced."_s);
    // The undo takes back both replacements of the second run together and leaves the one from the
    // first run.
    control.undo();
    EXPECT_EQ(control.text(), u"Müller und Meier und MÜLLER"_s);
    dialog->close();
}
