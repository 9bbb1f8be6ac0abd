// Reading one member of a zip file in memory, for tests that look into written workbooks.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qx::test {

// The member's bytes; empty when the archive cannot be read or has no such member.
QByteArray zipMember(const QByteArray &archive, const QString &name);

// The names of the archive's members.
QStringList zipMemberNames(const QByteArray &archive);

} // namespace qx::test
