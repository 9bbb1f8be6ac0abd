/*
 * Cuts the call text of a link into a name and arguments, and runs the handler a host has stored
 * under that name. The parser walks the text once, collecting a token that becomes the name at the
 * first "(" or blank and an argument at each later "," or ")". Handlers are stored and looked up
 * by lower-case name, so the methods that take a name must all fold it alike.
 */
#include "HtmlLinkCall.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::html {

namespace {

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// A quotation begun and not yet ended: "," and ")" belong to it.
bool isOpenQuotation(const QString &token)
{
    return !token.isEmpty() && isQuote(token.front()) && token.back() != token.front();
}

// The token without its enclosing pair of quotes; nothing for a lone quote, which has no
// pair to drop and ends the parse.
std::optional<QString> withoutEnclosingQuotes(const QString &token)
{
    if (token.isEmpty() || !isQuote(token.front()) || token.back() != token.front())
        return token;
    if (token.size() < 2)
        return std::nullopt;
    return token.mid(1, token.size() - 2);
}

} // namespace

LinkCall mParseVBLink(const QString &callText)
{
    LinkCall call;
    QStringList arguments;
    bool anyArgument = false;
    QString token;
    bool stopped = false;
    for (const QChar c : callText) {
        // Leading blanks give an empty name, so the search for it simply goes on.
        if (call.name.isEmpty()) {
            if (c == u'(' || c == u' ') {
                call.name = token.trimmed();
                token.clear();
            } else {
                token += c;
            }
            continue;
        }
        // In F("a,b") the token is still open at the comma, which therefore stays in; the closing
        // quote lets ")" end the argument a,b.
        if ((c != u')' && c != u',') || isOpenQuotation(token)) {
            token += c;
            continue;
        }
        const std::optional<QString> argument = withoutEnclosingQuotes(token.trimmed());
        if (!argument) {
            // Arguments read before the lone quote are kept; the rest of the text is dropped.
            stopped = true;
            break;
        }
        if (!argument->isEmpty()) {
            arguments << *argument;
            anyArgument = true;
        }
        token.clear();
    }
    if (!stopped && !token.trimmed().isEmpty()) {
        if (call.name.isEmpty()) {
            call.name = token.trimmed();
        } else if (const auto last = withoutEnclosingQuotes(token.trimmed())) {
            // An argument without its closing ")".
            arguments << *last;
            anyArgument = true;
        }
    }
    if (anyArgument)
        call.arguments = arguments;
    return call;
}

void LinkHandlers::add(const QString &name, Handler handler)
{
    // A second handler under the same name, in whatever case, replaces the first.
    m_handlers.insert(name.toLower(), std::move(handler));
}

void LinkHandlers::remove(const QString &name)
{
    m_handlers.remove(name.toLower());
}

bool LinkHandlers::contains(const QString &name) const
{
    return m_handlers.contains(name.toLower());
}

bool LinkHandlers::mCallParentMethod(const QString &name,
                                     const std::optional<QStringList> &arguments) const
{
    const auto found = m_handlers.constFind(name.toLower());
    // A name registered with an empty function counts as unknown, since calling it would throw.
    if (name.isEmpty() || found == m_handlers.cend() || !*found)
        return false;
    const bool fits = arguments && arguments->size() <= MaxArguments;
    (*found)(fits ? *arguments : QStringList());
    return true;
}

} // namespace qx::html
