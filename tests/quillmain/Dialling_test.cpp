// The dial command from the text editor's context menu: a number that is none gets the
// warning, a number goes to the contact-management companion (here: not installed).
#include <support/MsgBoxAnswers.h>
#include <support/RunningProgram.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(Dialling, TheContextMenuDialsTheSelectedNumberOrWarns)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"Tel. +49 (0)30 1234-5678 abends"_s);

    program.dragText(0, 9);
    program.answers().answer(1);
    program.clickMenuItem(program.mainBars(), u"ktxRTFPopup"_s, u"CRMPhone"_s);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().at(0).title, u"No valid phone number!"_s);

    program.dragText(5, 24);
    program.answers().answer(1);
    program.clickMenuItem(program.mainBars(), u"ktxRTFPopup"_s, u"CRMPhone"_s);
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().at(1).title, u"Action not executable."_s)
            << "the number went to the companion, which is not installed";
    EXPECT_TRUE(program.answers().shown().at(1).prompt.contains(u"Ledgerly"_s));
    program.answers().answer(7); // the closing's save question
}
