// Colouring of Basic and VBScript code through Scintilla's own Visual Basic lexers, which
// QScintilla builds in but offers no class for.
#pragma once

#include "QsciIncludes.h"

namespace qx::platform {

class LexerBasic final : public QsciLexer
{
    Q_OBJECT

public:
    enum class Dialect { Basic, VBScript };
    // Style numbers of the lexer (Scintilla's SCE_B_ values).
    enum Style {
        Default = 0,
        Comment = 1,
        Number = 2,
        Keyword = 3,
        String = 4,
        Preprocessor = 5,
        Operator = 6,
        Identifier = 7,
        Date = 8,
        UnclosedString = 9,
        Keyword2 = 10,
        Keyword3 = 11,
        Keyword4 = 12,
        Constant = 13,
        Label = 15,
        Error = 16,
        HexNumber = 17,
        BinNumber = 18,
    };

    explicit LexerBasic(Dialect dialect, QObject *parent = nullptr);

    const char *language() const override;
    const char *lexer() const override;
    bool caseSensitive() const override;
    const char *keywords(int set) const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    bool defaultEolFill(int style) const override;

private:
    Dialect m_dialect;
};

} // namespace qx::platform
