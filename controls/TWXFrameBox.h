// The frame box: a container that stacks the controls placed in it (as a rule caption frames)
// one below the other in the order of their tops, scrolls them with a scroll bar at its right
// edge when they are taller than the box, and shows a background picture once or tiled.
// Everything counts in twips; positions and scroll values are 32-bit.
#pragma once

#include "StdPicture.h"
#include "TwxControl.h"

#include <array>
#include <vector>

QT_BEGIN_NAMESPACE
class QPushButton;
class QScrollBar;
QT_END_NAMESPACE

namespace qx {

class TWXFrameBox final : public TwxControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWXFrameBox)

public:
    enum BackImageStyle : int { twstandard = 0, twTiled = 1 };

    explicit TWXFrameBox(QWidget *parent = nullptr);
    ~TWXFrameBox() override;

    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag &PropBag) override;
    void WriteProperties(platform::PropertyBag &PropBag) const override;

    // Restacks the contained controls in their order and scrolls the control with the window
    // handle lhWnd into view; -1 matches no control.
    void CtrlRefresh(int &lhWnd);
    // Shows the scroll bar when the contents are taller than the box, hides it when they fit.
    void XPBarScrollCheck();

    quint32 BackColor() const { return surfaceBackColor(); }
    void setBackColor(quint32 value);
    bool AutoFrameAlign() const { return m_AutoFrameAlign; }
    void setAutoFrameAlign(bool value);
    int ScrollValue() const;
    void setScrollValue(int value);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool value);
    bool ScrollVisible() const { return m_ScrollVisible; }
    void setScrollVisible(bool value);
    StdPicture BackgroundImage() const { return m_BackgroundImage; }
    void setBackgroundImage(const StdPicture &value);
    int BackgroundImageStyle() const { return m_BackgroundImageStyle; }
    // A value outside 0..255 raises error 6 (overflow) and keeps the style.
    void setBackgroundImageStyle(int value);
    qint16 FrameDistance() const { return m_FrameDistance; }
    void setFrameDistance(qint16 value);
    bool AutoIndent() const { return m_AutoIndent; }
    void setAutoIndent(bool value);
    bool ScrollBarAlways() const { return m_ScrollBarAlways; }
    void setScrollBarAlways(bool value);
    int ScrollBarTop() const { return m_ScrollBarTop; }
    void setScrollBarTop(int value);

    // The controls placed in the box, in the order they were placed.
    QWidgetList containedControls() const;
    // The top left corners, in twips, at which a tile of tile's size is laid over a box of
    // box's size: columns from x = 1, rows from y = 1, the last ones cut by the edges.
    static QList<QPoint> TilePositions(QSize tile, QSize box);

    QScrollBar *XPScroll = nullptr;
    QPushButton *FocusWeg = nullptr;

Q_SIGNALS:
    void ScrollVisible(bool &Sichtbar);
    void Resize();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutPass();
    void SortFrameOrder(int lo, int hi);
    QWidget *orderedControl(const QWidgetList &controls, int row) const;
    void MoveFrames(int v);
    void resizeHandling();
    void PaintBackground();
    void widenAll(const QWidgetList &controls, int twips);
    int innerHeight() const;
    void changed(const QString &name) { Q_EMIT propertyChanged(name); }

    bool m_AutoFrameAlign = true;
    bool m_ScrollVisible = false;
    StdPicture m_BackgroundImage = StdPicture::empty();
    quint8 m_BackgroundImageStyle = twTiled;
    qint16 m_FrameDistance = 255;
    bool m_AutoIndent = true;
    bool m_ScrollBarAlways = false;
    int m_ScrollBarTop = 0;
    // Row: the control's place among the contained controls, its top at the last layout pass.
    std::vector<std::array<int, 2>> FrameOrder;
    int LastControlCount = 0;
    int LastScrollValue = 0;
    // The scroll bar is in use: the value last given to ScrollVisible, which with
    // ScrollBarAlways no longer shows in the stored flag.
    bool m_barInUse = false;
    // The controls were made narrower for the bar and are to be widened once when it goes.
    bool m_narrowed = false;
};

} // namespace qx
