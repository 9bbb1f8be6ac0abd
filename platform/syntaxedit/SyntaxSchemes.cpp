/*
 * Maps a scheme key to a QScintilla lexer through one fixed table. The lookups go through find(),
 * so IsKnown() and CreateLexer() agree on which keys exist. CreateLexer() then levels the fonts
 * and the background of the new lexer.
 */
#include "SyntaxSchemes.h"

#include "LexerBasic.h"
#include "QsciIncludes.h"


#include <QColor>
#include <QFont>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::SyntaxSchemes {

namespace {

struct Scheme
{
    const char16_t *extension;
    std::function<QsciLexer *(QObject *)> create;
};

// A new scheme needs just a row here. Extensions() returns the rows in this order.
const Scheme Schemes[] = {
        {u"bas", [](QObject *p) { return new LexerBasic(LexerBasic::Dialect::Basic, p); }},
        {u"cpp", [](QObject *p) { return new QsciLexerCPP(p); }},
        {u"htm", [](QObject *p) { return new QsciLexerHTML(p); }},
        {u"ini", [](QObject *p) { return new QsciLexerProperties(p); }},
        {u"js", [](QObject *p) { return new QsciLexerJavaScript(p); }},
        {u"lua", [](QObject *p) { return new QsciLexerLua(p); }},
        {u"pas", [](QObject *p) { return new QsciLexerPascal(p); }},
        {u"py", [](QObject *p) { return new QsciLexerPython(p); }},
        {u"sql", [](QObject *p) { return new QsciLexerSQL(p); }},
        {u"vbs", [](QObject *p) { return new LexerBasic(LexerBasic::Dialect::VBScript, p); }},
        {u"xml", [](QObject *p) { return new QsciLexerXML(p); }},
};

const Scheme *find(const QString &schemeKey)
{
    // The point is required and letter case is not: ".SQL" finds "sql", while "sql", "." and an
    // empty key find nothing.
    if (!schemeKey.startsWith(u'.'))
        return nullptr;
    const QString extension = schemeKey.mid(1);
    for (const Scheme &s : Schemes) {
        if (extension.compare(QString::fromUtf16(s.extension), Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

} // namespace

QStringList Extensions()
{
    QStringList list;
    for (const Scheme &s : Schemes)
        list.append(QString::fromUtf16(s.extension));
    return list;
}

bool IsKnown(const QString &schemeKey)
{
    return find(schemeKey) != nullptr;
}

// The new lexer belongs to parent, though the caller may delete it sooner, as SyntaxEdit does when
// it changes lexers.
QsciLexer *CreateLexer(const QString &schemeKey, const QFont &font, QObject *parent)
{
    const Scheme *scheme = find(schemeKey);
    if (!scheme)
        return nullptr;
    QsciLexer *lexer = scheme->create(parent);
    // One font for every style, so columns line up; the lexer keeps its own colours, on white.
    for (int style = 0; style < 128; ++style) {
        // A style without a description is one that the lexer does not use.
        if (lexer->description(style).isEmpty())
            continue;
        QFont styleFont = font;
        // Of the lexer's own font only the weight is kept, so bold keywords stay bold.
        styleFont.setBold(lexer->defaultFont(style).bold());
        lexer->setFont(styleFont, style);
    }
    lexer->setDefaultFont(font);
    // Style -1 stands for all styles.
    lexer->setPaper(Qt::white, -1);
    lexer->setDefaultPaper(Qt::white);
    return lexer;
}

} // namespace qx::platform::SyntaxSchemes
