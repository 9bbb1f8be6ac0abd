// The HTML view's layout pass: one walk over the records from the BODY tag on that moves a pen
// over the drawing surface, draws the text, rules, markers and background, and writes each
// record's box back for the mouse to find.
#pragma once

#include "DrawSurface.h"
#include "HtmlEngine.h"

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

// The pen and the block state of one pass; a text run works on the same state.
struct PenState
{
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
    // One tag's action; false ends the pass (a list level out of range).
    bool applyTag(tHtmlElement &rec, PenState &pen);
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

    HtmlEngine &m_engine;
    DrawSurface &m_surface;
    LayoutSettings &m_settings;
};

} // namespace qx::html
