/*
 * Builds a fixed-size icon label for a wizard page, preparing the theme before the icon is looked
 * up; the label keeps its full size when no icon is found.
 */
#include "WizardPicture.h"

#include <platform/icons/Icons.h>

#include <QIcon>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace qx::WizardPicture {

namespace {

constexpr int Extent = 64;

} // namespace

QLabel *Make(const QString &themeIconName, QWidget *parent)
{
    platform::Icons::ensureTheme();
    auto *label = new QLabel(parent);
    label->setObjectName(u"imgWelcome"_s);
    label->setFixedSize(Extent, Extent);
    const QIcon icon = QIcon::fromTheme(themeIconName);
    if (!icon.isNull())
        label->setPixmap(icon.pixmap(Extent, Extent));
    return label;
}

} // namespace qx::WizardPicture
