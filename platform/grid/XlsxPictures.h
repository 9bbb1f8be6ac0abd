// Picture cells for the Excel writer: the picture's file in a format the workbook library
// reads, and the scale and offset that show it in its cell at the size the grid shows it.
#pragma once

#include <QByteArray>
#include <QSizeF>

#include <optional>

namespace qx::platform::grid {

struct XlsxPicture
{
    QByteArray file; // PNG, JPEG, GIF or BMP
    double xScale = 1;
    double yScale = 1;
    int xOffset = 0; // pixels from the cell's left edge
    int yOffset = 0; // pixels from the cell's top edge
};

enum class XlsxPictureFile : quint8 {
    AsLoaded, // the loaded file where the library reads its format, PNG otherwise
    Png,      // always PNG, for a file the library refused
};

// A picture cell's picture; gridCell and workbookCell are its cell's (or span's) size in the
// grid's and in the workbook's pixels, hAlign the cell's HAlign. Nothing for bytes no picture
// can be decoded from.
std::optional<XlsxPicture> xlsxPicture(const QByteArray &bytes,
                                       const QSizeF &gridCell,
                                       const QSizeF &workbookCell,
                                       quint8 hAlign,
                                       XlsxPictureFile file = XlsxPictureFile::AsLoaded);

// A column's width (characters) and a row's height (points) in the workbook's pixels, as the
// workbook measures them when it anchors a picture.
double workbookColumnPixels(double width);
double workbookRowPixels(double height);

} // namespace qx::platform::grid
