/*
 * Turns formula text, in A1 or stored form, into the node tree, side tables and display pieces of
 * a Formula. The Lexer splits the whole text into tokens, spaces included, and the Parser descends
 * through them by operator precedence, adding nodes to the vectors of the Formula. parse() runs
 * both, checks the depth of the tree and then goes over the tokens again to separate verbatim text
 * from references. That last step needs the parser's notes on which token became which reference.
 * Failure is reported as false or as a node index of -1, passed up through each level.
 */
#include "FormulaParser.h"

#include "FunctionTable.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

// Spaces are tokens too, so that the pieces can reproduce the user's spacing. The "(" after a
// Function is a token of its own. End closes the list and lets the parser look ahead without
// bounds checks.
enum class Tok : quint8 {
    Number,
    String,
    Boolean,
    Error,
    Ref,
    Function, // a name followed by "("
    Name,
    LParen,
    RParen,
    Comma,
    Colon,
    Op,
    Space,
    End,
};

struct Token
{
    Tok type = Tok::End;
    int start = 0;
    int length = 0;
    // Also carries a Boolean token: 1 for TRUE, 0 for FALSE.
    double number = 0;
    QString text;  // string literal, function or name
    QString op;    // operator text
    Reference ref; // Ref
    ErrorCode error = ErrorCode::None;
};

// Stored offsets may point anywhere a copy could have moved them, but no further.
constexpr int MaxStoredCoordinate = 2 * MaxRowCount;

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'\\';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

// ASCII only, because QChar::isLetter() would also accept letters such as "É" that name no column.
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// QChar::isDigit() would let in the digits of other scripts as well.
bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Keeps a reference to the text, which must outlive it. The cell position matters for A1 syntax
// alone, where relative addresses are turned into offsets; stored references carry their offsets
// already.
class Lexer final
{
public:
    Lexer(const QString &text, FormulaParser::Syntax syntax, int col, int row)
        : m_text(text)
        , m_syntax(syntax)
        , m_col(col)
        , m_row(row)
    {}

    // Each token starts where the one before it ended, so the tokens cover the text without gaps,
    // and parse() relies on that to rebuild it. After a failure the list is incomplete and must be
    // dropped.
    bool run(std::vector<Token> &tokens)
    {
        while (m_pos < m_text.size()) {
            Token token;
            token.start = int(m_pos);
            if (!next(token))
                return false;
            token.length = int(m_pos) - token.start;
            tokens.push_back(std::move(token));
        }
        Token end;
        end.start = int(m_pos);
        tokens.push_back(end);
        return true;
    }

private:
    // Past the end this gives a null character, which matches none of the tests made on it, so
    // lookahead needs no length checks.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }

    bool next(Token &token)
    {
        const QChar c = m_text[m_pos];
        if (isSpace(c)) {
            while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
                ++m_pos;
            token.type = Tok::Space;
            return true;
        }
        if (isDigit(c) || (c == u'.' && isDigit(at(m_pos + 1))))
            return number(token);
        if (c == u'"')
            return string(token);
        if (c == u'#')
            return errorLiteral(token);
        if (c == u'{')
            return m_syntax == FormulaParser::Syntax::Stored && storedReference(token);
        // References are tried before names, since B3 would pass as either. When a1Reference()
        // refuses, it has changed neither m_pos nor the token, so name() can start over from the
        // same place. In stored syntax a bare B3 is therefore a name.
        if (m_syntax == FormulaParser::Syntax::A1 && (c == u'$' || isAsciiLetter(c))
            && a1Reference(token))
            return true;
        if (isNameStart(c))
            return name(token);
        return punctuation(token);
    }

    bool number(Token &token)
    {
        const qsizetype begin = m_pos;
        while (isDigit(at(m_pos)))
            ++m_pos;
        if (at(m_pos) == u'.') {
            ++m_pos;
            while (isDigit(at(m_pos)))
                ++m_pos;
        }
        if (at(m_pos) == u'e' || at(m_pos) == u'E') {
            qsizetype e = m_pos + 1;
            if (at(e) == u'+' || at(e) == u'-')
                ++e;
            // An "E" directly after the number must begin an exponent: 2E5 is a number, while 2E
            // and 2E+ fail the whole formula.
            if (!isDigit(at(e)))
                return false;
            m_pos = e;
            while (isDigit(at(m_pos)))
                ++m_pos;
        }
        if (isNameChar(at(m_pos)))
            return false; // 1A, 2.5.3
        bool ok = false;
        token.number = QStringView(m_text).sliced(begin, m_pos - begin).toDouble(&ok);
        token.type = Tok::Number;
        return ok && std::isfinite(token.number);
    }

