/*
 * Builds and checks the names and ids that the memo tables use, by pure text work without a
 * database.
 */
#include "MemoSchema.h"

#include <QRegularExpression>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoSchema {

QString FamilyBaseName(int dbListId)
{
    return dbListId > 0 ? u"Memos"_s + QString::number(dbListId) : u"Memos"_s;
}

bool IsFamilyBaseName(const QString &name)
{
    static const QRegularExpression family(u"^Memos[0-9]*$"_s);
    return family.match(name).hasMatch();
}

QString NewGuid()
{
    // QUuid writes its hex digits in lower case; raising them gives new ids one spelling, so exact
    // comparisons work.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool IsGuidText(const QString &text)
{
    static const QRegularExpression guid(
            u"^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"_s);
    return guid.match(text).hasMatch();
}

} // namespace qx::MemoSchema
