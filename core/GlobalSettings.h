// Settings access (values under the product key, per-form values) and form placement.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::Global {

// Registry roots as the platform numbers them.
inline constexpr int HKEY_CLASSES_ROOT = int(0x80000000);
inline constexpr int HKEY_CURRENT_USER = int(0x80000001);
inline constexpr int HKEY_LOCAL_MACHINE = int(0x80000002);

// A failed access ends the program; these never return a failure to the caller.
QVariant ReadSetting(const QString &key, const QVariant &defaultValue);
bool WriteSetting(const QString &key, const QString &value, bool isNumber = false);
QVariant ReadRegValue(int root, const QString &path, const QString &name, const QVariant &defaultValue);
bool WriteRegValue(int root, const QString &path, const QString &name, const QString &value, bool isNumber = false);
void DeleteRegValue(int root, const QString &path, const QString &name);

// Per-form numbers under the form's short name (its objectName without the kind prefix).
int ReadFormSetting(const QWidget &form, const QString &key, int defaultValue);
void WriteFormSetting(const QWidget &form, const QString &key, int value);

bool PlaceOnMonitor(QWidget &form, bool center, bool restoreSize);
void SaveFormPlacement(const QWidget &form);

int ScreenWidthPixels();
int ScreenHeightPixels();

} // namespace qx::Global
