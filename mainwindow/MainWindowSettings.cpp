/*
 * Binds the settings object to the program-wide settings functions and looks up the support
 * address through whichever reader the object holds.
 */
#include "MainWindowSettings.h"

#include <core/GlobalSettings.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

MainWindowSettings MainWindowSettings::program()
{
    return {[](const QString &key, const QVariant &defaultValue) {
                return Global::ReadSetting(key, defaultValue);
            },
            [](const QString &key, const QString &value, bool isNumber) {
                return Global::WriteSetting(key, value, isNumber);
            }};
}

QString MainWindowSettings::supportMailAddress() const
{
    // Without a reader the result is empty; the default needs one too.
    return read ? read(u"SupportMail"_s, u"support@tarnwell.com"_s).toString() : QString();
}

} // namespace qx