    bool string(Token &token)
    {
        ++m_pos;
        QString value;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c == u'"') {
                // A quote followed by another quote stands for one quote character: "a""b" yields
                // a"b. A quote followed by anything else closes the literal.
                if (at(m_pos) != u'"') {
                    token.type = Tok::String;
                    token.text = value;
                    return true;
                }
                ++m_pos;
            }
            value.append(c);
        }
        return false; // no closing quote
    }

    bool errorLiteral(Token &token)
    {
        // Goes through the codes by number, so the values from Null to Circular must be contiguous
        // and each must have a text. An empty text would match anywhere and leave m_pos where it
        // was.
        for (int code = int(ErrorCode::Null); code <= int(ErrorCode::Circular); ++code) {
            const QString name = errorText(ErrorCode(code));
            if (QStringView(m_text).sliced(m_pos).startsWith(name, Qt::CaseInsensitive)) {
                m_pos += name.size();
                token.type = Tok::Error;
                token.error = ErrorCode(code);
                return true;
            }
        }
        return false;
    }

    // B3, $B$3, b$3: letters and digits bounded by the sheet; anything longer is a name.
    bool a1Reference(Token &token)
    {
        qsizetype p = m_pos;
        RefEnd end;
        if (at(p) == u'$') {
            end.absCol = true;
            ++p;
        }
        const qsizetype lettersAt = p;
        // Reads one letter more than allowed, so that four letters are recognized as too long and
        // rejected instead of being cut to three. The digits below work alike, and the seven
        // allowed fit an int.
        while (isAsciiLetter(at(p)) && p - lettersAt < 4)
            ++p;
        const qsizetype letters = p - lettersAt;
        if (letters < 1 || letters > 3)
            return false;
        const int col = columnNumber(QStringView(m_text).sliced(lettersAt, letters));
        if (at(p) == u'$') {
            end.absRow = true;
            ++p;
        }
        const qsizetype digitsAt = p;
        while (isDigit(at(p)) && p - digitsAt < 8)
            ++p;
        const qsizetype digits = p - digitsAt;
        // A name character or "(" right after the digits means this is no reference: LOG10( must
        // reach name() as a function.
        if (digits < 1 || digits > 7 || isNameChar(at(p)) || at(p) == u'(')
            return false;
        const int row = QStringView(m_text).sliced(digitsAt, digits).toInt();
        if (col < 1 || row < 1 || row > MaxRowCount)
            return false;
        // Stored relative to the formula's cell: B3 typed in C5 becomes column -1 and row -2,
        // while $B$3 stays 2 and 3.
        end.col = end.absCol ? col : col - m_col;
        end.row = end.absRow ? row : row - m_row;
        token.type = Tok::Ref;
        token.ref.first = end;
        token.ref.last = end;
        m_pos = p;
        return true;
    }

    // Brackets mark an offset and bare digits an absolute coordinate: R[-1] is one row up, R5 is
    // row 5. On success p stands behind the coordinate, including its closing bracket.
    bool storedCoordinate(qsizetype &p, int &value, bool &absolute)
    {
        absolute = at(p) != u'[';
        if (!absolute)
            ++p;
        const qsizetype begin = p;
        if (at(p) == u'-')
            ++p;
        // At most nine characters, sign included, so the value fits an int before the range check.
        // If there are no digits, toInt() reports the failure.
        while (isDigit(at(p)) && p - begin < 9)
            ++p;
        bool ok = false;
        value = QStringView(m_text).sliced(begin, p - begin).toInt(&ok);
        if (!ok || value < -MaxStoredCoordinate || value > MaxStoredCoordinate)
            return false;
        if (!absolute) {
            if (at(p) != u']')
                return false;
            ++p;
        }
        return true;
    }

    // The row comes before the column, the reverse of A1 order. The letters must be upper case. p
    // may have moved when this fails, which is harmless because callers copy it to m_pos only at
    // the end.
    bool storedEnd(qsizetype &p, RefEnd &end)
    {
        if (at(p) != u'R')
            return false;
        ++p;
        if (!storedCoordinate(p, end.row, end.absRow))
            return false;
        if (at(p) != u'C')
            return false;
        ++p;
        return storedCoordinate(p, end.col, end.absCol);
    }

    // {R[-1]C[2]}, {R5C3:R[0]C[1]}, {#REF!}
    bool storedReference(Token &token)
    {
        qsizetype p = m_pos + 1;
        token.type = Tok::Ref;
        const QString deleted = u"#REF!}"_s;
        // Tested first because a deleted reference has no coordinates to read.
        if (QStringView(m_text).sliced(p).startsWith(deleted)) {
            token.ref.deleted = true;
            m_pos = p + deleted.size();
            return true;
        }
        if (!storedEnd(p, token.ref.first))
            return false;
        token.ref.last = token.ref.first;
        if (at(p) == u':') {
            ++p;
            if (!storedEnd(p, token.ref.last))
                return false;
            token.ref.isRange = true;
        }
        if (at(p) != u'}')
            return false;
        m_pos = p + 1;
        return true;
    }

    bool name(Token &token)
    {
        const qsizetype begin = m_pos;
        ++m_pos;
        while (isNameChar(at(m_pos)))
            ++m_pos;
        token.text = m_text.sliced(begin, m_pos - begin);
        // Looks past spaces without consuming them, so SUM (A1) is still a call and the space
        // remains a separate token for the display. This test precedes the one for TRUE and FALSE,
        // so TRUE( is a function name.
        qsizetype p = m_pos;
        while (isSpace(at(p)))
            ++p;
        if (at(p) == u'(') {
            token.type = Tok::Function;
            return true;
        }
        if (token.text.compare(u"TRUE"_s, Qt::CaseInsensitive) == 0
            || token.text.compare(u"FALSE"_s, Qt::CaseInsensitive) == 0) {
            token.type = Tok::Boolean;
            // Only the two words get here, and TRUE is the one with four letters.
            token.number = token.text.size() == 4 ? 1 : 0;
            return true;
        }
        token.type = Tok::Name;
        return true;
    }

    bool punctuation(Token &token)
    {
        const QChar c = m_text[m_pos++];
        switch (c.unicode()) {
        case u'(':
            token.type = Tok::LParen;
            return true;
        case u')':
            token.type = Tok::RParen;
            return true;
        case u',':
            token.type = Tok::Comma;
            return true;
        case u':':
            token.type = Tok::Colon;
            return true;
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'^':
        case u'&':
        case u'%':
        case u'=':
            token.type = Tok::Op;
            token.op = c;
            return true;
        case u'<':
            token.type = Tok::Op;
            token.op = c;
            // Joins two characters only when they touch. "< =" stays two operators, which the
            // parser then refuses because "=" cannot start an operand.
            if (at(m_pos) == u'=' || at(m_pos) == u'>')
                token.op.append(m_text[m_pos++]);
            return true;
        case u'>':
            token.type = Tok::Op;
            token.op = c;
            if (at(m_pos) == u'=')
                token.op.append(m_text[m_pos++]);
            return true;
        default:
            return false;
        }
    }

    const QString &m_text;
    FormulaParser::Syntax m_syntax;
    int m_col;
    int m_row;
    qsizetype m_pos = 0;
};

