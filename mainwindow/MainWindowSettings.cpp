#include "MainWindowSettings.h"

#include <core/GlobalSettings.h>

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

} // namespace qx
