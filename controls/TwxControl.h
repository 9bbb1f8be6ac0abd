// The base of the library's self-drawn controls: a drawing surface that keeps what is drawn
// on it, persistence through the host's property bag, the container's ambient values, and
// the hook on the control's own window that tells leaving and double clicks.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QIcon;
class QPainter;
QT_END_NAMESPACE

namespace qx {

namespace platform {
class PropertyBag;
}

class clsSubClass;

class TwxControl : public QWidget
{
    Q_OBJECT

public:
    explicit TwxControl(QWidget *parent = nullptr);
    ~TwxControl() override;

    // The container hooks: first creation of a new instance, loading and saving.
    virtual void InitProperties() = 0;
    virtual void ReadProperties(const platform::PropertyBag &PropBag) = 0;
    virtual void WriteProperties(platform::PropertyBag &PropBag) const = 0;

    // False while the host form is being designed: no hook, no leave tracking.
    bool UserMode() const { return m_userMode; }
    void setUserMode(bool userMode);

    // The container's font and background colour (its window colour as an OLE colour).
    QFont AmbientFont() const;
    quint32 ContainerBackColor() const;

    // The surface's background colour (OLE) and picture, used by every clear.
    quint32 surfaceBackColor() const { return m_backColor; }
    void setSurfaceBackColor(quint32 ole);
    QPixmap surfaceBackPicture() const { return m_backPicture; }
    void setSurfaceBackPicture(const QPixmap &picture);

    // What the surface shows, as drawn last.
    const QPixmap &surface() const { return m_surface; }

    // The host places and sizes the control; layouts keep the size it has.
    QSize sizeHint() const override { return size(); }

    // The pointer of link-like controls: a hand with the finger tip at (12, 2).
    static QCursor HandCursor();

Q_SIGNALS:
    // The container's change notice, with the property's persistence key.
    void propertyChanged(const QString &name);

protected:
    // Fills the surface with the background colour and draws the background picture, inside
    // the painting begun with beginSurface when there is one.
    void Cls();
    // A painter on the surface; the widget shows the surface at the next paint.
    QPainter *beginSurface();
    void endSurface();
    QColor resolve(quint32 ole) const;

    // One line, left and top aligned, clipped, every "&" shown as it is.
    static void drawLine(QPainter &p, const QRect &rect, const QString &text);
    // An icon at size, in its normal look, or the embossed look of a disabled control.
    static void drawIcon(QPainter &p, const QIcon &icon, const QRect &rect, bool enabled);
    // The rounded border of the information panels: a one-pixel line in color around the
    // surface, 20 x 20 pixel corner ellipses, the inside left as it is.
    static void drawRoundedBorder(QPainter &p, QSize size, const QColor &color);
    // The icon's shape filled with one colour.
    static QPixmap silhouette(const QIcon &icon, QSize size, const QColor &color);
    // A panel heading's font in the face, size and slant of the given font; its weight and
    // other marks stay as the caller sets them.
    static QFont headingFont(const QFont &heading, const QFont &given);

    // Asks for one leave notice through the hook, as the next leave will give it.
    void TrackMouseLeave() { m_leaveRequested = true; }
    // Every message of the hooked window, before the window's own handling; a leave arrives
    // only once asked for.
    virtual void mSubClass_NewMessage(int &uMsg, int &wParam, int &lParam, bool &Cancel);
    // Redraws the surface after its size changed or the control was shown.
    virtual void surfaceResized() {}

    // Stores value in the bag unless it equals its default.
    static void writeValue(platform::PropertyBag &bag,
                           const QString &name,
                           const QVariant &value,
                           const QVariant &defaultValue);
    static void writeBool(platform::PropertyBag &bag,
                          const QString &name,
                          bool value,
                          bool defaultValue);
    static bool readBool(const platform::PropertyBag &bag, const QString &name, bool defaultValue);
    static void writeColor(platform::PropertyBag &bag,
                           const QString &name,
                           quint32 value,
                           quint32 defaultValue);
    static quint32 readColor(const platform::PropertyBag &bag,
                             const QString &name,
                             quint32 defaultValue);
    void writeFont(platform::PropertyBag &bag, const QString &name, const QFont &value) const;
    QFont readFont(const platform::PropertyBag &bag, const QString &name) const;
    static void writePicture(platform::PropertyBag &bag, const QString &name, const QPixmap &value);
    static QPixmap readPicture(const platform::PropertyBag &bag, const QString &name);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void hookOwnWindow(bool hook);

    clsSubClass *mSubClass = nullptr;
    bool m_userMode = true;
    bool m_leaveRequested = false;
    quint32 m_backColor = 0x8000000Fu;
    QPixmap m_backPicture;
    QPixmap m_surface;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace qx
