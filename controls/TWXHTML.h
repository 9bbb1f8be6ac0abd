// The HTML view control as far as the message box window needs it: markup in, raw text out,
// clicked links reported. The document goes through the view's own engine; it is shown on
// QTextBrowser until the view lays it out itself.
#pragma once

#include "html/HtmlEngine.h"

#include <QColor>
#include <QString>
#include <QTextBrowser>

QT_BEGIN_NAMESPACE
class QUrl;
QT_END_NAMESPACE

namespace qx {

class TWXHTML final : public QTextBrowser
{
    Q_OBJECT
    Q_DISABLE_COPY(TWXHTML)
    // Read and written by name by the caption editor.
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(QString Text READ Text WRITE setText)

public:
    // The design values a host window sets on its view.
    struct Design
    {
        int Appearance = 0;  // Flat 0
        int BorderStyle = 1; // Fest 1: a fixed single border
        QColor BackColor = Qt::white;
        QColor BackColor2 = Qt::white;
        bool Gradient = false;
        int GradientAngle = 0; // degrees
        QString DefaultFontName = QStringLiteral("Tahoma");
        int DefaultFontSize = 8;
        QColor DefaultTextColor = Qt::black;
        QColor LinkColor = Qt::blue;
        QColor LinkHoverColor = QColor(128, 0, 128);
        bool UnderlineLinks = true;
        bool HoverEnabled = true;
        bool EnableAnchors = true;
        bool EnableTooltips = false;
        int EnableScroll = 3; // Beide 3: both scroll bars
        int DefaultPadding = 4;
        int DefaultSpacing = 0;
        bool PageMover = true;
    };

    explicit TWXHTML(QWidget *parent = nullptr);

    // The markup shown. Setting it wraps it in <HTML><BODY> where those are missing, turns
    // named references into numeric ones (umlauts into letters), tabs into blanks and runs
    // of blanks into one, then shows it.
    QString Text() const { return m_engine.Text(); }
    // "*HTMLCntrl*", always: the caption editor knows the view by it.
    QString Caption() const { return QStringLiteral("*HTMLCntrl*"); }
    void setText(const QString &markup);
    // The markup without the HTML and BODY tags and with every <BR> as a line break.
    QString RawText() const { return m_engine.RawText(); }
    void setRawText(const QString &text) { m_engine.setRawText(text); }
    QString DocumentTitle() const { return m_engine.DocumentTitle(); }
    // The parsed document.
    const html::HtmlEngine &engine() const { return m_engine; }

    const Design &design() const { return m_design; }
    void setDesign(const Design &design);

Q_SIGNALS:
    // A link was clicked; sID is the link's id (empty where the view knows none).
    void HyperlinkClick(const QString &sID, const QString &Href);
    // The container's change notice.
    void PropertyChanged(const QString &name);

protected:
    // Markup shown here loads nothing from files or the network.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void anchor_Clicked(const QUrl &url);

    html::HtmlEngine m_engine;
    Design m_design;
};

} // namespace qx
