/*
 * Reads markup in one forward pass into a tree of MarkupNode values and can collect the plain text
 * of such a tree. Reader::read looks at the character under m_pos and hands over to the text, end
 * tag or start tag reader, each of which moves m_pos forward, so the loop ends for any input.
 * Malformed markup raises no error; each reader takes what it can and goes on.
 */
#include "MarkupNode.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// Also bounds the recursion of code that walks the tree, such as collectText.
constexpr int MaxDepth = 64;

// Resolves in a single pass, so output is not read again: "&amp;lt;" becomes "&lt;" and not "<".
// An unknown entity is copied unchanged, with its ampersand and semicolon.
QString resolveEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        const qsizetype end = text.indexOf(u';', i);
        // Without a semicolon at most 10 characters on, the ampersand is ordinary text. The
        // longest numeric form needed, "&#x10FFFF;", has it 9 characters on.
        if (end < 0 || end - i > 10) {
            out += text[i];
            continue;
        }
        const QStringView name = text.mid(i + 1, end - i - 1);
        bool ok = false;
        uint code = 0;
        if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt(&ok, 10);
        // Zero and values beyond the Unicode range fall through to the last branch and stay as
        // written. "&#65;" gives code 65, an "A".
        if (ok && code > 0 && code <= 0x10FFFF) {
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else if (name == u"amp") {
            out += u'&';
        } else if (name == u"lt") {
            out += u'<';
        } else if (name == u"gt") {
            out += u'>';
        } else if (name == u"quot") {
            out += u'"';
        } else if (name == u"apos") {
            out += u'\'';
        } else {
            out += text.mid(i, end - i + 1);
        }
        // Continues behind the semicolon, once the loop has added its one.
        i = end;
    }
    return out;
}

class Reader
{
public:
    explicit Reader(QStringView text)
        : m_text(text)
    {}

    MarkupNode read()
    {
        MarkupNode root;
        root.element = u"#document"_s;
        // The chain of open elements, root first, each the last child of the one before. The
        // pointers stay valid because children are added only to the innermost element, so a
        // reallocation moves only nodes that are already closed.
        std::vector<MarkupNode *> open{&root};
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] != u'<') {
                readText(*open.back());
                continue;
            }
            if (m_text.mid(m_pos).startsWith(u"</")) {
                const QString name = readEndTag();
                // Close up to the matching element; a stray end tag closes nothing.
                for (auto depth = open.size() - 1; depth > 0; --depth) {
                    if (open[depth]->element == name) {
                        // Drops the match and everything opened inside it: with root, a and b
                        // open, "</a>" matches at depth 1 and leaves only the root. The loop stops
                        // above 0, so the root is never closed.
                        open.resize(depth);
                        break;
                    }
                }
                continue;
            }
            bool selfClosing = false;
            MarkupNode element = readStartTag(selfClosing);
            // A tag without a name, such as a comment, is dropped; stored with an empty element it
            // would pass for a text node.
            if (element.element.isEmpty())
                continue;
            MarkupNode &parent = *open.back();
            parent.children.push_back(std::move(element));
            // The root counts too, so at most 63 elements are open below it. A deeper one is still
            // added but not opened, and what follows becomes its sibling.
            if (!selfClosing && open.size() < MaxDepth)
                open.push_back(&parent.children.back());
        }
        return root;
    }

private:
    void readText(MarkupNode &parent)
    {
        const qsizetype end = m_text.indexOf(u'<', m_pos);
        const qsizetype stop = end < 0 ? m_text.size() : end;
        MarkupNode text;
        text.text = resolveEntities(m_text.mid(m_pos, stop - m_pos));
        m_pos = stop;
        // Text on both sides of a dropped tag is joined: "a</x>b" gives one node "ab".
        if (!parent.children.empty() && parent.children.back().isText())
            parent.children.back().text += text.text;
        else
            parent.children.push_back(std::move(text));
    }

    // Dots belong to names, so "Grid.Row" is one name. The result may be empty with m_pos unmoved;
    // a caller in a loop must then advance by itself.
    QString readName()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()
               && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'.'
                   || m_text[m_pos] == u'_' || m_text[m_pos] == u':' || m_text[m_pos] == u'-'))
            ++m_pos;
        return m_text.mid(start, m_pos - start).toString();
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    QString readEndTag()
    {
        m_pos += 2;
        skipBlanks();
        QString name = readName();
        const qsizetype close = m_text.indexOf(u'>', m_pos);
        m_pos = close < 0 ? m_text.size() : close + 1;
        return name;
    }

    // Expects m_pos on "<". selfClosing is only ever set to true here, so the caller must start it
    // as false. A tag cut off by the end of the input keeps the attributes read so far.
    MarkupNode readStartTag(bool &selfClosing)
    {
        ++m_pos;
        MarkupNode node;
        node.element = readName();
        while (m_pos < m_text.size()) {
            skipBlanks();
            if (m_pos >= m_text.size())
                break;
            const QChar c = m_text[m_pos];
            if (c == u'>') {
                ++m_pos;
                return node;
            }
            if (c == u'/') {
                ++m_pos;
                selfClosing = true;
                continue;
            }
            const QString name = readName();
            if (name.isEmpty()) {
                ++m_pos; // a character that starts nothing
                continue;
            }
            skipBlanks();
            if (m_pos < m_text.size() && m_text[m_pos] == u'=') {
                ++m_pos;
                skipBlanks();
                // A repeated attribute replaces the earlier one.
                node.attributes.insert(name, readValue());
            } else {
                node.attributes.insert(name, QString());
            }
        }
        return node;
    }

    QString readValue()
    {
        if (m_pos >= m_text.size())
            return {};
        const QChar quote = m_text[m_pos];
        if (quote == u'\'' || quote == u'"') {
            const qsizetype end = m_text.indexOf(quote, m_pos + 1);
            // A missing closing quote makes the value run to the end of the input. Inside quotes,
            // ">" and the other kind of quote are plain characters.
            const qsizetype stop = end < 0 ? m_text.size() : end;
            QString value = resolveEntities(m_text.mid(m_pos + 1, stop - m_pos - 1));
            m_pos = end < 0 ? stop : stop + 1;
            return value;
        }
        // An unquoted value ends before a blank, ">" or "/", which is left for readStartTag to
        // handle.
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && !m_text[m_pos].isSpace() && m_text[m_pos] != u'>'
               && m_text[m_pos] != u'/')
            ++m_pos;
        return resolveEntities(m_text.mid(start, m_pos - start));
    }

    // Only a view: the string given to the constructor must outlive the Reader.
    QStringView m_text;
    qsizetype m_pos = 0;
};

void collectText(const MarkupNode &node, QString &out)
{
    if (node.isText()) {
        out += node.text;
        return;
    }
    if (node.element == u"LineBreak") {
        out += u'\n';
        return;
    }
    out += node.attribute(u"Text"_s);
    for (const MarkupNode &child : node.children)
        collectText(child, out);
}

} // namespace

QString MarkupNode::plainText() const
{
    QString out;
    collectText(*this, out);
    return out;
}

MarkupNode ParseMarkup(const QString &markup)
{
    return Reader(markup).read();
}

} // namespace qx::platform
