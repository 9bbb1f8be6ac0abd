// SprSel: the moving dotted double frame over a spreadsheet grid that marks a copied or cut
// block. It lies over the grid see-through and takes no input; its two outlines change places
// every 200 ms, so the dots seem to move.
#pragma once

#include <QRect>
#include <QWidget>

#include <array>
#include <optional>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace qx {

class SprSel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SprSel)

public:
    // One outline: its rectangle in twips of the control, border colour and fill (OLE colours).
    struct Shape
    {
        QRect Bounds;
        int BorderColor = 0x000000FF;
        std::optional<int> FillColor;
        bool Visible = true;
    };

    explicit SprSel(QWidget *parent = nullptr);

    bool NixShow = false;
    // -1 in Col: the block spans whole rows; -1 in Row: whole columns.
    int Col = 0;
    int Col2 = 0;
    int Row = 0;
    int Row2 = 0;
    qint16 iSheet = 0;

    int BackColor() const { return Shp(0).FillColor.value_or(-1); }
    // -1 exactly removes the fill; any other value (system colours too) fills the inner outline.
    void setBackColor(int value);
    int Color() const { return Shp(0).BorderColor; }
    // Both outlines take the colour; the fill goes.
    void setColor(int value);
    // Runs or stops the blinking; shows or hides both outlines.
    void Timer(bool YN);
    bool isBlinking() const;
    // Frames the block at (L, T) of lW × lH twips. Sums within 60 of the 32-bit limits raise
    // an overflow error, the geometry updated up to that step, the outlines unmoved.
    void SetPosition(int L, int T, int lW, int lH, bool bIsFullSel);

    // The block rectangle last given to SetPosition, in twips.
    QRect position() const { return m_position; }
    const Shape &Shp(int index) const { return m_shp.at(index); }
    qint16 Phase() const { return m_Phase; }
    // The 200 ms tick: the outlines change places.
    void Tmr_Timer();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void moveShapes();
    void UserControl_Resize();

    QTimer *Tmr = nullptr;
    std::array<Shape, 2> m_shp;
    int BlockLeft = 15;
    int BlockTop = 15;
    int OuterLeft = 0;
    int OuterTop = 0;
    int InnerWidth = 855;
    int InnerHeight = 255;
    int OuterWidth = 885;
    bool FullSelection = false;
    qint16 m_Phase = 0;
    QRect m_position;
};

} // namespace qx
