#include "ForeignHtml.h"

#include "DocumentLimits.h"

#include <QList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ForeignHtml {

namespace {

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

bool isOneOf(QStringView name, std::initializer_list<QStringView> names)
{
    return std::any_of(names.begin(), names.end(), [name](QStringView n) {
        return name.compare(n, Qt::CaseInsensitive) == 0;
    });
}

bool isVoid(QStringView name)
{
    return isOneOf(name,
                   {u"area",
                    u"base",
                    u"br",
                    u"col",
                    u"embed",
                    u"hr",
                    u"img",
                    u"input",
                    u"link",
                    u"meta",
                    u"param",
                    u"source",
                    u"track",
                    u"wbr",
                    u"basefont",
                    u"frame",
                    u"isindex",
                    u"keygen"});
}

// Elements whose content is text up to their end tag.
bool holdsRawText(QStringView name)
{
    return isOneOf(name, {u"script", u"style", u"title", u"textarea", u"xmp"});
}

// Whether an element of this name closes an open element of the same kind (a cell the cell
// before it, an item the item before it), as far back as an open element that bounds it.
bool closesItsKind(QStringView name)
{
    return isOneOf(name,
                   {u"td",
                    u"th",
                    u"tr",
                    u"thead",
                    u"tbody",
                    u"tfoot",
                    u"li",
                    u"dt",
                    u"dd",
                    u"p",
                    u"option"});
}

bool bounds(QStringView open, QStringView name)
{
    if (isOneOf(open, {u"table"}))
        return true;
    if (isOneOf(name, {u"td", u"th"}))
        return isOneOf(open, {u"tr"});
    if (isOneOf(name, {u"li"}))
        return isOneOf(open, {u"ul", u"ol", u"menu", u"dir"});
    if (isOneOf(name, {u"dt", u"dd"}))
        return isOneOf(open, {u"dl"});
    return false;
}

bool sameKind(QStringView open, QStringView name)
{
    const bool cell = isOneOf(name, {u"td", u"th"});
    const bool row = isOneOf(name, {u"tr", u"thead", u"tbody", u"tfoot"});
    const bool term = isOneOf(name, {u"dt", u"dd"});
    if (cell)
        return isOneOf(open, {u"td", u"th"});
    if (row)
        return isOneOf(open, {u"tr", u"thead", u"tbody", u"tfoot"});
    if (term)
        return isOneOf(open, {u"dt", u"dd"});
    return open.compare(name, Qt::CaseInsensitive) == 0;
}

class Scanner final
{
public:
    explicit Scanner(QStringView html)
        : m_html(html)
    {}

    QString run()
    {
        const qsizetype size = m_html.size();
        qsizetype i = 0;
        while (i < size) {
            const qsizetype open = m_html.indexOf(u'<', i);
            if (open < 0 || open + 1 >= size)
                break;
            i = open + 1;
            if (m_html.mid(i).startsWith(u"!--")) {
                const qsizetype end = m_html.indexOf(u"-->", i + 3);
                i = end < 0 ? size : end + 3;
                continue;
            }
            if (m_html[i] == u'!' || m_html[i] == u'?') {
                const qsizetype end = m_html.indexOf(u'>', i);
                i = end < 0 ? size : end + 1;
                continue;
            }
            const bool closing = m_html[i] == u'/';
            if (closing)
                ++i;
            const qsizetype nameStart = i;
            while (i < size && isNameCharacter(m_html[i]))
                ++i;
            const QStringView name = m_html.mid(nameStart, i - nameStart);
            bool selfClosing = false;
            i = tagEnd(i, selfClosing);
            if (name.isEmpty())
                continue;
            if (closing) {
                close(name);
                continue;
            }
            if (QString refused = openElement(name); !refused.isEmpty())
                return refused;
            if (isVoid(name) || selfClosing)
                m_open.removeLast();
            else if (holdsRawText(name))
                i = rawTextEnd(i, name);
        }
        return {};
    }

private:
    // Behind the tag's closing '>', quoted attribute values skipped.
    qsizetype tagEnd(qsizetype i, bool &selfClosing)
    {
        QChar quote;
        const qsizetype size = m_html.size();
        for (; i < size; ++i) {
            const QChar c = m_html[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                selfClosing = i > 0 && m_html[i - 1] == u'/';
                return i + 1;
            }
        }
        return size;
    }

    qsizetype rawTextEnd(qsizetype i, QStringView name)
    {
        const QString end = u"</"_s + name.toString();
        const qsizetype at = m_html.indexOf(end, i, Qt::CaseInsensitive);
        return at < 0 ? m_html.size() : at;
    }

    void close(QStringView name)
    {
        for (qsizetype k = m_open.size() - 1; k >= 0; --k) {
            if (m_open.at(k).compare(name, Qt::CaseInsensitive) == 0) {
                while (m_open.size() > k)
                    popElement();
                return;
            }
            if (isOneOf(m_open.at(k), {u"table"}))
                return; // an end tag does not reach out of a table
        }
    }

    QString openElement(QStringView name)
    {
        if (closesItsKind(name)) {
            for (qsizetype k = m_open.size() - 1; k >= 0; --k) {
                if (sameKind(m_open.at(k), name)) {
                    while (m_open.size() > k)
                        popElement();
                    break;
                }
                if (bounds(m_open.at(k), name))
                    break;
            }
        }
        m_open.append(name);
        if (m_open.size() > DocumentLimits::MaxNesting)
            return u"its elements are nested more than %L1 deep"_s.arg(DocumentLimits::MaxNesting);
        if (isOneOf(name, {u"table"})) {
            ++m_tables;
            if (m_tables > DocumentLimits::MaxTableNesting)
                return u"its tables are nested more than %L1 deep"_s.arg(
                        DocumentLimits::MaxTableNesting);
        } else if (isOneOf(name, {u"td", u"th"}) && m_tables > 0) {
            m_cost += DocumentLimits::TableCost(1, m_tables);
            if (m_cost > DocumentLimits::MaxCost)
                return u"its tables hold more than %L1 cells"_s.arg(
                        DocumentLimits::MaxCost / DocumentLimits::TableCost(1, 1));
        }
        return {};
    }

    void popElement()
    {
        if (isOneOf(m_open.last(), {u"table"}))
            --m_tables;
        m_open.removeLast();
    }

    QStringView m_html;
    QList<QStringView> m_open;
    int m_tables = 0;
    qint64 m_cost = 0;
};

} // namespace

QString Refusal(QStringView html)
{
    if (html.size() > MaxBytes)
        return u"it is larger than %L1 MB"_s.arg(MaxBytes >> 20);
    return Scanner(html).run();
}

} // namespace qx::platform::ForeignHtml
