// The caption frame: a container topped by a caption bar (line pattern, gradients or one
// colour), with a title, a picture at the right, a bullet at the left and borders. An
// expandable frame collapses to its caption bar on a caption click and expands on the next.
// The surface counts in pixels; the frame's height in its container counts in twips.
#pragma once

#include "StdPicture.h"
#include "TwxControl.h"

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace qx {

// The inline property getters answer from members, except BackColor, which the base surface keeps.
// Colours travel as quint32 because a value such as 0x8000000F is larger than a signed 32-bit
// integer can hold.
class TWXFrame final : public TwxControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWXFrame)

public:
    // The properties hold these styles as plain int, so the type alone does not keep a value
    // within the list.
    enum pbCaptionStyle : int { pbHozLines = 0, pbHozSolid = 1, pbVerSolid = 2, pbSolid = 3 };
    // Serves two members, m_BorderStyle and m_CaptionBorder, so a change to this list concerns the
    // frame's edge and the caption's alike.
    enum pbBorderStyle : int {
        pbNone = 0,
        pbLine = 1,
        pbSunken = 2,
        pbThinRaised = 3,
        pbRaised = 4,
        pbRound = 5
    };
    enum pbCaptionAlign : int { DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2 };
    // Numbering starts at 1, so 0 is no mode: a zero value does not mean Deactivate, which is 4.
    enum pbCapHoverMode : int {
        OnlyColor = 1,
        ColorUnderline = 2,
        OnlyUnderline = 3,
        Deactivate = 4
    };

    explicit TWXFrame(QWidget *parent = nullptr);
    ~TWXFrame() override;

    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag &PropBag) override;
    void WriteProperties(platform::PropertyBag &PropBag) const override;

    // The title is drawn as text: every "&" shows as it is.
    QString Caption() const { return m_Caption; }
    void setCaption(const QString &value);
    int CaptionAlign() const { return m_CaptionAlign; }
    void setCaptionAlign(int value);
    int CaptionBorder() const { return m_CaptionBorder; }
    void setCaptionBorder(int value);
    QFont CaptionFont() const { return m_CaptionFont; }
    void setCaptionFont(const QFont &value);
    quint32 CaptionFontColor() const { return m_CaptionFontColor; }
    void setCaptionFontColor(quint32 value);
    quint32 CaptionFontHoverColor() const { return m_CaptionFontHoverColor; }
    void setCaptionFontHoverColor(quint32 value);
    // By the rule for the setter, 8190 is the largest height, as 4 x 8190 + 4 = 32764 still fits
    // while 8191 gives 32768. Downwards, -8193 gives exactly -32768 and is the last that fits.
    qint16 CaptionHeight() const { return m_CaptionHeight; }
    // A height whose bar would lie outside -32768..32767 pixels raises error 6 (overflow)
    // and changes nothing.
    void setCaptionHeight(qint16 value);
    int CaptionHoverMode() const { return m_CaptionHoverMode; }
    void setCaptionHoverMode(int value);
    StdPicture CaptionIcon() const { return m_CaptionIcon; }
    void setCaptionIcon(const StdPicture &value);
    quint32 CaptionIconShadow() const { return m_CaptionIconShadow; }
    void setCaptionIconShadow(quint32 value);
    int CaptionStyle() const { return m_CaptionStyle; }
    void setCaptionStyle(int value);
    int CaptionTop() const { return m_CaptionTop; }
    void setCaptionTop(int value);
    int CaptionY() const { return m_CaptionY; }
    void setCaptionY(int value);
    StdPicture CollapseIcon() const { return m_CollapseIcon; }
    void setCollapseIcon(const StdPicture &value);
    StdPicture BackgroundImage() const { return m_BackgroundImage; }
    void setBackgroundImage(const StdPicture &value);
    quint32 BackColor() const { return surfaceBackColor(); }
    void setBackColor(quint32 value);
    quint32 BorderColor() const { return m_BorderColor; }
    void setBorderColor(quint32 value);
    quint32 BorderRoundColor() const { return m_BorderRoundColor; }
    void setBorderRoundColor(quint32 value);
    bool AutoColorRoundBorder() const { return m_AutoColorRoundBorder; }
    void setAutoColorRoundBorder(bool value);
    int BorderStyle() const { return m_BorderStyle; }
    void setBorderStyle(int value);
    quint32 TopLeftAColor() const { return m_TopLeftAColor; }
    void setTopLeftAColor(quint32 value);
    quint32 TopRightAColor() const { return m_TopRightAColor; }
    void setTopRightAColor(quint32 value);
    quint32 TopLeftBColor() const { return m_TopLeftBColor; }
    void setTopLeftBColor(quint32 value);
    quint32 TopRightBColor() const { return m_TopRightBColor; }
    void setTopRightBColor(quint32 value);
    bool Enabled() const { return m_Enabled; }
    void setEnabled(bool value);
    bool Expandierbar() const { return m_Expandierbar; }
    void setExpandierbar(bool value);
    bool Expandiert() const { return m_Expandiert; }
    // Expands or collapses without raising Expand or Collapse.
    void setExpandiert(bool value);
    int HeightExpanded() const { return m_HeightExpanded; }
    void setHeightExpanded(int value);
    bool PlaySound() const { return m_PlaySound; }
    void setPlaySound(bool value);
    bool ShowBullet() const { return m_ShowBullet; }
    void setShowBullet(bool value);
    int IconTop() const { return m_IconTop; }
    void setIconTop(int value);
    int IconLeft() const { return m_IconLeft; }
    void setIconLeft(int value);
    int ShadowWide() const { return m_ShadowWide; }
    void setShadowWide(int value);
    float CurrentX() const { return m_CurrentX; }
    // Only stores the value: it emits no propertyChanged and queues no repaint. setCurrentY() does
    // the same.
    void setCurrentX(float value) { m_CurrentX = value; }
    float CurrentY() const { return m_CurrentY; }
    void setCurrentY(float value) { m_CurrentY = value; }
    int hWnd() const;
    // The controls placed on the frame.
    QWidgetList Controls() const;

    // The caption bar's height in pixels: 4 x CaptionHeight + 4.
    int CaptionPixels() const { return m_CaptionPixels; }
    // The frame's height in its container.
    int heightTwips() const;

    void drawControl();
    // Only queues a paint event and does not call drawControl(), so the two are not
    // interchangeable. Qt merges several calls made before the next paint into one.
    void Refresh() { update(); }

    // The pictures of the bullet: "BMINUS", "BPLUS" and "BPOINT" (also asked for as "BPoint"),
    // 9 x 9 pixels; a null image for other names.
    static QImage BulletImage(const QString &name);

