// An action link of the update launcher's window: a label that looks and acts like a link.
#pragma once

#include <QLabel>

namespace qx::kickoff {

enum class LinkState { Normal, Hovered, Pressed };

// Blue; hovered: underlined with the hand pointer; pressed: red.
void SetLinkState(QLabel &link, LinkState state);

class ActionLink final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(ActionLink)

public:
    explicit ActionLink(QWidget *parent = nullptr);

    LinkState state() const { return m_state; }

Q_SIGNALS:
    // A press and a release over the link, as a button's click.
    void Click();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setState(LinkState state);

    LinkState m_state = LinkState::Normal;
};

} // namespace qx::kickoff
