// The HTML view control: the document laid out on a page of which only the window in the view
// port is drawn, two scroll bars in docked panes, keyboard scrolling, and the design
// values kept in the host's property bag.
#pragma once

#include "TwxControl.h"
#include "html/DrawSurface.h"
#include "html/HtmlEngine.h"
#include "html/HtmlLayout.h"
#include "html/HtmlLinkCall.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>

QT_BEGIN_NAMESPACE
class QPushButton;
class QScrollBar;
class QTimer;
QT_END_NAMESPACE

namespace qx {

class HtmlViewPort;

class TWXHTML final : public TwxControl
{
    Q_OBJECT
    Q_DISABLE_COPY(TWXHTML)
    // Read and written by name by the caption editor.
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(QString Text READ Text WRITE setText)

public:
    enum htmlBorder { kein = 0, Fest = 1 };
    enum htmScrollBars { Keine = 0, Vertikal = 1, horizontal = 2, Beide = 3 };
    enum htmlAppearance { Flat = 0, Frame = 1 };

    // The arrow keys' and arrow buttons' step, in pixels.
    static constexpr int SmallStep = 16;
    // The thickness of a shown scroll-bar pane.
    static constexpr int PaneTwips = 255;

    explicit TWXHTML(QWidget *parent = nullptr);
    ~TWXHTML() override;

    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag &PropBag) override;
    void WriteProperties(platform::PropertyBag &PropBag) const override;

    // --- document ----------------------------------------------------------------------
    // Wraps the markup in <HTML><BODY> where those are missing, turns named references into
    // numeric ones (umlauts into letters), tabs into blanks and runs of blanks into one, then
    // parses and shows it.
    QString Text() const { return m_engine.Text(); }
    void setText(const QString &markup);
    // The markup without the HTML and BODY tags and with every <BR> as a line break.
    QString RawText() const { return m_engine.RawText(); }
    void setRawText(const QString &text) { m_engine.setRawText(text); }
    QString DocumentTitle() const;
    // "*HTMLCntrl*", always: the caption editor knows the view by it.
    QString Caption() const { return QStringLiteral("*HTMLCntrl*"); }

    // --- design values -------------------------------------------------------------------
    QString DefaultFontName() const { return m_engine.DefaultFontName; }
    void setDefaultFontName(const QString &name);
    float DefaultFontSize() const { return m_engine.DefaultFontSize; }
    void setDefaultFontSize(float points);
    quint32 BackColor() const { return m_engine.BackColor; }
    void setBackColor(quint32 colour);
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    bool EnableTooltips() const { return m_enableTooltips; }
    void setEnableTooltips(bool on) { m_enableTooltips = on; }
    qint32 EnableScroll() const { return m_settings.EnableScroll; }
    void setEnableScroll(qint32 bars);
    bool EnableAnchors() const { return m_engine.EnableAnchors; }
    void setEnableAnchors(bool on) { m_engine.EnableAnchors = on; }
    bool UnderlineLinks() const { return m_settings.UnderlineLinks; }
    void setUnderlineLinks(bool on) { m_settings.UnderlineLinks = on; }
    qint16 DefaultPadding() const { return m_settings.DefaultPadding; }
    void setDefaultPadding(qint16 pixels);
    qint16 DefaultSpacing() const { return m_settings.DefaultSpacing; }
    void setDefaultSpacing(qint16 pixels);
    QPixmap BackgroundImage() const { return surfaceBackPicture(); }
    void setBackgroundImage(const QPixmap &picture);
    bool Gradient() const { return m_settings.Gradient; }
    void setGradient(bool on);
    float GradientAngle() const { return m_settings.GradientAngle; }
    void setGradientAngle(float degrees);
    quint32 BackColor2() const { return m_settings.BackColor2; }
    void setBackColor2(quint32 colour);
    quint32 DefaultTextColor() const { return m_engine.DefaultTextColor; }
    quint32 LinkColor() const { return m_settings.LinkColor; }
    quint32 LinkHoverColor() const { return m_settings.LinkHoverColor; }
    void setLinkColor(quint32 colour);
    void setLinkHoverColor(quint32 colour) { m_settings.LinkHoverColor = colour; }
    void setDefaultTextColor(quint32 colour);
    bool HoverEnabled() const { return m_hoverEnabled; }
    void setHoverEnabled(bool on);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool PageMover() const { return m_pageMover; }
    void setPageMover(bool on);
    bool FreezeUpdates() const { return m_freezeUpdates; }
    void setFreezeUpdates(bool on);

    // Lays the document out again and shows it; PaintOnly keeps the view port's arrangement.
    void Refresh(bool PaintOnly);
    QString mstrTagID(const QString &strTag) const { return html::HtmlEngine::mstrTagID(strTag); }
    qint16 mintExtractTagAttributes(const QString &strTag)
    {
        return m_engine.mintExtractTagAttributes(strTag);
    }
    void mBuildHierarchy() { m_engine.mBuildHierarchy(); }

