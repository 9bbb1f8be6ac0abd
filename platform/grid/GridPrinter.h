// Prints the used area of a sheet by its print settings: margins, orientation, grid lines,
// column and row headers, colour, job name and the sheet's page breaks.
#pragma once

#include "Sheet.h"

#include <QRectF>

#include <vector>

QT_BEGIN_NAMESPACE
class QPagedPaintDevice;
class QPainter;
class QPrinter;
QT_END_NAMESPACE

namespace qx::platform::grid {

class GridPrinter final
{
public:
    explicit GridPrinter(const Sheet &sheet);

    // Orientation, margins and, on a printer, job name and colour mode from the settings.
    void applyPageSetup(QPagedPaintDevice &device) const;
    // Pages the used area takes on the device's page; at least one. Pages run down, then over.
    int pageCount(const QPagedPaintDevice &device) const;
    // Applies the page set-up and prints every page (or the pages the settings name).
    bool print(QPagedPaintDevice &device) const;
    // One page (from 0) into the painter, its printable area at the origin; resolution in dots
    // per inch of the painter's device.
    void paintPage(QPainter &painter, const QSizeF &printable, double resolution, int page) const;

private:
    struct Band
    {
        int first;
        int last;
    };
    struct Layout
    {
        std::vector<Band> columns;
        std::vector<Band> rows;
        double headerWidth = 0;
        double headerHeight = 0;
    };

    Layout layout(const QSizeF &printable, double resolution) const;
    double columnSize(int col, double resolution) const;
    double rowSize(int row, double resolution) const;

    const Sheet &m_sheet;
};

} // namespace qx::platform::grid
