// The HTML view's layout pass: one walk over the records from the BODY tag on that moves a pen
// over the drawing surface, draws the text, rules, markers and background, and writes each
// record's box back for the mouse to find.
#pragma once

#include "DrawSurface.h"
#include "HtmlEngine.h"

#include <QHash>
#include <QImage>
#include <QSize>

#include <array>
#include <functional>

namespace qx::html {

// What the view's properties give the pass.
struct LayoutSettings
{
    Colour LinkColor = 0xFF0000u;
    Colour LinkHoverColor = 0x800080u;
    bool UnderlineLinks = true;
    qint16 HoverIdx = 0; // the link drawn in hover colours; 0 none
    qint16 DefaultPadding = 4;
    qint16 DefaultSpacing = 4;
    bool Gradient = false;
    float GradientAngle = 270;
    Colour BackColor2 = 255;
    qint32 EnableScroll = 0;
    QSize ViewPort{1, 1};
};

// One open table of a pass.
struct tTableState
{
    static constexpr int MaxCells = 17;
    struct tCellSpan
    {
        qint32 X1 = 0;
        qint32 X2 = 0;
    };

    bool Center = false;
    qint16 Border = 0;
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 RowTop = 0;
    qint32 RowHeight = 0;
    qint32 CellOffset = 0;
    qint32 CellRight = 0;
    qint16 CellCount = 0;
    std::array<tCellSpan, MaxCells> Cells{};
    qint16 Padding = 0;
    qint16 Spacing = 0;
    qint16 ElementIndex = 0;
};

// The pen and the block state of one pass; a text run works on the same state.
struct PenState
{
    static constexpr int MaxTables = 16;

    static constexpr int ListLevels = 17; // levels 0 to 16

    qint16 Index = 0;
    qint32 X = 0;
    qint32 Y = 0;
    qint32 LeftEdge = 0;
    qint32 RightEdge = 0;
    qint32 LineHeight = 0;
    qint32 IndentUnit = 0;
    qint32 ListIndent = 0;
    qint32 Indent = 0;
    bool AlignCenter = false;
    bool AlignRight = false;
    bool AfterBreak = false;
    bool LinkPending = false;
    qint16 OpenAnchor = -1;
    qint32 AnchorRight = 0;
    bool HideText = false;
    float FontSize = 0;
    qint16 ListLevel = 0;
    // Per level: numbered, and the number of the last item.
    std::array<std::array<qint16, 2>, ListLevels> aintLists{};
    bool InTable = false;
    qint16 TableDepth = 0;
    std::array<tTableState, MaxTables> atTables{};
    // The innermost open table; only while TableDepth is above 0.
    tTableState &table() { return atTables[size_t(TableDepth - 1)]; }
};

class HtmlLayout
{
public:
    HtmlLayout(HtmlEngine &engine, DrawSurface &surface, LayoutSettings &settings);

    // The host's picture for a source; it may leave the picture empty, or change the source.
    std::function<void(QString &source, QImage &picture)> LoadImage;

    // A second pass uses the heights the first measured and keeps the document's width.
    void mLayoutDocument(bool SecondPass);
    qint32 mlngDocWidth = 0;
    qint32 mlngDocHeight = 0;
    // The pictures the host gave, by the slot of their IMG record; slot 0 stays empty. A new
    // text starts the list again.
    QList<QImage> mImages{QImage()};
    void resetImages()
    {
        mImages = {QImage()};
        m_shownImages.clear();
    }

    // --- tables ----------------------------------------------------------------------------
    // The width of every cell of the table's rows from one template row; the table may grow.
    // False (the pass ends) past the 17th column.
    bool mCalcColumnWidths(tHtmlElement &table);

    // --- text runs -------------------------------------------------------------------------
    static bool mblnIsInlineTag(qint32 tagCode);
    void mApplyDefaultFont();
    void mApplyInlineTag(qint16 index, PenState &pen);
    // Lays out the run that starts at the text record pen.Index, between the edges, and leaves
    // pen.Index on the record where it stopped.
    void mLayoutTextRun(PenState &pen,
                        bool AlignRight,
                        bool AlignCenter,
                        qint32 RightEdge,
                        qint32 LeftEdge,
                        qint32 RightGap);

    // --- frames and background -----------------------------------------------------------------
    void mDrawBevel(bool Sunken, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom);
    void mTileBackground(qint32 YOffset);
    // The last row and column of tiles that cover a surface: the tiles reach past its edges.
    static QSize tileCounts(QSize surface, QSize tile);

private:
    struct Line;
    // The table tags; false ends the pass (a limit of the table stack, or a tag outside a
    // table).
    bool tableTag(tHtmlElement &rec, PenState &pen, bool secondPass);
    bool openTable(tHtmlElement &rec, PenState &pen, bool secondPass);
    bool closeTable(PenState &pen, bool secondPass);
    bool openCell(tHtmlElement &cell, PenState &pen, bool secondPass);
    bool closeCell(tHtmlElement &closer, PenState &pen, bool secondPass);
    void closeRow(tHtmlElement &closer, PenState &pen, bool secondPass);
    // The A, closing A and IMG tags met by the loop itself.
    void anchorTag(tHtmlElement &rec, PenState &pen);
    void anchorEnd(PenState &pen);
    void image(tHtmlElement &rec, PenState &pen, bool secondPass);
    // One tag's action; false ends the pass (a list level out of range).
    bool applyTag(tHtmlElement &rec, PenState &pen, bool secondPass);
    void resetLineHeight(PenState &pen);
    void resetIndentUnit(PenState &pen);
    void lineBreak(PenState &pen);
    void softBreak(PenState &pen);
    void paragraphEnd(tHtmlElement &rec, PenState &pen);
    bool listItem(tHtmlElement &rec, PenState &pen);
    void measureLines(
            PenState &pen, qint32 RightEdge, qint32 LeftEdge, qint32 RightGap, QList<Line> &lines);
    void drawWord(const tHtmlElement &rec,
                  qsizetype word,
                  const Line &line,
                  PenState &pen,
                  bool AlignRight,
                  bool AlignCenter,
                  qint32 RightEdge,
                  qint32 LeftEdge,
                  qint32 RightGap,
                  qint32 indent,
                  bool &blankDrawn);

    // The picture of a slot at the size it is shown, scaled the first time it comes into view.
    const QImage &shownPicture(qint32 slot, QSize size);

    HtmlEngine &m_engine;
    DrawSurface &m_surface;
    LayoutSettings &m_settings;
    struct ShownPicture
    {
        qint64 source = 0; // the cache key of the host's picture it was scaled from
        QImage picture;
    };
    QHash<qint32, ShownPicture> m_shownImages;
};

} // namespace qx::html
