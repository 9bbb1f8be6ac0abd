/*
 * Derives the themed or classic look from the running Qt application, with a number that tests can
 * override. Each answer builds on the one before: a widget application must exist, then its style
 * must not be the classic one, then the number follows.
 */
#include "mdXpThemeSupport.h"

#include <QApplication>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace qx::mdXpThemeSupport {

namespace {
bool initialised = false;
int themeNumberForTest = -1;
} // namespace

bool IsComCtl6Loaded()
{
    // The cast gives null without an application and for one that has no widgets.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void InitCommonControlsXP()
{
    if (initialised)
        return;
    // Nothing is loaded by name: Qt brings its styles along. The once flag is set either way.
    if (IsComCtl6Loaded())
        QApplication::style();
    initialised = true;
}

bool ThemesActive()
{
    if (!IsComCtl6Loaded())
        return false;
    const QStyle *style = QApplication::style();
    // The whole name is compared, ignoring case: "Windows" is classic, "windowsvista" is themed.
    return style && style->name().compare(u"windows"_s, Qt::CaseInsensitive) != 0;
}

int ThemeNumber()
{
    // Zero is a valid override too; only a negative number means none.
    if (themeNumberForTest >= 0)
        return themeNumberForTest;
    return ThemesActive() ? 1 : 0;
}

void SetThemeNumberForTest(int number)
{
    themeNumberForTest = number;
}

bool IsInitialised()
{
    return initialised;
}

void ResetForTest()
{
    initialised = false;
}

} // namespace qx::mdXpThemeSupport
