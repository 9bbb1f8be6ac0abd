/*
 * Points TZ at the system's zone file and makes the C library load it at once.
 */
#include "LocalTimeZone.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

namespace qx::platform {

void ReadLocalTimeZoneOnce()
{
    // A TZ that is set counts even when it is empty, so the user's own choice is kept.
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

} // namespace qx::platform
