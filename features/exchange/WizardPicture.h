// The picture on a wizard's welcome page.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
class QWidget;
QT_END_NAMESPACE

namespace qx::WizardPicture {

// A label showing the desktop theme's icon of that name, 64 pixels square, named
// "imgWelcome"; an empty label on a desktop without the icon.
QLabel *Make(const QString &themeIconName, QWidget *parent);

} // namespace qx::WizardPicture
