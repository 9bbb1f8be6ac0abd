/*
 * Checks that the common controls stay initialised when this is asked for twice, and that the
 * Windows style counts as unthemed while Fusion counts as themed.
 */
#include <mainwindow/mdXpThemeSupport.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(mdXpThemeSupport, InitialisationHappensOncePerRun)
{
    mdXpThemeSupport::ResetForTest();
    EXPECT_FALSE(mdXpThemeSupport::IsInitialised());
    mdXpThemeSupport::InitCommonControlsXP();
    EXPECT_TRUE(mdXpThemeSupport::IsInitialised());
    mdXpThemeSupport::InitCommonControlsXP();
    EXPECT_TRUE(mdXpThemeSupport::IsInitialised());
}

TEST(mdXpThemeSupport, ClassicLookCountsAsNoThemes)
{
    // The name is kept and not the pointer, because setStyle deletes the style it replaces.
    const QString before = QApplication::style()->name();
    EXPECT_TRUE(mdXpThemeSupport::IsComCtl6Loaded());
    QApplication::setStyle(QStyleFactory::create(u"Windows"_s));
    EXPECT_FALSE(mdXpThemeSupport::ThemesActive());
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    EXPECT_TRUE(mdXpThemeSupport::ThemesActive());
    QApplication::setStyle(QStyleFactory::create(before));
}
