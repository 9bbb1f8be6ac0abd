/*
 * Fills a text control with fixed content, mostly through the calls an editor would make: type at
 * the caret, select back over what was typed, format it, and go on behind it. The caret is thus
 * the state that all steps share, and their order matters, since each step starts where the one
 * before left it. Where the control's calls do not reach, a text cursor edits the document
 * directly and is then handed back to the control. The two functions for long texts write through
 * such a cursor from the start, which leaves the control's caret out of it except for pictures.
 */
#include "SampleDocument.h"

#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextFrames.h>
#include <platform/textcontrol/TextTables.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TextControl;

namespace qx::test {

QByteArray samplePicture(int width, int height, const QColor &color, bool noise)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    if (noise) {
        // The fixed seed gives the same noise, and so the same PNG, on every run.
        QRandomGenerator random(42);
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            // The top byte of an RGB32 pixel has to be 0xFF, so only the lower 24 bits are left
            // random.
            for (int x = 0; x < width; ++x)
                line[x] = random.generate() | 0xFF000000u;
        }
    } else {
        // The painter lives only in this branch, so it has finished with the image before the
        // image is saved.
        QPainter painter(&image);
        painter.fillRect(0, 0, width / 2, height / 2, Qt::blue);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

namespace {

void typeText(TextControl &control, const QString &text)
{
    control.setSelText(text);
}

// The three setters name no field: they work on the current one, which has to be the field just
// inserted.
void insertField(
        TextControl &control, const QString &text, int kind, const QString &data, int setting)
{
    control.fieldInsert(text);
    control.setFieldKind(kind);
    control.setFieldData(data);
    control.setFieldSetting(setting);
}

// Expects the caret right behind the text and nothing selected. The end is read first, because
// setting the start moves it.
void selectBack(TextControl &control, int length)
{
    const int end = control.selStart();
    control.setSelStart(end - length);
    control.setSelLength(length);
}

// The callers type on after this, so the caret has to stand behind the formatted text; a selection
// left in place would be replaced by the next text.
void collapseToEnd(TextControl &control)
{
    control.setSelStart(control.selStart() + control.selLength());
}

} // namespace

void fillSampleDocument(TextControl &control)
{
    control.setFormatSelection(true);
    typeText(control, u"Überschrift – Quillbox's Test"_s);
    // The heading has 29 characters, the dash and the apostrophe included. A changed text needs a
    // changed count here.
    selectBack(control, 29);
    control.setFontBold(true);
    control.setFontSize(16);
    collapseToEnd(control);
    // Typing takes on the format at the caret, so the heading's weight and size are taken back
    // before the next paragraph.
    control.setFontBold(false);
    control.setFontSize(11);
    typeText(control, u"\nNormaler Text, "_s);
    control.setFontItalic(true);
    typeText(control, u"kursiv"_s);
    control.setFontItalic(false);
    typeText(control, u" und "_s);
    typeText(control, u"rot markiert"_s);
    selectBack(control, 12);
    // Red is in the low byte of these numbers: 0x0000FF is the red that the text speaks of, and
    // 0x80FFFF a light yellow.
    control.setForeColor(0x0000FF);
    control.setTextBackColor(0x80FFFF);
    collapseToEnd(control);
    // Clearing removes both colours from the typing format, where setting black on white would
    // leave the following text with colours of its own.
    QTextCharFormat typing = control.currentCharFormat();
    typing.clearForeground();
    typing.clearBackground();
    control.setCurrentCharFormat(typing);
    typeText(control, u".\nErster Punkt\nZweiter Punkt\nDritter Punkt"_s);
    // The three items have 12, 13 and 13 characters, and the two paragraph breaks between them
    // count one each: 40.
    selectBack(control, 40);
    control.setListAttribute(1, 5);
    control.setListAttribute(9, 1080);
    control.setListType(TextControl::NumberedList);
    collapseToEnd(control);
    // The new paragraph continues the list, so the list type is switched off only once the caret
    // is in it.
    typeText(control, u"\n"_s);
    control.setListType(TextControl::NoList);
    typeText(control, u"Tabelle:\n"_s);

    control.tableInsert(2, 3);
    // currentTable() finds the table by the cursor's place, so this relies on the insertion
    // leaving the caret inside the new table.
    QTextCursor cursor = control.textCursor();
    QTextTable *table = cursor.currentTable();
    // Joins the second and third cell of the first row. The text for the joined cell follows
    // afterwards, at its first column.
    table->mergeCells(0, 1, 1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(u"Zelle ä"_s);
    table->cellAt(0, 1).firstCursorPosition().insertText(u"verbunden"_s);
    table->cellAt(1, 2).firstCursorPosition().insertText(u"ß"_s);
    QTextTableCellFormat shaded;
    shaded.setBackground(QColor(0xE0, 0xF0, 0xFF));
    table->cellAt(1, 0).setFormat(shaded);
    cursor = table->lastCursorPosition();
    // The last position of the table is still inside its last cell; one character further is the
    // paragraph behind it, where the text goes on.
    cursor.movePosition(QTextCursor::NextCharacter);
    control.setTextCursor(cursor);

    typeText(control, u"Bild: "_s);
    control.imageInsert(samplePicture(60, 40, Qt::red), -1, 100);
    typeText(control, u"\nLink: "_s);
    insertField(control,
                u"Quillbox-Seite"_s,
                TextControl::FieldLink,
                u"https://example.org/ä?q=1"_s,
                171);
    // The setters and the positions below refer to the current field, so the link, taken as the
    // last id, is made current first.
    control.setFieldCurrent(control.fieldIds().constLast());
    // Field positions count from 1 and include the last character, while the selection counts from
    // 0. A field from 5 to 18 is selected with start 4 and length 14.
    control.setSelStart(control.fieldStart() - 1);
    control.setSelLength(control.fieldEnd() - control.fieldStart() + 1);
    control.setForeColor(0xFF0123);
    control.setFontUnderline(true);
    collapseToEnd(control);
    control.setForeColor(0);
    control.setFontUnderline(false);
    typeText(control, u" und Name: "_s);
    insertField(control, u"Jürgen"_s, TextControl::FieldInput, QString(), 0);
    typeText(control, u" Ende Ω😀."_s);

    control.headerDocument(true)->setPlainText(u"Kopfzeile"_s);
    control.footerDocument(true)->setPlainText(u"Fußzeile – Seite"_s);
    platform::PageSettings page;
    page.MarginTop = 720;
    page.MarginLeft = 1000;
    page.Orientation = 1;
    page.PageWidth = 15840;
    page.PageHeight = 12240;
    control.setPageSettings(page);
    control.setPageColor(0xE5F1F3);
    // Left switched off for the caller, whatever the setting was before.
    control.setFormatSelection(false);
}

void fillFormDocument(TextControl &control)
{
    platform::TextTables &tables = control.tables();
    typeText(control, u"Anmeldung für Größen über 2 m\nName: "_s);
    const QStringList fieldTexts{u"Jürgen O'Neil"_s, u"Straße 1"_s, u"Bemerkung\nzweite Zeile"_s};
    // Width and height of each field, in the order of fieldTexts; the loop below uses one index
    // for both.
    const int sizes[][2] = {{120, 21}, {272, 21}, {467, 157}};
    for (int i = 0; i < 3; ++i) {
        auto *field = new TextControl;
        field->resize(sizes[i][0], sizes[i][1]);
        field->setText(fieldTexts.at(i));
        control.objectInsertAsWindow(field);
        // The label names the field that comes next, so the first two turns write 2 and 3 and the
        // last only ends the line.
        typeText(control, i < 2 ? u" Feld %1\n"_s.arg(i + 2) : u"\n"_s);
    }
    const int first = tables.insert(2, 2);
    tables.setCellText(first, 1, 1, u"Kopf ä"_s);
    tables.setCellText(first, 2, 2, u"Wert"_s);
    // Rows and columns count from 1 in these calls; a 0 names no single cell but takes in the
    // whole row or column.
    tables.setCellAttribute(first, 1, 0, platform::TextTables::CellBackColor, 0xE0F0FF);
    QTextCursor behind = control.textCursor();
    behind.movePosition(QTextCursor::End);
    control.setTextCursor(behind);
    typeText(control, u"Zwischen den Tabellen\n"_s);
    const int second = tables.insert(4, 3);
    tables.setCellAttribute(second, 0, 0, platform::TextTables::CellBorders, 0);
    for (int row = 1; row <= 4; ++row)
        tables.setCellText(second, row, 1, u"Zeile %1"_s.arg(row));
    tables.setCellAttribute(second, 0, 2, platform::TextTables::CellWidth, 2400.0);
    // The caret into row 3 of the second table, which starts the split-off table.
    QTextCursor inTable(control.document());
    // cellStart() counts from 1 and a cursor from 0. Splitting before row 3 leaves two tables of
    // two rows each.
    inTable.setPosition(tables.cellStart(second, 3, 1) - 1);
    control.setTextCursor(inTable);
    tables.split(platform::TextTables::Before);
    // The split has changed the document, so the cursor is sent to the end again before the caret
    // goes there.
    behind.movePosition(QTextCursor::End);
    control.setTextCursor(behind);
    typeText(control, u"Bilder: "_s);
    control.imageInsert(samplePicture(40, 30, Qt::red));
    typeText(control, u" und "_s);
    control.imageInsert(samplePicture(64, 48, Qt::darkGreen), -1, 50, 75);
    typeText(control, u"\nEnde."_s);
    const int frame = control.textFrameInsert(4000, 300, 2600, 900, 15, 40, 40, 40, 40);
    QTextCursor(control.frames().content(frame)).insertText(u"Rahmen – Notiz"_s);
    control.headerDocument(true)->setPlainText(u"Formular"_s);
}

void fillPages(TextControl &control, int lines)
{
    QTextCursor cursor(control.document());
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int line = 0; line < lines; ++line) {
        // A break goes before each line but the first, so there is no empty paragraph at either
        // end. With no lines at all the body stays as it was.
        if (line > 0)
            cursor.insertBlock();
        cursor.insertText(u"Zeile %1: "_s.arg(line + 1), bold);
        cursor.insertText(u"Text einer langen Notiz über viele Seiten."_s, plain);
    }
    control.headerDocument(true)->setPlainText(u"Kopfzeile der Notiz"_s);
    control.footerDocument(true)->setPlainText(u"Fußzeile der Notiz"_s);
}

void fillLargeDocument(TextControl &control, int textBytes, bool tableAndPictures)
{
    static const QString words
            = u"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do "
              "eiusmod tempor incididunt ut labore et dolore magna aliqua. Ut enim "
              "ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut "
              "aliquip ex ea commodo consequat. Größe – Übung. "_s;
    QTextDocument *document = control.document();
    // Keeps the many insertions out of the undo history. Switching it off also drops the history
    // the document had.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat colored;
    colored.setForeground(QColor(0x20, 0x40, 0xA0));
    colored.setFontItalic(true);
    int written = 0;
    int paragraph = 0;
    // For 60000 the first picture comes after 10000 characters, the table after 20000 and the
    // second picture after 40000.
    const int third = textBytes / 3;
    // What is not wanted counts as done from the start, so the loop needs no further test of the
    // parameter.
    bool tableDone = !tableAndPictures;
    bool firstPicture = !tableAndPictures;
    bool secondPicture = !tableAndPictures;
    // Runs at least once for a positive size and ends with written at or above textBytes, which is
    // past every threshold. So even a single paragraph is followed by both pictures and the table
    // when they are asked for.
    while (written < textBytes) {
        if (paragraph > 0)
            cursor.insertBlock();
        cursor.insertText(words, plain);
        cursor.insertText(u"wichtig"_s, bold);
        cursor.insertText(words, plain);
        cursor.insertText(u"farbig"_s, colored);
        cursor.insertText(words, plain);
        // 13 is the length of the two marked words, 7 and 6. These are UTF-16 units, so an umlaut
        // counts one, and table texts are not counted.
        written += int(3 * words.size() + 13);
        ++paragraph;
        if (!firstPicture && written > third / 2) {
            // The picture goes in at the control's caret, while the loop writes with a cursor of
            // its own. The place is handed over and then taken back, or the next paragraph would
            // start at an outdated position.
            control.setTextCursor(cursor);
            control.imageInsert(samplePicture(200, 150, Qt::green, true));
            cursor = control.textCursor();
            firstPicture = true;
        }
        if (!tableDone && written > third) {
            QTextTable *table = cursor.insertTable(20, 5);
            for (int row = 0; row < 20; ++row) {
                for (int column = 0; column < 5; ++column)
                    table->cellAt(row, column)
                            .firstCursorPosition()
                            .insertText(u"Zelle %1/%2"_s.arg(row).arg(column));
            }
            // Leaves the table, so that the next paragraph does not land in its last cell.
            cursor = table->lastCursorPosition();
            cursor.movePosition(QTextCursor::NextCharacter);
            tableDone = true;
        }
        if (!secondPicture && written > 2 * third) {
            control.setTextCursor(cursor);
            control.imageInsert(samplePicture(200, 150, Qt::yellow, true));
            cursor = control.textCursor();
            secondPicture = true;
        }
    }
    document->setUndoRedoEnabled(true);
}

} // namespace qx::test