    // --- parts ---------------------------------------------------------------------------
    const html::HtmlEngine &engine() const { return m_engine; }
    // The window of the page as drawn last (the view port's part of it), and the page's
    // laid-out size.
    const QImage &picHTML() const { return m_surface.image(); }
    qint32 mlngDocWidth() const { return m_layout.mlngDocWidth; }
    qint32 mlngDocHeight() const { return m_layout.mlngDocHeight; }
    QWidget *picViewPort() const;
    QScrollBar *vscScroll() const { return m_vscScroll; }
    QScrollBar *hscScroll() const { return m_hscScroll; }
    QWidget *panV() const { return m_panV; }
    QWidget *panH() const { return m_panH; }
    // A pane's band: "255" shown, "0" not needed, "-1" switched off.
    QString bandV() const { return m_bandV; }
    QString bandH() const { return m_bandH; }
    QPushButton *FocusWeg() const { return m_focusWeg; }
    // The text runs as shown, one line per run of words; for readers that cannot see pixels.
    QString shownText() const;
    // Measures text in fixed cells instead of the desktop's fonts.
    void setTextMetrics(std::shared_ptr<const html::TextMetrics> metrics);
    // What "VB:" links of the shown documents may call: only handlers registered here, by
    // name. A document is outside input; a name nobody registered does nothing.
    html::LinkHandlers &linkHandlers() { return m_linkHandlers; }
    // The link drawn in the hover colour (its record index), 0 for none.
    qint16 mintHoverIdx() const { return m_settings.HoverIdx; }
    // The page drag's anchor, in view port pixels.
    QPoint moverAnchor() const { return {mlngMoverX, mlngMoverY}; }

Q_SIGNALS:
    // Mouse events of the view port. Button and Shift carry the bits of VirtualKeys (left 1,
    // right 2, middle 4; Shift 1, Ctrl 2, Alt 4); X and Y are view port pixels. sID and Href
    // name the link under the pointer, both "-1" for none. A document's links are outside
    // input for the host: check a target before opening it.
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(const QString &sID, const QString &Href, int Button, int Shift, float X, float Y);
    void MouseUp(const QString &sID, const QString &Href, int Button, int Shift, float X, float Y);
    // A link was released on, 100 ms before; sID is the link's id (empty where it has none).
    void HyperlinkClick(const QString &sID, const QString &Href);
    // The layout asks the host for a picture; the host may leave it empty.
    void LoadImage(QString &Source, QImage &Image);
    // The container's change notice.
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mSubClass_NewMessage(int &uMsg, int &wParam, int &lParam, bool &Cancel) override;

private:
    friend class HtmlViewPort;

    void notify(const QString &name);
    void redraw() { Refresh(true); }
    void fullRefresh() { Refresh(false); }
    void showBands();
    int borderWidth() const;
    void mArrangeViewPort();
    // False when a pane's visibility changed and the page must be laid out again.
    bool updateScrollBars();
    // The layout passes of a Refresh, until the scroll bars settle.
    void refreshPasses(bool PaintOnly);
    void paintViewPort();
    // Draws the page's window again where the scroll bars now put it.
    void followScrollBars();
    QRect scrolledWindow() const;
    void picViewPort_Paint(QPainter &painter) const;
    void picViewPort_KeyDown(int KeyCode, int Shift);
    void picViewPort_MouseDown(int Button, int Shift, float X, float Y);
    void picViewPort_MouseMove(int Button, int Shift, float X, float Y);
    void picViewPort_MouseUp(int Button, int Shift, float X, float Y);
    void picViewPort_DoubleClick(int Button, int Shift, float X, float Y);
    // The first link area under a view port point. A move counts only the inside of an area
    // and only links with a target; a release counts the edges too, and any link.
    enum class LinkTest { Hover, Release };
    const html::tHtmlElement *linkAt(float X, float Y, LinkTest test) const;
    bool pageMoverPossible() const;
    void pageDragStep(float X, float Y);
    void jumpTo(const QString &name);
    // Lays the page out again for a new hover colour and shows it, frozen or not.
    void hoverRedraw();
    void tmrHyperlinkClick_Timer();

    html::HtmlEngine m_engine;
    html::DrawSurface m_surface;
    html::LayoutSettings m_settings;
    html::HtmlLayout m_layout{m_engine, m_surface, m_settings};

    HtmlViewPort *m_viewPort = nullptr;
    QWidget *m_panV = nullptr;
    QWidget *m_panH = nullptr;
    QScrollBar *m_vscScroll = nullptr;
    QScrollBar *m_hscScroll = nullptr;
    QPushButton *m_focusWeg = nullptr;
    QTimer *m_tmrHyperlinkClick = nullptr;
    QString m_bandV = QStringLiteral("-1");
    QString m_bandH = QStringLiteral("-1");

    int m_appearance = Flat;
    int m_borderStyle = kein;
    bool m_enableTooltips = false;
    bool m_hoverEnabled = true;
    bool m_enabled = false;
    bool m_pageMover = false;
    bool m_freezeUpdates = false;
    bool m_loadedTextUnparsed = false;
    // The scroll bars are set by the refresh itself: it draws the window once at the end.
    bool m_refreshing = false;
    bool mblnOverLink = false;
    bool m_pressedOnLink = false;
    qint32 mlngMoverX = 0;
    qint32 mlngMoverY = 0;
    QString mstrClickHref;
    QString mstrClickID;
    html::LinkHandlers m_linkHandlers;
};

} // namespace qx
