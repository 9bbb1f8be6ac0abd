// TWXInfoPanel: a rounded notice box with a picture, a heading and a wrapping body text; a
// body too long for the box moves into a scrolling text box. Each part reports the mouse to
// the host, saying which part was hit.
#pragma once

#include "StdFont.h"
#include "StdPicture.h"
#include "TwxControl.h"

#include <QEvent>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QLabel;
class QPlainTextEdit;
QT_END_NAMESPACE

namespace qx {

class TWXInfoPanel final : public TwxControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWXInfoPanel)

public:
    enum ClickSection { IconInf = 1, CaptionInf = 2, TipInf = 3, CntrlInf = 4 };

    explicit TWXInfoPanel(QWidget *parent = nullptr);
    ~TWXInfoPanel() override;

    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag &PropBag) override;
    void WriteProperties(platform::PropertyBag &PropBag) const override;

    QString Caption() const { return m_Caption; }
    void setCaption(const QString &value);
    // "<BR>", in any case, breaks the body's lines.
    QString Text() const { return m_Text; }
    void setText(const QString &value);
    StdPicture Picture() const { return m_Picture; }
    void setPicture(const StdPicture &value);
    // The kept font object; nothing (nullptr) raises error 380 and changes nothing.
    StdFont *Font() const { return pFont; }
    void setFont(StdFont *value);
    quint32 BorderColor() const { return m_BorderColor; }
    void setBorderColor(quint32 value);
    quint32 BackColor() const { return m_BackColor; }
    void setBackColor(quint32 value);
    quint32 CaptionColor() const { return m_CaptionColor; }
    void setCaptionColor(quint32 value);
    quint32 TextColor() const { return m_TextColor; }
    void setTextColor(quint32 value);
    int RightMargin() const { return m_RightMargin; }
    void setRightMargin(int value);
    bool WordWrap() const { return m_WordWrap; }
    void setWordWrap(bool value);
    int PicPosLeft() const { return m_PicPosLeft; }
    void setPicPosLeft(int value);
    int PicPosTop() const { return m_PicPosTop; }
    void setPicPosTop(int value);

    void Refresh();
    void MakeSize();

    // The panel's client area in pixels.
    int ScaleWidth() const { return width(); }
    int ScaleHeight() const { return height(); }
    int textLeft() const;
    int textTop() const { return m_textTop; }

    QLabel *imgPicture = nullptr;
    QLabel *lblHead = nullptr;
    QLabel *lblTip = nullptr;
    QPlainTextEdit *txtTip = nullptr;

Q_SIGNALS:
    void Click();
    void MouseDown(int &Bereich, qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(int &Bereich, qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(int &Bereich, qint16 &Button, qint16 &Shift, float &X, float &Y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void surfaceResized() override { Layout(); }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Layout();
    void raiseMouse(QEvent::Type type, int section, const QMouseEvent &event, double unitsPerPixel);
    int availableWidth() const;
    int availableHeight() const;
    void notify(const QString &name) { Q_EMIT propertyChanged(name); }

    QString m_Caption;
    QString m_Text;
    StdPicture m_Picture;
    QPointer<StdFont> pFont;
    StdFont *m_ownFont = nullptr;
    quint32 m_BorderColor = 0x00808080;
    quint32 m_BackColor = 0x00E2FFFF;
    quint32 m_CaptionColor = 0x80000017;
    quint32 m_TextColor = 0x80000017;
    int m_RightMargin = 0;
    bool m_WordWrap = false;
    int m_PicPosLeft = 8;
    int m_PicPosTop = 6;
    int m_textTop = 6;
    QObject *m_pressedOn = nullptr;
};

} // namespace qx
