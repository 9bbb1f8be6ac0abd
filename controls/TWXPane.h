// TWXPane: a container panel with a plain or gradient background and one decoration (a
// rectangle border, corner crosses or etched head lines). Children sit in its scale, which a
// decorated repaint rewrites to the inside of the border. A form's bar may derive from it to
// be the pane that holds its controls.
#pragma once

#include "ControlScale.h"
#include "TwxControl.h"

#include <QList>
#include <QPointF>

#include <optional>

namespace qx {

// One line of a pane's decoration, in twips of the pane, in an OLE colour.
struct PaneLine
{
    QPointF From;
    QPointF To;
    quint32 Color = 0;

    friend bool operator==(const PaneLine &, const PaneLine &) = default;
};

class TWXPane : public TwxControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWXPane)

public:
    enum BorderType {
        None = 0,
        Flat = 1,
        Frame = 2,
        Inset = 3,
        Raised = 4,
        CrossSingle = 5,
        CrossFull = 6,
        HeadLines = 7,
        HeadLinesVert = 8,
    };

    // What a repaint draws on a pane of width × height twips: the lines in drawing order, and
    // the scale it leaves (none: the scale stays as it is).
    struct Decoration
    {
        QList<PaneLine> Lines;
        std::optional<ControlScale> Scale;
    };
    static Decoration Decorate(
            int style, int W, int H, int headLineDiff, quint32 crossColor1, quint32 crossColor2);

    explicit TWXPane(QWidget *parent = nullptr);
    ~TWXPane() override;

    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag &PropBag) override;
    void WriteProperties(platform::PropertyBag &PropBag) const override;

    quint32 CrossColor1() const { return m_CrossColor1; }
    void setCrossColor1(quint32 value);
    quint32 CrossColor2() const { return m_CrossColor2; }
    void setCrossColor2(quint32 value);
    quint32 BackColor() const { return surfaceBackColor(); }
    void setBackColor(quint32 value);
    int BorderStyle() const { return m_BorderStyle; }
    // Values outside 0 to 8 are kept and draw no decoration.
    void setBorderStyle(int value);
    int hDC() const;
    int hWnd() const;
    qint16 MousePointer() const { return m_MousePointer; }
    void setMousePointer(qint16 value);
    QPixmap MouseIcon() const { return m_MouseIcon; }
    void setMouseIcon(const QPixmap &value);
    float ScaleHeight() const { return m_scale.ScaleHeight; }
    void setScaleHeight(float value);
    float ScaleLeft() const { return m_scale.ScaleLeft; }
    void setScaleLeft(float value);
    float ScaleTop() const { return m_scale.ScaleTop; }
    void setScaleTop(float value);
    float ScaleWidth() const { return m_scale.ScaleWidth; }
    void setScaleWidth(float value);
    bool Gradient() const { return m_Gradient; }
    void setGradient(bool value);
    float GradientAngle() const { return m_GradientAngle; }
    void setGradientAngle(float value);
    quint32 BackColor2() const { return m_BackColor2; }
    void setBackColor2(quint32 value);
    int HeadLineDiff() const { return m_HeadLineDiff; }
    void setHeadLineDiff(int value);

    // Both background colours at once, with one repaint.
    void ChangeColors(quint32 lBackColor1, quint32 lBackColor2);

    // A pane that lays its children out asks as much room as they need.
    QSize sizeHint() const override;

    // The current scale, and a child placed or read in it.
    const ControlScale &scale() const { return m_scale; }
    void placeChild(QWidget *child, double left, double top, double width, double height);
    QRectF childRect(const QWidget *child) const;
    // The decoration of the last repaint.
    const QList<PaneLine> &lines() const { return m_lines; }

Q_SIGNALS:
    void KeyDown(qint16 &KeyCode, qint16 &Shift);
    void KeyPress(qint16 &KeyAscii);
    void KeyUp(qint16 &KeyCode, qint16 &Shift);
    void MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void Resize();
    // After each repaint of the surface.
    void painted();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void surfaceResized() final { PaintPane(); }
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void PaintPane();
    void changed(const QString &name) { Q_EMIT propertyChanged(name); }
    QPointF scaled(const QMouseEvent *event) const;
    void applyPointer();

    int m_BorderStyle = None;
    bool m_Gradient = false;
    float m_GradientAngle = 130;
    int m_HeadLineDiff = 0;
    quint32 m_BackColor2 = 0x000000FF;
    quint32 m_CrossColor1 = 0x00808080;
    quint32 m_CrossColor2 = 0x00FFFFFF;
    qint16 m_MousePointer = 0;
    QPixmap m_MouseIcon;
    ControlScale m_scale{0, 0, 8025, 6300};
    QList<PaneLine> m_lines;
};

} // namespace qx
