// The logged-in user of a server installation as the catalogue, the wizard and the rights
// see him: his ID, his groups and the rights values of his user row.
#pragma once

#include "ElementRights.h"

#include <QString>
#include <QStringList>

namespace qx {

struct ServerUser
{
    QString id;
    QStringList groupIds;
    // Rights codes for server memo databases: 0 none, 1 public, 2 personal, 3 both.
    quint8 CanInsDB = 0;
    quint8 CanDelDB = 0;
    bool IsAdmin = false;

    ElementRights::RightsHolder holder() const { return {id, groupIds}; }

    // Does a rights code (CanInsDB, CanDelDB) cover a personal or a public database?
    static bool Covers(quint8 code, bool personal)
    {
        return personal ? code >= 2 : code == 1 || code == 3;
    }
};

} // namespace qx
