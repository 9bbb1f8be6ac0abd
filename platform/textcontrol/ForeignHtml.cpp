#include "ForeignHtml.h"

#include "DocumentLimits.h"

#include <QHash>
#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ForeignHtml {

namespace {

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// Element names the scan tells apart; every other name gets a number of its own.
enum Known : int {
    Table,
    Row,      // tr
    Section,  // thead, tbody, tfoot
    Cell,     // td, th
    List,     // ul, ol, menu, dir
    Item,     // li
    TermList, // dl
    Term,     // dt, dd
    Paragraph,
    Option,
    Void,    // holds nothing
    RawText, // holds text up to its end tag
    FirstOther
};

const QHash<QString, int> &knownNames()
{
    static const QHash<QString, int> names = [] {
        QHash<QString, int> n;
        n.insert(u"table"_s, Table);
        n.insert(u"tr"_s, Row);
        for (const QString &name : {u"thead"_s, u"tbody"_s, u"tfoot"_s})
            n.insert(name, Section);
        n.insert(u"td"_s, Cell);
        n.insert(u"th"_s, Cell);
        for (const QString &name : {u"ul"_s, u"ol"_s, u"menu"_s, u"dir"_s})
            n.insert(name, List);
        n.insert(u"li"_s, Item);
        n.insert(u"dl"_s, TermList);
        n.insert(u"dt"_s, Term);
        n.insert(u"dd"_s, Term);
        n.insert(u"p"_s, Paragraph);
        n.insert(u"option"_s, Option);
        for (const QString &name : {u"area"_s,
                                    u"base"_s,
                                    u"br"_s,
                                    u"col"_s,
                                    u"embed"_s,
                                    u"hr"_s,
                                    u"img"_s,
                                    u"input"_s,
                                    u"link"_s,
                                    u"meta"_s,
                                    u"param"_s,
                                    u"source"_s,
                                    u"track"_s,
                                    u"wbr"_s,
                                    u"basefont"_s,
                                    u"frame"_s,
                                    u"isindex"_s,
                                    u"keygen"_s})
            n.insert(name, Void);
        for (const QString &name : {u"script"_s, u"style"_s, u"title"_s, u"textarea"_s, u"xmp"_s})
            n.insert(name, RawText);
        return n;
    }();
    return names;
}

// Elements inside which the ones they hold close each other: a cell the cell before it
// within its row, an item the item before it within its list. Their content is a scope.
bool opensScope(int kind)
{
    return kind == Table || kind == Row || kind == Section || kind == List || kind == TermList;
}

// An element of this kind closes an open one of the same kind in its scope.
bool closesItsKind(int kind)
{
    return kind == Cell || kind == Item || kind == Term || kind == Paragraph || kind == Option
           || kind == Row || kind == Section;
}

// Follows the elements as a browser nests them, in time linear in the text: every element
// is opened and closed once, and what an end tag or a new cell closes is found by counts.
class Scanner final
{
public:
    explicit Scanner(QStringView html)
        : m_html(html)
        , m_names(knownNames())
    {
        m_scopes.append(Scope{});
    }