// Recursive descent with one method per precedence level, from comparison() as the loosest down to
// unary() and primary(). Each returns a node index or -1. Nodes already added stay in the
// formula's vectors after a failure, so the caller must discard the result.
class Parser final
{
public:
    Parser(std::vector<Token> tokens,
           std::vector<Node> &nodes,
           std::vector<Reference> &refs,
           std::vector<double> &numbers,
           std::vector<QString> &texts,
           std::vector<int> &args,
           bool &isVolatile)
        : m_tokens(std::move(tokens))
        , m_nodes(nodes)
        , m_refs(refs)
        , m_numbers(numbers)
        , m_texts(texts)
        , m_args(args)
        , m_volatile(isVolatile)
        , m_tokenRef(m_tokens.size(), -1)
        , m_absorbed(m_tokens.size(), false)
    {}

    int parseAll()
    {
        skipSpace();
        if (peek().type == Tok::End)
            return -1;
        const int root = comparison();
        // Anything left after a complete expression is an error, as in "1 2" or an unmatched ")".
        if (root < 0 || peek().type != Tok::End)
            return -1;
        return root;
    }

    const std::vector<Token> &tokens() const { return m_tokens; }
    int tokenReference(size_t i) const { return m_tokenRef[i]; }
    bool absorbed(size_t i) const { return m_absorbed[i]; }

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    void skipSpace()
    {
        while (m_tokens[m_pos].type == Tok::Space)
            ++m_pos;
    }
    // Never moves beyond End, which keeps peek() in range, and leaves the position on a token that
    // is not a space.
    void advance()
    {
        if (m_tokens[m_pos].type != Tok::End)
            ++m_pos;
        skipSpace();
    }
    bool isOp(std::initializer_list<const char16_t *> ops) const
    {
        if (peek().type != Tok::Op)
            return false;
        for (const char16_t *op : ops) {
            if (peek().op == QStringView(op))
                return true;
        }
        return false;
    }

