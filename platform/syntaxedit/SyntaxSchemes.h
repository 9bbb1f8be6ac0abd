// The colouring schemes of the code editor, chosen by a scheme key that holds a file
// extension with its point (".sql", ".htm"); an empty key colours nothing.
#pragma once

#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QFont;
class QObject;
QT_END_NAMESPACE

class QsciLexer;

namespace qx::platform::SyntaxSchemes {

// The extensions (without point, lower case) that have a scheme.
QStringList Extensions();
// Whether a scheme key (with its point, any letter case) names a scheme.
bool IsKnown(const QString &schemeKey);
// A new lexer for the scheme key with the editor's colours and the code font on every style;
// nullptr for an empty or unknown key.
QsciLexer *CreateLexer(const QString &schemeKey, const QFont &font, QObject *parent);

} // namespace qx::platform::SyntaxSchemes