Q_SIGNALS:
    void Click(); // declared for hosts; never raised
    void DblClick();
    void Resize();
    void Expand();
    void Collapse();
    void CaptionOver();
    void CaptionOut();
    void IconClick();
    // The arguments are non-const references, so a directly connected slot can change the
    // emitter's variables. A queued connection cannot carry such references, so handlers have to
    // be connected directly. The same holds for MouseMove and MouseUp.
    void MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, float &X, float &Y);

protected:
    void mSubClass_NewMessage(int &uMsg, int &wParam, int &lParam, bool &Cancel) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void surfaceResized() override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Painting.
    int titleLeft() const;
    int titleRight(int W) const;
    // The answer follows m_handShown, not m_IsHot, so setting m_IsHot alone does not alter it.
    bool captionShownHot() const { return m_handShown; }
    void paintCaptionBar(QPainter &p, int W);
    void paintTitle(QPainter &p, int W);
    // Being static, it cannot ask a widget for its palette and takes one as an argument. R is a
    // non-const reference that the function may alter, so pass a rectangle that is not needed
    // unchanged afterwards.
    static void PaintGradient(QPainter &p,
                              quint32 S,
                              quint32 E,
                              QRect &R,
                              int N,
                              int direction,
                              const QPalette &palette);
    void TileBitmap(QPainter &p,
                    const StdPicture &picture,
                    int tw,
                    int th,
                    int x0,
                    int y0,
                    int w,
                    int h) const;
    QString CompactCaption(const QString &text, int width) const;
    void DrawCaptionIcon(bool hot, bool pressed);

    // Expanding and the mouse.
    void SetExpanded(bool expanded);
    void deliverPendingResize();
    void setHeightTwips(int twips);
    // Judges the last stored mouse position, so m_LastMouseY has to be updated before this is
    // asked. Only the lower edge counts: with the default 20 pixels, 19.5 is in the zone and 20 is
    // out.
    bool inCaptionZone() const { return m_LastMouseY < float(m_CaptionPixels); }
    void turnCold();
    void setCaptionUnderline(bool on);
    // Emits the signal and nothing else. Directly connected listeners run at once and may read the
    // property back, so they see whatever its member holds at this moment.
    void changed(const QString &name) { Q_EMIT propertyChanged(name); }
    void changedAndDrawn(const QString &name);

    QString m_Caption;
    int m_CaptionAlign = DT_LEFT;
    int m_CaptionBorder = pbNone;
    QFont m_CaptionFont;
    quint32 m_CaptionFontColor = 0;
    quint32 m_CaptionFontHoverColor = 0x00404040;
    qint16 m_CaptionHeight = 4;
    int m_CaptionHoverMode = OnlyColor;
    StdPicture m_CaptionIcon;
    quint32 m_CaptionIconShadow = 0x00C0C0C0;
    int m_CaptionStyle = pbHozLines;
    int m_CaptionTop = 0;
    int m_CaptionY = 0;
    StdPicture m_CollapseIcon;
    StdPicture m_BackgroundImage;
    quint32 m_BorderColor = 0x00808080;
    quint32 m_BorderRoundColor = 0;
    bool m_AutoColorRoundBorder = true;
    int m_BorderStyle = pbNone;
    quint32 m_TopLeftAColor = 0x00D9DFE3;
    quint32 m_TopRightAColor = 0x00808080;
    quint32 m_TopLeftBColor = 0x8000000F;
    quint32 m_TopRightBColor = 0x00FFFFFF;
    bool m_Enabled = true;
    // This flag and m_Expandiert are separate and start as false and true, so a new frame stands
    // open without being collapsible.
    bool m_Expandierbar = false;
    bool m_Expandiert = true;
    int m_HeightExpanded = 0;
    bool m_PlaySound = true;
    bool m_ShowBullet = false;
    int m_IconTop = 2;
    int m_IconLeft = 0;
    int m_ShadowWide = 2;
    float m_CurrentX = 0;
    float m_CurrentY = 0;

    // Derived from m_CaptionHeight: the default 4 gives 4 x 4 + 4 = 20. The two initialisers have
    // to change together, because inCaptionZone() reads only this one.
    int m_CaptionPixels = 20;
    int m_RestoreHeight = 0;
    bool m_IsHot = false;
    bool m_handShown = false;
    // Starts at 0, which lies inside the default bar, so inCaptionZone() answers true until a
    // lower mouse position is stored.
    float m_LastMouseY = 0;
    bool m_pressed = false;
    bool m_inResize = false;
};

} // namespace qx
