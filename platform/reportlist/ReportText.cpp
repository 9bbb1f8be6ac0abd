/*
 * Holds a caption as a list of runs and converts it from markup, to plain text and to layout
 * formats. Both ways of building a caption go through append, which drops empty text and merges
 * neighbours of equal weight. That is why isEmpty needs to look at the run list alone.
 */
#include "ReportText.h"

#include <QFont>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

ReportText ReportText::plain(const QString &text)
{
    ReportText t;
    t.append(text);
    return t;
}

ReportText ReportText::fromMarkup(const QString &markup)
{
    static const struct
    {
        QString name;
        QChar character;
    } entities[] = {{u"&amp;"_s, u'&'}, {u"&quot;"_s, u'"'}, {u"&lt;"_s, u'<'}, {u"&gt;"_s, u'>'}};
    ReportText result;
    QString pending;
    int boldDepth = 0;
    // Closes the current run with the weight in force so far, so it has to run before boldDepth
    // changes.
    const auto flush = [&] {
        if (!pending.isEmpty())
            result.append(pending, boldDepth > 0);
        pending.clear();
    };
    for (qsizetype i = 0; i < markup.size();) {
        const QStringView rest = QStringView(markup).mid(i);
        if (rest.startsWith(u'<')) {
            if (rest.startsWith(u"<TextBlock>") || rest.startsWith(u"</TextBlock>")) {
                i += rest.indexOf(u'>') + 1;
                continue;
            }
            if (rest.startsWith(u"<Bold>")) {
                flush();
                ++boldDepth;
                i += 6;
                continue;
            }
            if (rest.startsWith(u"</Bold>")) {
                flush();
                // An unmatched closing tag must not push the depth below zero, or the next opening
                // tag would fail to turn bold on.
                boldDepth = std::max(0, boldDepth - 1);
                i += 7;
                continue;
            }
        } else if (rest.startsWith(u'&')) {
            bool matched = false;
            for (const auto &e : entities) {
                if (rest.startsWith(e.name)) {
                    pending += e.character;
                    // Skips the whole entity, so its result is not read again: an escaped
                    // ampersand followed by "lt;" stays the text "&lt;".
                    i += e.name.size();
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        pending += markup.at(i);
        ++i;
    }
    flush();
    return result;
}

ReportText &ReportText::append(const QString &text, bool bold)
{
    if (text.isEmpty())
        return *this;
    if (!m_runs.isEmpty() && m_runs.last().bold == bold)
        m_runs.last().text += text;
    else
        m_runs.append({text, bold});
    return *this;
}

QString ReportText::toPlainText() const
{
    if (m_runs.size() == 1)
        return m_runs.constFirst().text;
    QString text;
    for (const Run &r : m_runs)
        text += r.text;
    return text;
}

bool ReportText::isEmpty() const
{
    return m_runs.isEmpty();
}

bool ReportText::hasBold() const
{
    return std::any_of(m_runs.cbegin(), m_runs.cend(), [](const Run &r) { return r.bold; });
}

QList<QTextLayout::FormatRange> ReportText::formats() const
{
    QList<QTextLayout::FormatRange> ranges;
    int start = 0;
    // Offsets count UTF-16 units over the joined text: plain "ab" followed by bold "cde" gives one
    // range with start 2 and length 3.
    for (const Run &r : m_runs) {
        if (r.bold) {
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = int(r.text.size());
            range.format.setFontWeight(QFont::Bold);
            ranges.append(range);
        }
        start += int(r.text.size());
    }
    return ranges;
}

} // namespace qx::platform
