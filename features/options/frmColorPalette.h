// The colour picker that drops down from a colour tool: 72 self-drawn cells, any key closes it.
#pragma once

#include "ColorPaletteLayout.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace qx {

class frmColorPalette : public QWidget
{
    Q_OBJECT

public:
    // Applies a chosen colour (0x00BBGGRR) to the calling window; not called without a choice.
    using Apply = std::function<void(int colour)>;

    // Drops the palette down below a tool or box (its rectangle on the desktop, in pixels),
    // moved left where it would leave its screen. The colour dialog of "More Colors..." is
    // owned by owner. The palette deletes itself once closed.
    static frmColorPalette *ShowPalette(QWidget *owner,
                                        const QRect &anchor,
                                        int defaultColour,
                                        Apply apply);
    // The colours added through "More Colors..." while the program runs.
    static ColorPalette::CustomColours &Customs();

    explicit frmColorPalette(QWidget *owner, int defaultColour, Apply apply);

    int DefClr() const { return m_defClr; }
    int SelectedColor() const { return m_selected; }
    bool IsCanceled() const { return m_selected < 0; }
    bool ShowsPastel() const { return m_table == &ColorPalette::PastelColours(); }
    const ColorPalette::Layout &layout() const { return m_layout; }
    int HotCell() const { return m_hot; }
    int PressedCell() const { return m_pressed; }
    // The colour a cell shows; -1 for the buttons.
    int CellColour(int cell) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void choose(int cell);
    void switchTable(const ColorPalette::ColourTable &table);
    void paintCell(QPainter &painter, int cell) const;

    QPointer<QWidget> m_owner;
    Apply m_apply;
    ColorPalette::Parts m_parts;
    ColorPalette::Layout m_layout;
    const ColorPalette::ColourTable *m_table;
    int m_defClr;
    int m_selected = -1;
    int m_hot = -1;
    int m_pressed = -1;
    bool m_applied = false;
};

} // namespace qx
