// The horizontal or the vertical ruler of a text control: a scale in centimetres or inches
// along the text, the page margins, and on the horizontal ruler the indents, tab stops and
// table columns of the caret's paragraph. Dragging a margin, an indent or a tab stop changes
// the document (one undo step); a click on the scale sets a tab stop, dragging one off the
// ruler removes it.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>

namespace qx::platform {

class TextControl;

class TextRuler final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(TextRuler)

public:
    // The thickness of a ruler: 360 twips at 96 dpi.
    static constexpr int Thickness = 24;

    explicit TextRuler(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setTextControl(TextControl *control);
    TextControl *textControl() const { return m_control; }
    Qt::Orientation orientation() const { return m_orientation; }

    // The owner's marker text.
    QString Tag;

    // Where the text starts on the ruler, twips from its left (horizontal) or top edge: the
    // origin of the positions the mouse events report, less this, is the text's own.
    int textOffset() const;

    QSize sizeHint() const override;

    // The numbered colours: 0 the scale's ticks and frame, 1 the page band, 2 the table
    // columns, 3 the markers, 5 the text band.
    void setColour(int entry, const QColor &colour);
    QColor colour(int entry) const
    {
        return m_colours[qBound(0, entry, int(m_colours.size()) - 1)];
    }
    // The scale's unit: centimetres as designed, or inches.
    void setInches(bool inches);
    bool inches() const { return m_inches; }

Q_SIGNALS:
    // Buttons 1 left, 2 right, 4 middle; Shift 1, Ctrl 2, Alt 4; twips from the ruler's
    // top-left corner.
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Handle {
        None,
        MarginStart, // left or top page margin
        MarginEnd,   // right or bottom
        FirstLine,
        LeftIndent,  // moves the first line with it
        HangingIndent, // the left indent alone
        RightIndent,
        Tab,
        NewTab,
    };

    // Where things are, in ruler pixels along the ruler's length.
    struct Scale
    {
        bool valid = false;
        qreal pageStart = 0; // the sheet (page view) or the text area
        qreal pageEnd = 0;
        qreal textStart = 0;
        qreal textEnd = 0;
        qreal pixelsPerTwip = 1.0 / 15;
    };

    Scale scale() const;
    qreal toRuler(const QPointF &controlViewportPoint) const;
    void paintScale(QPainter &painter, const Scale &s) const;
    void paintMarkers(QPainter &painter, const Scale &s) const;
    Handle handleAt(qreal position, qreal across, int *tabIndex) const;
    void finishDrag(bool apply);
    void report(void (TextRuler::*signal)(int, int, int, int), QMouseEvent *event);
    qreal along(const QPointF &p) const;
    qreal across(const QPointF &p) const;
    int length() const;

    const Qt::Orientation m_orientation;
    QPointer<TextControl> m_control;
    Handle m_drag = Handle::None;
    int m_dragTab = -1;
    qreal m_dragPosition = 0; // ruler pixels
    bool m_dragOff = false;   // a tab dragged off the ruler
    bool m_inches = false;
    std::array<QColor, 6> m_colours{QColor(0x50, 0x50, 0x50),
                                    QColor(0xC8, 0xCC, 0xD2),
                                    QColor(0x98, 0x9C, 0xA4),
                                    QColor(0x40, 0x48, 0x58),
                                    QColor(0xC8, 0xCC, 0xD2),
                                    QColor(0xFF, 0xFF, 0xFF)};
};

} // namespace qx::platform
