/*
 * Describes Basic and VBScript to QScintilla, which calls these methods to set up the colouring.
 * The dialect fixed at construction chooses the Scintilla lexer and its keyword list, while names,
 * colours and fonts of the styles are the same for both. The text itself is split into styles by
 * Scintilla, not here.
 */
#include "LexerBasic.h"

#include <QColor>
#include <QFont>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// The lexer compares lower-case words: keyword lists are lower case.
constexpr const char *BasicKeywords
        = "addressof alias and as attribute base begin binary boolean byref byte byval call case "
          "cbool cbyte ccur cdate cdbl cdec cint clng close compare const csng cstr currency "
          "cvar cverr date debug declare defbool defbyte defcur defdate defdbl defdec defint "
          "deflng defobj defsng defstr defvar dim do double each else elseif empty end enum eqv "
          "erase error event exit explicit false for friend function get global gosub goto if "
          "imp implements in input integer is let lib like line load lock long loop lset me mod "
          "new next not nothing null object on open option optional or output paramarray "
          "preserve print private property public put raiseevent random read redim rem resume "
          "return rset seek select set single static step stop string sub then to true type "
          "typeof unload until variant wend while with withevents write xor";
// The pieces join into one string, so each but the last must end in a space; without it "exit" and
// "explicit" would fuse into one unknown word.
constexpr const char *VBScriptKeywords
        = "and call case class const dim do each else elseif empty end eqv erase error exit "
          "explicit false for function get goto if imp in is let loop me mod new next not "
          "nothing null on option or preserve private property public randomize redim rem "
          "resume select set step sub then to true until wend while with xor";

} // namespace

LexerBasic::LexerBasic(Dialect dialect, QObject *parent)
    : QsciLexer(parent)
    , m_dialect(dialect)
{}

const char *LexerBasic::language() const
{
    return m_dialect == Dialect::Basic ? "Basic" : "VBScript";
}

// Scintilla looks its lexer up by this exact name, unlike language(), which only names the
// language for display.
const char *LexerBasic::lexer() const
{
    return m_dialect == Dialect::Basic ? "vb" : "vbscript";
}

bool LexerBasic::caseSensitive() const
{
    return false;
}

const char *LexerBasic::keywords(int set) const
{
    // Set 1 is the list behind the Keyword style. Null leaves the other sets without words.
    if (set != 1)
        return nullptr;
    return m_dialect == Dialect::Basic ? BasicKeywords : VBScriptKeywords;
}

// An empty name tells QScintilla that a style number is not in use, as for the gap at 14. A style
// added to the enum therefore needs a name here as well.
QString LexerBasic::description(int style) const
{
    switch (style) {
    case Default:
        return u"Default"_s;
    case Comment:
        return u"Comment"_s;
    case Number:
    case HexNumber:
    case BinNumber:
        return u"Number"_s;
    case Keyword:
    case Keyword2:
    case Keyword3:
    case Keyword4:
        return u"Keyword"_s;
    case String:
        return u"String"_s;
    case Preprocessor:
        return u"Preprocessor"_s;
    case Operator:
        return u"Operator"_s;
    case Identifier:
        return u"Identifier"_s;
    case Date:
        return u"Date"_s;
    case UnclosedString:
        return u"Unclosed string"_s;
    case Constant:
        return u"Constant"_s;
    case Label:
        return u"Label"_s;
    case Error:
        return u"Error"_s;
    default:
        return {};
    }
}

// Related styles share a colour, such as dates with numbers and unclosed strings with closed ones.
// Those not listed, such as operators and identifiers, keep QScintilla's default.
QColor LexerBasic::defaultColor(int style) const
{
    switch (style) {
    case Comment:
        return QColor(0x00, 0x80, 0x00);
    case Number:
    case HexNumber:
    case BinNumber:
    case Date:
        return QColor(0x00, 0x80, 0x80);
    case Keyword:
    case Keyword2:
    case Keyword3:
    case Keyword4:
        return QColor(0x00, 0x00, 0xFF);
    case String:
    case UnclosedString:
        return QColor(0x80, 0x00, 0x00);
    case Preprocessor:
    case Label:
        return QColor(0x80, 0x00, 0x80);
    case Error:
        return QColor(0xFF, 0x00, 0x00);
    default:
        return QsciLexer::defaultColor(style);
    }
}

QFont LexerBasic::defaultFont(int style) const
{
    // Starts from the base class's font, so family and size stay those of the other styles and
    // only the weight changes.
    QFont font = QsciLexer::defaultFont(style);
    if (style == Keyword)
        font.setBold(true);
    return font;
}

bool LexerBasic::defaultEolFill(int style) const
{
    // Draws the style's background on to the right edge of the editor instead of stopping at the
    // last character of the line.
    return style == UnclosedString;
}

} // namespace qx::platform