    QString run()
    {
        const qsizetype size = m_html.size();
        qsizetype i = 0;
        while (i < size) {
            const qsizetype open = m_html.indexOf(u'<', i);
            if (open < 0 || open + 1 >= size)
                break;
            i = open + 1;
            if (m_html.mid(i, 3) == u"!--") {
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
            if (++m_tags > MaxTags)
                return u"it holds more than %L1 HTML tags"_s.arg(MaxTags);
            const QString rawName = name.toString();
            const int kind = kindOf(rawName.toLower());
            if (closing) {
                close(kind);
                continue;
            }
            if (kind == Void || selfClosing)
                continue;
            if (kind == RawText) {
                i = rawTextEnd(i, rawName);
                continue;
            }
            if (QString refused = openElement(kind); !refused.isEmpty())
                return refused;
        }
        return {};
    }

private:
    struct Scope
    {
        int owner = -1;       // the kind that opened it; -1 for the text itself
        QHash<int, int> open; // kinds open in it, and how many of each
    };

    int kindOf(const QString &lowerName)
    {
        if (const auto it = m_names.constFind(lowerName); it != m_names.cend())
            return *it;
        return *m_others.insert(lowerName, FirstOther + int(m_others.size()));
    }

    // Behind the tag's closing '>', quoted attribute values skipped.
    qsizetype tagEnd(qsizetype i, bool &selfClosing) const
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

    qsizetype rawTextEnd(qsizetype i, const QString &name) const
    {
        const qsizetype at = m_html.indexOf(u"</"_s + name, i, Qt::CaseInsensitive);
        return at < 0 ? m_html.size() : at;
    }

    // Closes the open elements of the current scope down to and with the last one of kind.
    void closeInScope(int kind)
    {
        const int before = m_scopes.last().open.value(kind);
        while (m_scopes.last().open.value(kind) == before)
            pop();
    }

    // Closes what is open in the current scope and the element that opened it.
    void closeScope()
    {
        const qsizetype scopes = m_scopes.size();
        while (m_scopes.size() == scopes)
            pop();
    }

    void close(int kind)
    {
        if (m_scopes.last().open.value(kind) > 0) {
            closeInScope(kind);
        } else if (m_scopes.size() > 1 && m_scopes.last().owner == kind) {
            closeScope();
        } else if (kind == Table && m_tables > 0) {
            // A table's end closes what is still open in it, its rows and cells.
            const int tables = m_tables;
            while (m_tables == tables)
                pop();
        }
    }

    QString openElement(int kind)
    {
        if (closesItsKind(kind)) {
            Scope &scope = m_scopes.last();
            if (scope.open.value(kind) > 0)
                closeInScope(kind);
            else if (m_scopes.size() > 1 && scope.owner == kind && opensScope(kind))
                closeScope(); // a row after a row
        }
        m_open.append(kind);
        if (opensScope(kind)) {
            m_scopes.append(Scope{kind, {}});
        } else {
            ++m_scopes.last().open[kind];
        }
        if (m_open.size() > DocumentLimits::MaxNesting)
            return u"its elements are nested more than %L1 deep"_s.arg(DocumentLimits::MaxNesting);
        if (kind == Table) {
            ++m_tables;
            if (m_tables > DocumentLimits::MaxTableNesting)
                return u"its tables are nested more than %L1 deep"_s.arg(
                        DocumentLimits::MaxTableNesting);
        } else if (kind == Cell && m_tables > 0) {
            m_cost += DocumentLimits::TableCost(1, m_tables);
            if (m_cost > DocumentLimits::MaxCost)
                return u"its tables hold more than %L1 cells"_s.arg(
                        DocumentLimits::MaxCost / DocumentLimits::TableCost(1, 1));
        }
        return {};
    }

    // Closes the innermost open element.
    void pop()
    {
        if (m_open.isEmpty())
            return;
        const int kind = m_open.takeLast();
        if (opensScope(kind) && m_scopes.size() > 1) {
            m_scopes.removeLast();
            if (kind == Table)
                --m_tables;
        } else if (int &count = m_scopes.last().open[kind]; count > 0) {
            --count;
        }
    }

    QStringView m_html;
    const QHash<QString, int> &m_names;
    QHash<QString, int> m_others;
    QList<int> m_open;
    QList<Scope> m_scopes;
    int m_tables = 0;
    qint64 m_cost = 0;
    qint64 m_tags = 0;
};

} // namespace

QString Refusal(QStringView html)
{
    if (html.size() > MaxBytes)
        return u"it is larger than %L1 MB"_s.arg(MaxBytes >> 20);
    return Scanner(html).run();
}

} // namespace qx::platform::ForeignHtml
