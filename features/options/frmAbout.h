// The splash screen while the program starts and the about box of "About": one borderless
// window with rounded corners that places itself from the size of its pane.
#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace qx {

class TWXLineHover;
class TWXPane;

class frmAbout final : public QDialog
{
    Q_OBJECT

public:
    enum Mode : quint8 { Splash = 0, AboutBox = 1, NoSplash = 2 };

    explicit frmAbout(QWidget *parent = nullptr);

    // Lays out and shows the window: the splash modeless, the about box modal (returns once it
    // is closed); without a splash the window stays off-screen and hidden.
    void Init(quint8 bModus);

    // Where the window stands, in twips, as it computed it.
    QPoint positionTwips() const { return m_positionTwips; }

    TWXPane *pan = nullptr;
    TWXPane *panGradient = nullptr;
    QLabel *lblVersion = nullptr;
    TWXLineHover *hovAct = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void placeAndShape();
    void noteStartState();

    QLabel *m_lowestLegal = nullptr;
    QWidget *shpTop = nullptr;
    QWidget *shpMiddle = nullptr;
    QWidget *shpBottom = nullptr;
    QPoint m_positionTwips;
};

} // namespace qx
