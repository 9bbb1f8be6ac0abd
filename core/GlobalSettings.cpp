#include "GlobalSettings.h"

// Interim forms until the settings object is wired in: reads give the default, writes succeed.
namespace qx::Global {

QVariant ReadSetting(const QString &, const QVariant &defaultValue)
{
    return defaultValue;
}

bool WriteSetting(const QString &, const QString &, bool)
{
    return true;
}

QVariant ReadRegValue(int, const QString &, const QString &, const QVariant &defaultValue)
{
    return defaultValue;
}

bool WriteRegValue(int, const QString &, const QString &, const QString &, bool)
{
    return true;
}

void DeleteRegValue(int, const QString &, const QString &) {}

int ReadFormSetting(const QWidget &, const QString &, int defaultValue)
{
    return defaultValue;
}

void WriteFormSetting(const QWidget &, const QString &, int) {}

bool PlaceOnMonitor(QWidget &, bool, bool)
{
    return false;
}

void SaveFormPlacement(const QWidget &) {}

int ScreenWidthPixels()
{
    return 0;
}

int ScreenHeightPixels()
{
    return 0;
}

} // namespace qx::Global
