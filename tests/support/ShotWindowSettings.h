// The main window's settings for the picture drivers of scripts/screenshot: a normal window
// (not maximised, so that the picture shows its frame) whose writes go nowhere.
#pragma once

#include <mainwindow/MainWindowSettings.h>

namespace qx::test {

inline MainWindowSettings ShotWindowSettings()
{
    return {[](const QString &key, const QVariant &defaultValue) {
                return key == QStringLiteral("WinState") ? QVariant(0) : defaultValue;
            },
            [](const QString &, const QString &, bool) {
                return true;
            }};
}

} // namespace qx::test
