// Shows a formatted calculation sheet with frozen panes and saves a picture of the screen, and
// one printed page beside it: scripts/grid-screenshot runs it on a virtual X server.
#include "SampleWorkbook.h"

#include <platform/grid/GridCursors.h>
#include <platform/grid/GridPrinter.h>
#include <platform/grid/SpreadGrid.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;

namespace {

// Rectangles here are left, top, right, bottom, counted from 1. Row 1 holds the headings, rows 2
// to 37 the 36 months, row 38 stays blank and row 39 holds the totals. The sums, the outline and
// the total row name these rows as fixed numbers, so a change to the month loop has to be carried
// into each of them.
void fillReport(Sheet &s)
{
    s.setMaxColumns(30);
    s.setMaxRows(200);
    const QStringList head{u"Monat"_s,
                           u"Umsatz"_s,
                           u"Kosten"_s,
                           u"Gewinn"_s,
                           u"Anteil"_s,
                           u"Stand"_s,
                           u"Erledigt"_s,
                           u"Bemerkung"_s};
    for (int c = 0; c < head.size(); ++c)
        s.setText(c + 1, 1, head[c]);
    s.applyFormat({1, 1, 8, 1},
                  FormatLayer().setBold(true).setBackColor(0x7A4A1F).setForeColor(0xFFFFFF).setHAlign(
                          AlignCenter));
    const QStringList months{u"Januar"_s,
                             u"Februar"_s,
                             u"März"_s,
                             u"April"_s,
                             u"Mai"_s,
                             u"Juni"_s,
                             u"Juli"_s,
                             u"August"_s,
                             u"September"_s,
                             u"Oktober"_s,
                             u"November"_s,
                             u"Dezember"_s};
    // The column formats run to row 40, past the last month in row 37, so that the totals in row
    // 39 are shown in the same way as the figures above them.
    s.applyFormat({2, 2, 4, 40},
                  FormatLayer()
                          .setType(CellType::Number)
                          .setDecimals(2)
                          .setShowSeparator(true)
                          .setHAlign(AlignRight));
    s.applyFormat({5, 2, 5, 40},
                  FormatLayer().setType(CellType::Percent).setDecimals(1).setHAlign(AlignRight));
    s.applyFormat({6, 2, 6, 40}, FormatLayer().setType(CellType::Date).setHAlign(AlignRight));
    s.applyFormat({7, 2, 7, 40}, FormatLayer().setType(CellType::CheckBox));
    for (int i = 0; i < 36; ++i) {
        const int r = i + 2;
        // The remainder picks the month and the quotient the year: i = 13 lands in row 15 as
        // "Februar 2023".
        s.setText(1, r, months[i % 12] + u' ' + QString::number(2022 + i / 12));
        s.setValue(2, r, Value::number(12000 + i * 1375.5));
        s.setValue(3, r, Value::number(7000 + (i % 5) * 890.25));
        // QString::arg fills both %1 places with the same row, so row 2 gets B2-C2, which is 12000
        // - 7000 = 5000. The share in the next column is then 5000/12000, about 0.417, kept as a
        // plain ratio and turned into a percentage by the cell type.
        s.setFormula(4, r, u"B%1-C%1"_s.arg(r));
        s.setFormula(5, r, u"D%1/B%1"_s.arg(r));
        s.setValue(6, r, Value::number(44562 + i * 30));
        s.setValue(7, r, Value::number(i % 3 == 0 ? 1 : 0));
        // Odd values of i are rows 3, 5, 7 and so on, which gives the striped look. Column 8 is
        // left out of the stripes.
        if (i % 2)
            s.applyFormat({1, r, 7, r}, FormatLayer().setBackColor(0xF7EFE6));
    }
    s.setText(8, 3, u"Ein langer Hinweis läuft über die leeren Nachbarzellen hinweg"_s);
    s.setText(8, 6, u"Prüfen!"_s);
    s.applyFormat(CellRange::cell(8, 6), FormatLayer().setForeColor(0x0000CC).setItalic(true));
    s.setNote(8, 6, u"Anna Müller:\r\nBitte prüfen"_s);
    s.setFormula(2, 39, u"SUM(B2:B37)"_s);
    s.setFormula(3, 39, u"SUM(C2:C37)"_s);
    s.setFormula(4, 39, u"B39-C39"_s);
    s.setText(1, 39, u"Summe"_s);
    s.applyFormat({1, 39, 5, 39}, FormatLayer().setBold(true));
    s.setBorder({1, 39, 5, 39}, SideTop, 0x000000, 1);
    s.setBorder({1, 39, 5, 39}, SideBottom, 0x000000, 13);
    s.setBorder({1, 1, 8, 37}, Outline, 0x7A4A1F, 1);
    // The arguments are column, row, number of columns, number of rows, so the merged area is
    // I2:K3, the same block that the border call below names by its corners as {9, 2, 11, 3}.
    s.addSpan(9, 2, 3, 2);
    s.setText(9, 2, u"Zusammengefasst"_s);
    s.applyFormat(CellRange::cell(9, 2),
                  FormatLayer().setHAlign(AlignCenter).setBackColor(0xC2FFFF).setVAlign(AlignVCenter));
    s.setBorder({9, 2, 11, 3}, Outline, 0x0000FF, 1);
    s.applyFormat(CellRange::cell(10, 6), FormatLayer().setType(CellType::Picture));
    s.setPicture(10, 6, qx::test::samplePng(40, 28));
    s.setRowHeight(6, 24);
    s.setColumnWidth(1, 16);
    for (int c = 2; c <= 6; ++c)
        s.setColumnWidth(c, 12.5);
    s.setColumnWidth(8, 12);
    s.setFrozenRows(1);
    s.setFrozenColumns(1);
    s.printSettings().gridLines = true;
    s.printSettings().columnHeaders = true;
    s.printSettings().rowHeaders = true;
    s.setRowPageBreak(20, true);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Read after QApplication is built, because its constructor takes the options Qt knows, such
    // as -platform, out of argv; what is left at index 1 is the output file.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"grid.png"_s;
    SpreadGrid grid;
    GridLocale german;
    german.decimal = u',';
    german.group = u'.';
    german.dateSeparator = u'.';
    grid.workbook().setLocale(german);
    fillReport(grid.sheet());
    grid.setCursorPicture(SpreadGrid::CursorDragArea, GridCursors::moveBlock());
    grid.setActiveCellHighlight(2);
    grid.resize(1100, 560);
    grid.show();
    // Scrolls past row 2 while row 1 and column 1 are frozen, so the picture shows the headings
    // directly above row 3.
    grid.setFirstVisibleRow(3);
    grid.setFirstVisibleColumn(2);
    grid.setSelection({2, 5, 4, 8});
    grid.setActiveCell(3, 7);
    // Set a second time so that B5:D8 is the final selection whatever setActiveCell did to it; the
    // active cell C7 lies inside the block.
    grid.setSelection({2, 5, 4, 8});
    // The delay lets the event loop show and paint the window before it is grabbed. Capturing by
    // reference works because main stays inside app.exec() until the quit at the end of this
    // function, so grid, out and app are still alive.
    QTimer::singleShot(300, [&] {
        grid.grab().save(out);
        QImage page(850, 1100, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the paper has to be filled before anything is
        // drawn on it.
        page.fill(Qt::white);
        QPainter painter(&page);
        GridPrinter(grid.sheet()).paintPage(painter, QSizeF(790, 1040), 100, 0);
        painter.end();
        // A copy is needed because replace changes the string in place: "grid.png" becomes
        // "grid-page.png" for the second picture.
        QString pageFile = out;
        page.save(pageFile.replace(u".png"_s, u"-page.png"_s));
        app.quit();
    });
    return app.exec();
}
