// The picture button: a button that is only a picture, with a picture for each state (up,
// pressed, hot, disabled); missing ones are made up from the up picture.
#pragma once

#include "StdPicture.h"
#include "TwxControl.h"

namespace qx {

// Holds a picture button's four pictures, its style and its value, and remembers the number of the
// state painted last. A resize hands that number back to PaintState, so the look survives a change
// of size. Input comes in by two routes, the Qt mouse events and the window messages passed to
// mSubClass_NewMessage. The settings are loaded from and stored to a property bag, and notify
// tells listeners which property changed.
class TWXHoverPic final : public TwxControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWXHoverPic)

public:
    enum STYLE_B : int { abStandardButton = 0, abCheckButton = 1 };
    enum VAL_U_P : int { abUnPressed = 0, abPressed = 1 };
    enum BACKSTYLE_TO : int { abTransparent = 0, abOpaque = 1 };

    // A twip is 1/1440 inch; at 96 dpi that makes 15 to the pixel, so 1605 by 765 twips is 107 by
    // 51 pixels.
    static constexpr int NewWidthTwips = 1605;
    static constexpr int NewHeightTwips = 765;

    explicit TWXHoverPic(QWidget *parent = nullptr);
    ~TWXHoverPic() override;

    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag &PropBag) override;
    void WriteProperties(platform::PropertyBag &PropBag) const override;

    StdPicture ImageUp() const { return m_ImageUp; }
    void setImageUp(const StdPicture &value);
    StdPicture ImageDown() const { return m_ImageDown; }
    void setImageDown(const StdPicture &value);
    StdPicture ImageHot() const { return m_ImageHot; }
    void setImageHot(const StdPicture &value);
    StdPicture ImageDisabled() const { return m_ImageDisabled; }
    void setImageDisabled(const StdPicture &value);
    int Style() const { return m_Style; }
    void setStyle(int value);
    int Value() const { return m_Value; }
    void setValue(int value);
    // Has no field of its own: Qt's flag answers, and it is also false while a parent widget is
    // disabled.
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool value);
    quint32 MaskColor() const { return m_MaskColor; }
    void setMaskColor(quint32 value);
    int BackStyle() const { return m_BackStyle; }
    void setBackStyle(int value);
    quint32 BackColor() const { return surfaceBackColor(); }
    void setBackColor(quint32 value);
    quint32 IconShadow() const { return m_IconShadow; }
    void setIconShadow(quint32 value);
    QPixmap MouseIcon() const { return m_MouseIcon; }
    void setMouseIcon(const QPixmap &value);
    bool Autosize() const { return m_Autosize; }
    void setAutosize(bool value);
    bool Sound() const { return m_Sound; }
    void setSound(bool value);

    // The state shown last: 0 up, 1 pressed, 2 hot.
    int shownState() const { return m_shownState; }

Q_SIGNALS:
    void Click();
    void DblClick();
    void MouseOut();
    // The arguments are non-const references, so a directly connected handler can change them for
    // the emitter to read afterwards.
    void KeyDown(qint16 &KeyCode, qint16 &Shift);
    void KeyPress(qint16 &KeyAscii);
    void KeyUp(qint16 &KeyCode, qint16 &Shift);
    void MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, float &X, float &Y);

protected:
    void mSubClass_NewMessage(int &uMsg, int &wParam, int &lParam, bool &Cancel) override;
    // Repaints the remembered state instead of falling back to up, so a pressed or hot button
    // stays so while it is resized.
    void surfaceResized() override { PaintState(qint16(m_shownState)); }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void PaintState(qint16 State);
    void ApplyAutoSize();
    // Pixels in the mask colour become transparent while the back style is transparent.
    void renewMask();
    void applyPointer();
    void notify(const QString &name) { Q_EMIT propertyChanged(name); }

    StdPicture m_ImageUp;
    StdPicture m_ImageDown = StdPicture::empty();
    StdPicture m_ImageHot;
    StdPicture m_ImageDisabled;
    int m_Style = abStandardButton;
    int m_Value = abUnPressed;
    quint32 m_MaskColor = 0x000000FF;
    // Opaque at the start, so the mask colour has no effect until the back style becomes
    // transparent.
    int m_BackStyle = abOpaque;
    quint32 m_IconShadow = 0x00C0C0C0;
    QPixmap m_MouseIcon;
    bool m_Autosize = true;
    bool m_Sound = true;
    bool SkipNextMouseDown = false;
    QPixmap m_maskPicture;
    // Starts at up, so a resize that arrives before any other state was shown paints the up state.
    int m_shownState = 0;
    bool m_pressedInside = false;
};

} // namespace qx