    int add(Node node)
    {
        m_nodes.push_back(node);
        return int(m_nodes.size()) - 1;
    }
    int binary(NodeOp op, int lhs, int rhs)
    {
        // Passes a failed operand on as -1, which also ends the loop of the calling level. Both
        // operands exist before their operator is added, the order that treeDepth() depends on.
        if (lhs < 0 || rhs < 0)
            return -1;
        Node n;
        n.op = op;
        n.lhs = lhs;
        n.rhs = rhs;
        return add(n);
    }

    // Guards the recursion: a stored text with thousands of "(" must not exhaust the stack.
    struct Depth
    {
        // Counts up on entry and down on every way out. Parentheses and calls cost two levels, one
        // in primary() and one in comparison(), so with a limit of 256 the text may nest 127 pairs
        // of parentheses but not 128. A sign costs one level.
        explicit Depth(int &d)
            : depth(++d)
        {}
        ~Depth() { --depth; }
        int &depth;
    };

    int comparison()
    {
        Depth guard(m_depth);
        if (m_depth > Formula::MaxNesting * 4)
            return -1;
        int lhs = concat();
        while (lhs >= 0 && isOp({u"=", u"<>", u"<", u">", u"<=", u">="})) {
            // Copied before advance(), after which peek() shows the next token. Chains group from
            // the left: 1<2<3 compares TRUE with 3 and gives FALSE, as Booleans rank above
            // numbers.
            const QString op = peek().op;
            advance();
            const NodeOp kind = op == u"="_s    ? NodeOp::Eq
                                : op == u"<>"_s ? NodeOp::Ne
                                : op == u"<"_s  ? NodeOp::Lt
                                : op == u">"_s  ? NodeOp::Gt
                                : op == u"<="_s ? NodeOp::Le
                                                : NodeOp::Ge;
            lhs = binary(kind, lhs, concat());
        }
        return lhs;
    }

    int concat()
    {
        int lhs = additive();
        while (lhs >= 0 && isOp({u"&"})) {
            advance();
            lhs = binary(NodeOp::Concat, lhs, additive());
        }
        return lhs;
    }

    int additive()
    {
        int lhs = term();
        while (lhs >= 0 && isOp({u"+", u"-"})) {
            const bool plus = peek().op == u"+"_s;
            advance();
            lhs = binary(plus ? NodeOp::Add : NodeOp::Sub, lhs, term());
        }
        return lhs;
    }

    int term()
    {
        int lhs = power();
        while (lhs >= 0 && isOp({u"*", u"/"})) {
            const bool times = peek().op == u"*"_s;
            advance();
            lhs = binary(times ? NodeOp::Mul : NodeOp::Div, lhs, power());
        }
        return lhs;
    }

    // Groups from the left, so 2^3^2 is 64. Signs are read further down, within the operand: -2^2
    // is 4, and 2^-1 needs no parentheses.
    int power()
    {
        int lhs = postfix();
        while (lhs >= 0 && isOp({u"^"})) {
            advance();
            lhs = binary(NodeOp::Pow, lhs, postfix());
        }
        return lhs;
    }

    // Percent binds tighter than "^" and may repeat: 200%^2 is 4, and 50%% is 0.005.
    int postfix()
    {
        int operand = unary();
        while (operand >= 0 && isOp({u"%"})) {
            advance();
            Node n;
            n.op = NodeOp::Percent;
            n.lhs = operand;
            operand = add(n);
        }
        return operand;
    }

