/*
 * Builds the sample content that the grid tests and the screenshot program share: a small encoded
 * picture, a workbook of two sheets that uses many kinds of cells, formats and settings, and a
 * plain sheet of numbers in a chosen size. The workbook filler takes its picture from the PNG
 * function. The results are meant to be the same on each call, because tests compare saved bytes
 * and pictures with a second call. The storage tests also name single cells and values of the rich
 * workbook, so a change here usually needs one there.
 */
#include "SampleWorkbook.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;

namespace qx::test {

QByteArray samplePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setBrush(Qt::blue);
    // Leaves a border of one pixel on each side: an 8 by 6 picture gets an ellipse of 6 by 4
    // starting at 1, 1.
    painter.drawEllipse(1, 1, width - 2, height - 2);
    // Drawing has to be finished before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void fillRichWorkbook(Workbook &book)
{
    // Clears what the caller's workbook held, so the result does not depend on it.
    book.reset();
    book.setLocale(GridLocale());
    book.insertSheets(2, 1);
    Sheet &s = book.sheet(1);
    s.setMaxColumns(100);
    s.setMaxRows(150);
    s.setText(1, 1, u"Straße 😀"_s);
    s.setValue(2, 1, Value::number(1234.5));
    s.applyFormat({2, 1, 2, 3},
                  FormatLayer()
                          .setType(CellType::Number)
                          .setDecimals(2)
                          .setShowSeparator(true)
                          .setThousandsSeparator(u',')
                          .setHAlign(AlignRight));
    s.setValue(2, 2, Value::number(-7.25));
    s.setFormula(2, 3, u"SUM(B1:B2)*2"_s);
    s.setFormula(3, 1, u"IF(B3>0,\"plus\",\"minus\")&\" \"&TEXT_MISSING"_s);
    // The cell shows the second argument: the storage test expects the text "Beispiel" here.
    s.setFormula(3, 2, u"url(\"https://example.org/ä\",\"Beispiel\")"_s);
    s.applyFormat(CellRange::cell(3, 2),
                  FormatLayer()
                          .setType(CellType::StaticText)
                          .setUnderline(true)
                          .setForeColor(0xFF0123));
    s.setFormula(3, 3, u"1+"_s); // kept as typed
    s.setFormula(4, 1, u"A1&\"!\""_s);
    s.applyFormat(CellRange::cell(4, 2), FormatLayer().setType(CellType::Date).setDateOrder(3));
    s.setValue(4, 2, Value::number(45322));
    s.applyFormat(CellRange::cell(4, 3), FormatLayer().setType(CellType::Time).setTimeSeconds(true));
    s.setValue(4, 3, Value::number(0.5));
    s.applyFormat(CellRange::cell(5, 1),
                  FormatLayer().setType(CellType::CheckBox).setCheckCaption(u"erledigt"_s));
    s.setValue(5, 1, Value::number(1));
    s.applyFormat(CellRange::cell(5, 2), FormatLayer().setType(CellType::Currency));
    s.setValue(5, 2, Value::number(99.99));
    s.applyFormat(CellRange::cell(5, 3), FormatLayer().setType(CellType::Percent).setDecimals(1));
    s.setValue(5, 3, Value::number(0.125));
    s.applyFormat(CellRange::cell(6, 1), FormatLayer().setType(CellType::Picture));
    s.setPicture(6, 1, samplePng(8, 6));
    s.applyFormat({1, 5, 3, 6},
                  FormatLayer()
                          .setFontName(u"DejaVu Serif"_s)
                          .setFontSize(12)
                          .setBold(true)
                          .setItalic(true)
                          .setBackColor(0xC2FFFF)
                          .setWordWrap(true)
                          .setVAlign(AlignVCenter));
    // The outline follows the outer edge of A5:C6, so C6 gets the right side. The same rectangle
    // is merged further down, where the span is given by its size, 3 columns and 2 rows.
    s.setBorder({1, 5, 3, 6}, Outline, 0xFF0000, 1);
    s.setBorder({2, 8, 2, 8}, SideLeft | SideBottom, 0x008000, 2);
    // All in place of the row numbers means the whole column 7; the line below does the same for
    // row 9. Both reach cells that were never set.
    s.applyFormat({7, All, 7, All}, FormatLayer().setStrikeout(true));
    s.applyFormat({All, 9, All, 9}, FormatLayer().setBackColor(0xEEEEEE));
    s.addSpan(1, 5, 3, 2);
    s.setText(1, 5, u"Zusammengefasst"_s);
    s.setNote(2, 2, u"Anna Müller:\r\nBitte prüfen"_s);
    s.setUserText(0, 0, u"B3|Summe|A1:D5|Block|~"_s);
    s.setUserText(3, 0, u"12.5"_s);
    s.setUserText(0, 4, u"20"_s);
    s.setText(0, 0, u"1|1|2|2|4|4"_s);
    s.setColumnWidth(1, 22.5);
    s.setColumnWidth(0, 6);
    s.setRowHeight(5, 30);
    s.setRowHidden(12, true);
    s.setColumnPageBreak(4, true);
    s.setRowPageBreak(20, true);
    s.setFrozenColumns(1);
    s.setFrozenRows(2);
    s.setVerticalGridLines(false);
    s.printSettings().orientation = 2;
    s.printSettings().gridLines = true;
    s.printSettings().marginLeft = 567;
    s.printSettings().jobName = u"Druck"_s;
    // A copy moved so far that its reference left the sheet.
    s.setFormula(8, 8, u"A1"_s);
    // From H8 to B10 is six columns to the left. A1 has no column that far left, so the copy holds
    // #REF!.
    s.copyBlock({8, 8, 8, 8}, 2, 10);

    Sheet &second = book.sheet(2);
    second.setMaxColumns(5);
    second.setMaxRows(5);
    second.setValue(1, 1, Value::text(u"zweites Blatt"_s));
    second.setFormula(2, 2, u"NOW()"_s);
    second.calc().setAutoCalc(false);
    // The second sheet is made active so that a test can tell a stored choice from a load that
    // just starts on the first sheet.
    book.setActiveSheet(2);
}

// Fills rows 1 to rows and columns 1 to cols. The sheet is only ever enlarged, never cut. Columns
// from the second on whose number divides by formulaEvery get formulas, the others numbers; 0 or
// less means no formulas at all.
void fillNumberSheet(Sheet &sheet, int rows, int cols, int formulaEvery)
{
    sheet.setMaxRows(std::max(sheet.maxRows(), rows));
    sheet.setMaxColumns(std::max(sheet.maxColumns(), cols));
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (formulaEvery > 0 && c > 1 && c % formulaEvery == 0) {
                const QString left = columnLetters(c - 1) + QString::number(r);
                const QString above = columnLetters(c) + QString::number(std::max(r - 1, 1));
                // Each formula takes in the cell above it, so a column forms one chain as long as
                // the sheet. With formulaEvery 3, C1 is B1+1 = 2.5 + 1 = 3.5 and C2 is B2*2+C1 = 6
                // + 3.5 = 9.5. The first row has nothing above it and starts the chain.
                sheet.setFormula(c, r, r > 1 ? left + u"*2+"_s + above : left + u"+1"_s);
            } else {
                sheet.setValue(c, r, Value::number(r * 0.5 + c));
            }
        }
    }
}

} // namespace qx::test
