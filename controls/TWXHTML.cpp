#include "TWXHTML.h"

#include <platform/runtime/SafeResources.h>

#include <QLinearGradient>
#include <QPalette>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

QString normalisedMarkup(QString text)
{
    if (!text.contains(u"<BODY"_s, Qt::CaseInsensitive))
        text = u"<BODY>"_s + text + u"</BODY>"_s;
    if (!text.contains(u"<HTML>"_s, Qt::CaseInsensitive))
        text = u"<HTML>"_s + text + u"</HTML>"_s;
    static const std::pair<QString, QString> references[] = {
            {u"&lt;"_s, u"&#060;"_s},
            {u"&gt;"_s, u"&#062;"_s},
            {u"&quot;"_s, u"&#034;"_s},
            {u"&copy;"_s, u"&#169;"_s},
            {u"&deg;"_s, u"&#176;"_s},
            {u"&amp;"_s, u"&#038;"_s},
            {u"&middot;"_s, u"&#183;"_s},
            {u"&agrave;"_s, u"&#224;"_s},
            {u"&aacute;"_s, u"&#225;"_s},
            {u"&egrave;"_s, u"&#232;"_s},
            {u"&eacute;"_s, u"&#233;"_s},
            {u"&euml;"_s, u"&#235;"_s},
            {u"&auml;"_s, u"ä"_s},
            {u"&ouml;"_s, u"ö"_s},
            {u"&uuml;"_s, u"ü"_s},
            {u"&Auml;"_s, u"Ä"_s},
            {u"&Ouml;"_s, u"Ö"_s},
            {u"&Uuml;"_s, u"Ü"_s},
    };
    for (const auto &[named, replacement] : references)
        text.replace(named, replacement);
    text.replace(u'\t', u' ');
    for (int pass = 0; pass < 3; ++pass)
        text.replace(u"  "_s, u" "_s);
    return text;
}

} // namespace

TWXHTML::TWXHTML(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(u"TWXHTML"_s);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TWXHTML::anchor_Clicked);
    setDesign(m_design);
    setHtml(m_Text);
}

QVariant TWXHTML::loadResource(int, const QUrl &name)
{
    return platform::safeResource(name);
}

void TWXHTML::setText(const QString &markup)
{
    m_Text = normalisedMarkup(markup);
    Q_EMIT PropertyChanged(u"Text"_s);
    setHtml(m_Text);
}

QString TWXHTML::RawText() const
{
    static const QRegularExpression frameTags(u"</?(HTML|BODY)>"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lineBreak(u"<BR>"_s, QRegularExpression::CaseInsensitiveOption);
    QString raw = m_Text;
    raw.remove(frameTags);
    raw.replace(lineBreak, u"\r\n"_s);
    return raw;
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
    setHtml(m_Text);
}

void TWXHTML::anchor_Clicked(const QUrl &url)
{
    if (!m_design.EnableAnchors)
        return;
    Q_EMIT HyperlinkClick(QString(), url.toString());
}

} // namespace qx