    int unary()
    {
        if (isOp({u"-", u"+"})) {
            Depth guard(m_depth);
            if (m_depth > Formula::MaxNesting * 4)
                return -1;
            const bool minus = peek().op == u"-"_s;
            advance();
            const int operand = unary();
            if (operand < 0)
                return -1;
            Node n;
            n.op = minus ? NodeOp::Neg : NodeOp::Plus;
            n.lhs = operand;
            return add(n);
        }
        return primary();
    }

    int reference()
    {
        const size_t firstToken = m_pos;
        Reference ref = peek().ref;
        advance();
        // A1 ranges are two references joined by ":"; the stored form writes a range as one.
        if (!ref.isRange && !ref.deleted && peek().type == Tok::Colon) {
            // Looks ahead with a separate index. If no plain reference follows, m_pos stays on the
            // ":", which no other rule accepts, and the formula fails.
            size_t p = m_pos + 1;
            while (m_tokens[p].type == Tok::Space)
                ++p;
            const Token &second = m_tokens[p];
            if (second.type == Tok::Ref && !second.ref.isRange && !second.ref.deleted) {
                ref.last = second.ref.last;
                ref.isRange = true;
                // Marks the ":", the second reference and the spaces between as part of the first
                // token, so parse() creates one piece for the range. Spaces around the ":" are not
                // kept.
                for (size_t i = firstToken + 1; i <= p; ++i)
                    m_absorbed[i] = true;
                m_pos = p;
                advance();
            }
        }
        m_refs.push_back(ref);
        m_tokenRef[firstToken] = int(m_refs.size()) - 1;
        Node n;
        n.op = NodeOp::Ref;
        n.index = int(m_refs.size()) - 1;
        return add(n);
    }

    int call()
    {
        const QString name = peek().text;
        advance(); // the name
        if (peek().type != Tok::LParen)
            return -1;
        advance();
        // Collected locally because nested calls append to m_args while this one is still being
        // read, and a call's entries must be contiguous. For SUM(1,MAX(2,3)), MAX fills entries 0
        // and 1, then SUM fills 2 and 3.
        std::vector<int> args;
        if (peek().type == Tok::RParen) {
            advance();
        } else {
            for (;;) {
                // A comma or ")" where an argument should begin stands for an omitted one:
                // ROUND(1,) has two arguments, the second missing. Empty parentheses were handled
                // above and give none.
                if (peek().type == Tok::Comma || peek().type == Tok::RParen) {
                    Node missing;
                    missing.op = NodeOp::Missing;
                    args.push_back(add(missing));
                } else {
                    const int arg = comparison();
                    if (arg < 0)
                        return -1;
                    args.push_back(arg);
                }
                if (peek().type == Tok::Comma) {
                    advance();
                    continue;
                }
                if (peek().type != Tok::RParen || args.size() > 255)
                    return -1;
                advance();
                break;
            }
        }
        Node n;
        n.op = NodeOp::Call;
        n.index = FunctionTable::find(name);
        // One volatile call anywhere marks the whole formula, even inside an IF branch that may
        // not be evaluated.
        if (n.index >= 0 && FunctionTable::at(n.index).isVolatile)
            m_volatile = true;
        n.argFirst = int(m_args.size());
        n.argCount = int(args.size());
        m_args.insert(m_args.end(), args.begin(), args.end());
        return add(n);
    }

    int primary()
    {
        // Remains valid after advance(), since the token list is not changed during parsing.
        const Token &t = peek();
        Node n;
        switch (t.type) {
        case Tok::Number:
            n.op = NodeOp::Number;
            n.index = int(m_numbers.size());
            m_numbers.push_back(t.number);
            advance();
            return add(n);
        case Tok::String:
            n.op = NodeOp::Text;
            n.index = int(m_texts.size());
            m_texts.push_back(t.text);
            advance();
            return add(n);
        case Tok::Boolean:
            n.op = NodeOp::Boolean;
            n.index = int(t.number);
            advance();
            return add(n);
        case Tok::Error:
            n.op = NodeOp::Error;
            n.index = int(t.error);
            advance();
            return add(n);
        case Tok::Name:
            // A name the sheet does not know.
            n.op = NodeOp::Error;
            // The formula still counts as parsed, so the other references in it keep working as
            // references and only evaluation yields #NAME?.
            n.index = int(ErrorCode::Name);
            advance();
            return add(n);
        case Tok::Ref:
            return reference();
        case Tok::Function: {
            Depth guard(m_depth);
            if (m_depth > Formula::MaxNesting * 4)
                return -1;
            return call();
        }
        case Tok::LParen: {
            Depth guard(m_depth);
            if (m_depth > Formula::MaxNesting * 4)
                return -1;
            advance();
            const int inner = comparison();
            if (inner < 0 || peek().type != Tok::RParen)
                return -1;
            advance();
            // Parentheses add no node: the shape of the tree holds the grouping, and the display
            // takes the characters from the tokens.
            return inner;
        }
        default:
            return -1;
        }
    }

