// Helpers that the settings accessors and the form placement share.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {
class cRegSettings;
}

namespace qx::Global {

// The settings object; raises error 91 once it has been released.
cRegSettings &settingsObject();

// A form's name without its kind prefix ("frmPrintPrev" -> "PrintPrev").
QString formShortName(const QWidget &form);

// A stored value as a whole number; default when it is missing, no number, or unreadable.
int readNumberSetting(const QString &path, const QString &key, int defaultValue);

} // namespace qx::Global
