// A thesaurus of a few words in a folder of its own, which the thesaurus opens while the
// fixture lives.
#pragma once

#include <core/FakeMainWindow.h>
#include <core/GlobalMessages.h>
#include <platform/runtime/Trap.h>
#include <platform/thesaurus/Thesaurus.h>

#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/ThesaurusFiles.h>

#include <QTemporaryDir>

namespace qx::test {

class ThesaurusFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each entry is a key with its meanings, and in each meaning the words follow a "-" and
        // are parted by "|". The data holds the key again as "Haus" and "HAUS", a pair that
        // differs only in case, and "Gebäude (Oberbegriff)" in both meanings, which gives a search
        // duplicates to remove.
        writeThesaurus(dir.path(),
                       QStringLiteral("th_de_DE_v2"),
                       "UTF-8",
                       {{QStringLiteral("haus"),
                         {QStringLiteral("-|Haus|Gebäude (Oberbegriff)|Bude (ugs.)|bude (ugs.)|(eingeschossiges) Heim|HAUS"),
                          QStringLiteral("-|Gebäude (Oberbegriff)|Dynastie")}},
                        {QStringLiteral("gebäude"), {QStringLiteral("-|Bau|Bauwerk")}},
                        {QStringLiteral("bau"), {QStringLiteral("-|Konstruktion")}}});
        platform::thesaurus::Thesaurus::SetFolders({dir.path()});
        Global::InstallErrorReporter();
    }
    void TearDown() override
    {
        // The folder list is global. It is emptied here while dir still exists, because members
        // are destroyed after TearDown, so no later test is pointed at a deleted folder.
        platform::thesaurus::Thesaurus::SetFolders({});
        platform::SetErrorReporter({});
    }

    ProgramSettings settings;
    FakeMainWindow mainWindow; // shows the message boxes
    MsgBoxAnswers answers;
    QTemporaryDir dir;
};

} // namespace qx::test
