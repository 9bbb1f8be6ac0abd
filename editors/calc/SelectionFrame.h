// SprSel: the blinking frame over the memo grid's cell area that marks a copied or cut block,
// the cell where formula reference mode started, or the cell under a dragged block.
#pragma once

#include <QWidget>

class QTimer;

namespace qx {

class SelectionFrame final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(SelectionFrame)

public:
    explicit SelectionFrame(QWidget *parent = nullptr);

    // The marked block (grid numbering) and its sheet.
    int Row = 0;
    int Col = 0;
    int Row2 = 0;
    int Col2 = 0;
    int iSheet = 1;
    // Set when the frame is parked out of sight.
    bool NixShow = false;

    // Colours as Windows colour values; BackColor -1: no fill.
    int Color() const { return m_color; }
    void setColor(int color);
    int BackColor() const { return m_backColor; }
    void setBackColor(int color);

    // The frame's rectangle in twips relative to the control; bIsFullSel for a frame that runs
    // out of the visible area.
    void SetPosition(int L, int T, int lW, int lH, bool bIsFullSel);
    // The rectangle last given, in twips.
    QRect position() const { return m_position; }
    // True starts the blinking (marching dashes) and shows the lines, False stops it and hides
    // them.
    void Timer(bool YN);
    bool isBlinking() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_blink = nullptr;
    int m_color = 0x6400;
    int m_backColor = -1;
    QRect m_frame; // pixels
    QRect m_position;
    bool m_openEnd = false;
    bool m_linesShown = false;
    int m_phase = 0;
};

} // namespace qx
