/*
 * Converts texts between their typed form and the forms that labels, tooltips and captions need.
 */
#include "DataText.h"

#include <QLabel>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

void setPlainText(QLabel &label, const QString &text)
{
    // Set before the text, so that the label does not interpret the new text under its old format.
    label.setTextFormat(Qt::PlainText);
    label.setText(text);
}

QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QString plainCaption(const QString &text)
{
    QString caption = text;
    return caption.replace(u'&', u"&&"_s);
}

QString typedCaption(const QString &caption)
{
    QString text = caption;
    return text.replace(u"&&"_s, u"&"_s);
}

QString readableCaption(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    // Copies all but ampersands: "&File" gives "File", "A && B" gives "A & B", and a trailing
    // single one is dropped.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            text.append(caption.at(i));
        else if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
            text.append(caption.at(++i));
    }
    return text;
}

} // namespace qx::platform
