// frmMDI.TableAutosize: fits the column widths of the table at the caret of the text memo, as
// one undo step, in one of four ways named by their command keys.
#pragma once

#include <QString>

namespace qx {

class TextMemoHost;

namespace TableAutosize {

// "AutoSizeContent": every column as wide as its widest content, scaled down to the text width
// when the table would be wider; "AutoSizePaperWidth": every row scaled to the text width;
// "AutoSizeColPaperWidth": equal columns filling the text width; "AutoSizeColumns": equal
// columns keeping the table's width. Any other key only moves the focus. Twips throughout.
void Run(TextMemoHost &host, const QString &sAktion);

// The width the table's cells may take: the page's text width plus 2 pixels, less the first
// cell's distance from the left of the text.
int AvailableWidth(int pageWidth, int marginLeft, int marginRight, int firstCellPosition);

} // namespace TableAutosize
} // namespace qx
