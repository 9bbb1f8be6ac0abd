/*
 * Checks that a ProgID is the library name, a point and the class.
 */
#include <controls/TWQXkit2.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(TWQXkit2, ProgIDIsLibraryPointClass)
{
    EXPECT_EQ(qx::TWQXkit2::ProgID(u"cRegSettings"_s), u"TWQXkit2.cRegSettings"_s);
}
