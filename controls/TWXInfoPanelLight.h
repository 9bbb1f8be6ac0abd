// The light information panel: a rounded box with a picture and one text, underlined while
// the mouse is over it when it is a hot link, and a notice when the mouse leaves it.
#pragma once

#include "StdPicture.h"
#include "TwxControl.h"

#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace qx {

class TWXInfoPanelLight final : public TwxControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWXInfoPanelLight)

public:
    explicit TWXInfoPanelLight(QWidget *parent = nullptr);
    ~TWXInfoPanelLight() override;

    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag &PropBag) override;
    void WriteProperties(platform::PropertyBag &PropBag) const override;

    // Lines break at carriage returns; the text is shown as it is, never as markup.
    QString Text() const { return m_Text; }
    void setText(const QString &value);
    StdPicture Picture() const { return m_Picture; }
    void setPicture(const StdPicture &value);
    QFont Font() const { return m_Font; }
    // Nothing (nullopt) raises error 380 and changes nothing.
    void setFont(const std::optional<QFont> &value);
    quint32 BorderColor() const { return m_BorderColor; }
    void setBorderColor(quint32 value);
    quint32 BackColor() const { return m_BackColor; }
    void setBackColor(quint32 value);
    quint32 TextColor() const { return m_TextColor; }
    void setTextColor(quint32 value);
    int RightMargin() const { return m_RightMargin; }
    void setRightMargin(int value);
    bool WordWrap() const { return m_WordWrap; }
    void setWordWrap(bool value);
    bool HotLink() const { return m_HotLink; }
    void setHotLink(bool value);
    int PicPosLeft() const { return m_PicPosLeft; }
    void setPicPosLeft(int value);
    int PicPosTop() const { return m_PicPosTop; }
    void setPicPosTop(int value);
    int TextPosLeft() const { return m_TextPosLeft; }
    void setTextPosLeft(int value);
    int TextPosTop() const { return m_TextPosTop; }
    void setTextPosTop(int value);

    void Refresh() { Paint(); }

    QLabel *lblHead = nullptr;
    QLabel *imgPicture = nullptr;

Q_SIGNALS:
    void Click();
    void MouseDown(qint16 &Button, qint16 &Shift);
    void MouseMove(qint16 &Button, qint16 &Shift);
    void MouseUp(qint16 &Button, qint16 &Shift);
    void MouseOut();

protected:
    void mSubClass_NewMessage(int &uMsg, int &wParam, int &lParam, bool &Cancel) override;
    void surfaceResized() override { Layout(); }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Layout();
    void Paint();
    void setHeadUnderline(bool on);
    void notify(const QString &name) { Q_EMIT propertyChanged(name); }

    QString m_Text;
    StdPicture m_Picture;
    QFont m_Font;
    quint32 m_BorderColor = 0x00808080;
    quint32 m_BackColor = 0x00E2FFFF;
    quint32 m_TextColor = 0x80000017;
    int m_RightMargin = 0;
    bool m_WordWrap = false;
    bool m_HotLink = false;
    int m_PicPosLeft = 6;
    int m_PicPosTop = 5;
    int m_TextPosLeft = 26;
    int m_TextPosTop = 6;
    bool m_pressedInside = false;
};

} // namespace qx