    std::vector<Token> m_tokens;
    std::vector<Node> &m_nodes;
    std::vector<Reference> &m_refs;
    std::vector<double> &m_numbers;
    std::vector<QString> &m_texts;
    std::vector<int> &m_args;
    bool &m_volatile;
    // For each token, the index of the reference it became, or -1. Sized from m_tokens in the
    // constructor, so it must be declared after it.
    std::vector<int> m_tokenRef;
    std::vector<bool> m_absorbed;
    size_t m_pos = 0;
    int m_depth = 0;
};

// The evaluator recurses along the tree: a chain of 1+1+...+1 is as deep as it is long.
constexpr int MaxTreeDepth = 1024;

int treeDepth(const Formula &formula)
{
    // Children are added before their parents, so one pass in order sees them first.
    const std::vector<Node> &nodes = formula.nodes();
    // A leaf counts 1 and a parent one more than its deepest child. 1+1+1 stores depths 1, 1, 2,
    // 1, 3, so a sum of 1024 plain terms just passes the limit.
    std::vector<int> depth(nodes.size(), 1);
    int deepest = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node &n = nodes[i];
        int d = 0;
        if (n.lhs >= 0)
            d = std::max(d, depth[size_t(n.lhs)]);
        if (n.rhs >= 0)
            d = std::max(d, depth[size_t(n.rhs)]);
        for (int a = 0; a < n.argCount; ++a)
            d = std::max(d, depth[size_t(formula.arguments()[size_t(n.argFirst + a)])]);
        depth[i] = d + 1;
        deepest = std::max(deepest, depth[i]);
    }
    return deepest;
}

} // namespace

// Fills formula only if it returns true. A text that is too long or cannot be split into tokens
// leaves it untouched, but a later failure leaves it reset and partly filled.
bool FormulaParser::parse(const QString &text, Syntax syntax, int col, int row, Formula &formula)
{
    const int maxLength = syntax == Syntax::A1 ? Formula::MaxLength : Formula::MaxStoredLength;
    if (text.size() > maxLength)
        return false;
    std::vector<Token> tokens;
    if (!Lexer(text, syntax, col, row).run(tokens))
        return false;

    // Must come before the parser is built, which keeps references to these members and appends to
    // them.
    formula = Formula();
    Parser parser(std::move(tokens),
                  formula.m_nodes,
                  formula.m_references,
                  formula.m_numbers,
                  formula.m_texts,
                  formula.m_arguments,
                  formula.m_volatile);
    // The parser skips spaces before each token; the first one is skipped by parseAll.
    formula.m_root = parser.parseAll();
    if (formula.m_root < 0 || treeDepth(formula) > MaxTreeDepth)
        return false;

    // Pieces: verbatim source between the references.
    const std::vector<Token> &toks = parser.tokens();
    QString pending;
    // Stops before End, which has no text. SUM(A1:B2)*2 gives three pieces: "SUM(", reference 0
    // and ")*2".
    for (size_t i = 0; i + 1 < toks.size(); ++i) {
        if (parser.absorbed(i))
            continue;
        const int ref = parser.tokenReference(i);
        if (ref >= 0) {
            if (!pending.isEmpty())
                formula.m_pieces.push_back({std::exchange(pending, {}), -1});
            formula.m_pieces.push_back({{}, ref});
        } else {
            pending += QStringView(text).sliced(toks[i].start, toks[i].length);
        }
    }
    if (!pending.isEmpty())
        formula.m_pieces.push_back({pending, -1});
    formula.m_kind = Formula::Kind::Parsed;
    return true;
}

} // namespace qx::platform::grid
