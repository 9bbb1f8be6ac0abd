#include "TWXHTML.h"

#include "OleColor.h"

#include <platform/runtime/SafeResources.h>

#include <QLinearGradient>
#include <QPalette>
#include <QTextDocument>
#include <QUrl>

#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx {

TWXHTML::TWXHTML(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(u"TWXHTML"_s);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TWXHTML::anchor_Clicked);
    m_engine.restoreText(u"<HTML><BODY></BODY></HTML>"_s);
    m_engine.PropertyChanged = [this](const QString &name) {
        Q_EMIT PropertyChanged(name);
    };
    m_engine.Refresh = [this] {
        setHtml(m_engine.Text());
    };
    setDesign(m_design);
}

QVariant TWXHTML::loadResource(int, const QUrl &name)
{
    return platform::safeResource(name);
}

void TWXHTML::setText(const QString &markup)
{
    m_engine.setText(markup);
}

void TWXHTML::setDesign(const Design &design)
{
    m_design = design;
    setFrameShape(design.BorderStyle == 1 ? QFrame::Box : QFrame::NoFrame);
    setFrameShadow(design.Appearance == 0 ? QFrame::Plain : QFrame::Sunken);
    const Qt::ScrollBarPolicy horizontal = (design.EnableScroll & 1) ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff;
    const Qt::ScrollBarPolicy vertical = (design.EnableScroll & 2) ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(horizontal);
    setVerticalScrollBarPolicy(vertical);

    QPalette pal = palette();
    if (design.Gradient) {
        // The angle turns the colour axis counter-clockwise from left-to-right.
        const double radians = design.GradientAngle * M_PI / 180.0;
        QLinearGradient gradient(0.5 - std::cos(radians) / 2,
                                 0.5 + std::sin(radians) / 2,
                                 0.5 + std::cos(radians) / 2,
                                 0.5 - std::sin(radians) / 2);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, design.BackColor);
        gradient.setColorAt(1, design.BackColor2);
        pal.setBrush(QPalette::Base, gradient);
    } else {
        pal.setColor(QPalette::Base, design.BackColor);
    }
    pal.setColor(QPalette::Text, design.DefaultTextColor);
    pal.setColor(QPalette::Link, design.LinkColor);
    pal.setColor(QPalette::LinkVisited, design.LinkColor);
    setPalette(pal);

    QFont font(design.DefaultFontName);
    font.setPointSizeF(design.DefaultFontSize);
    document()->setDefaultFont(font);
    document()->setDocumentMargin(design.DefaultPadding);
    document()->setDefaultStyleSheet(design.UnderlineLinks ? u"a { text-decoration: underline; }"_s
                                                           : u"a { text-decoration: none; }"_s);
    m_engine.DefaultFontName = design.DefaultFontName;
    m_engine.DefaultFontSize = float(design.DefaultFontSize);
    m_engine.DefaultTextColor = OleColor::fromColor(design.DefaultTextColor);
    m_engine.BackColor = OleColor::fromColor(design.BackColor);
    m_engine.EnableAnchors = design.EnableAnchors;
    setHtml(m_engine.Text());
}

void TWXHTML::anchor_Clicked(const QUrl &url)
{
    if (!m_design.EnableAnchors)
        return;
    Q_EMIT HyperlinkClick(QString(), url.toString());
}

} // namespace qx
