/*
 * Builds class identifiers from one library name: "TWXColorLabel" gives "TWQXkit2.TWXColorLabel".
 */
#include "TWQXkit2.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::TWQXkit2 {

QString LibraryName()
{
    return u"TWQXkit2"_s;
}

QString ProgID(const QString &className)
{
    return LibraryName() + u'.' + className;
}

} // namespace qx::TWQXkit2
