// The help as the user opens it: a help file that is not there is said, not passed over.
#include "StartFixture.h"

#include <core/HelpSystem.h>

#include <support/MsgBoxAnswers.h>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

class HelpSystemTest : public test::StartFixture
{};

} // namespace

TEST_F(HelpSystemTest, AMissingHelpFileIsSaidWithItsPath)
{
    test::MsgBoxAnswers answers;
    answers.answer(1); // OK
    HelpSystem::ShowHelp(1040, {});
    EXPECT_TRUE(startedPrograms.isEmpty());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Error during file access"_s);
    EXPECT_EQ(answers.shown()[0].prompt,
              u"The file was not found.\r\n\r\nPlease check the following data path:\r\n"_s
                      + HelpSystem::HelpFile());
}

TEST_F(HelpSystemTest, AHelpFileNoProgramOpensIsSaid)
{
    test::writeFile(HelpSystem::HelpFile(), "help");
    test::MsgBoxAnswers answers;
    answers.answer(1); // OK
    HelpSystem::ShowHelp(1040, {});
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Error during file access"_s);
    EXPECT_TRUE(answers.shown()[0].prompt.startsWith(
            u"The file is not associated with any application."_s));
}
