// The hover link label: one line, optionally led by a 16 x 16 icon, that looks like a link,
// changes its look while the pointer is over it, and shortens a long caption to its width.
#pragma once

#include "TwxControl.h"

#include <QIcon>
#include <QString>

namespace qx {

class TWXLineHover final : public TwxControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWXLineHover)

public:
    enum CapHoverMode : int {
        OnlyColor = 1,
        ColorUnderline = 2,
        OnlyUnderline = 3,
        Deactivate = 4
    };
    Q_ENUM(CapHoverMode)

    // Size of a newly placed label, twips.
    static constexpr int NewWidthTwips = 3270;
    static constexpr int NewHeightTwips = 375;

    explicit TWXLineHover(QWidget *parent = nullptr);
    ~TWXLineHover() override;

    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag &PropBag) override;
    void WriteProperties(platform::PropertyBag &PropBag) const override;

    QString Caption() const { return m_Caption; }
    void setCaption(const QString &value);
    QIcon Icon() const { return m_Icon; }
    void setIcon(const QIcon &value);
    int HoverStyle() const { return m_HoverStyle; }
    void setHoverStyle(int value);
    quint32 ForeColor() const { return m_ForeColor; }
    void setForeColor(quint32 value);
    quint32 ForeColorHover() const { return m_ForeColorHover; }
    void setForeColorHover(quint32 value);
    quint32 ForeColorClick() const { return m_ForeColorClick; }
    void setForeColorClick(quint32 value);
    quint32 BackColor() const { return surfaceBackColor(); }
    void setBackColor(quint32 value);
    bool AutoBackColor() const { return m_AutoBackColor; }
    void setAutoBackColor(bool value);
    QFont Font() const { return font(); }
    void setFont(const QFont &value);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool value);
    QPixmap BackgroundImage() const { return surfaceBackPicture(); }
    void setBackgroundImage(const QPixmap &value);
    bool AutoWidth() const { return m_AutoWidth; }
    void setAutoWidth(bool value);
    int MaxAutoWidth() const { return m_MaxAutoWidth; }
    void setMaxAutoWidth(int value);

    // The text as it fits the label's width (less the icon's room).
    QString CompactString(const QString &Str) const;
    void Refresh() { update(); }

    // Width in twips, as the container sets it.
    int widthTwips() const;
    void setWidthTwips(int twips);

Q_SIGNALS:
    void MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void Click();
    void DblClick();
    void MouseOut();
    void KeyDown(qint16 &KeyCode, qint16 &Shift);
    void KeyPress(qint16 &KeyAscii);
    void KeyUp(qint16 &KeyCode, qint16 &Shift);

protected:
    void mSubClass_NewMessage(int &uMsg, int &wParam, int &lParam, bool &Cancel) override;
    void surfaceResized() override { PaintLink(false); }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void PaintLink(bool bHover);
    // Clears and draws the icon; the left edge of the text.
    int paintBase(QPainter &p);
    void AdjustAutoWidth();
    void applyPointer();
    bool isActive() const { return m_HoverStyle != Deactivate; }
    void notify(const QString &name) { Q_EMIT propertyChanged(name); }

    QString m_Caption;
    QIcon m_Icon;
    int m_HoverStyle = ColorUnderline;
    quint32 m_ForeColor = 0x00FF0000;
    quint32 m_ForeColorHover = 0x00800080;
    quint32 m_ForeColorClick = 0x000000FF;
    bool m_AutoBackColor = true;
    bool m_AutoWidth = false;
    int m_MaxAutoWidth = 0;
    bool m_pressedInside = false;
};

} // namespace qx
