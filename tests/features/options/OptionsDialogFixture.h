// The options dialog over fake memo windows and a fake desktop, on private settings.
#pragma once

#include <features/options/frmEinstellungen.h>

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/MemoWindowFacts.h>
#include <platform/registry/Registry.h>
#include <platform/runtime/Trap.h>

#include <support/FakeSystemIntegration.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace qx::test {

namespace reg = qx::platform::registry;

// The tests read the stored values directly below this key, past the program's own accessors. It
// has to match the key the program writes to, or every lookup finds nothing.
inline const QString ProductKey = u"SOFTWARE\\Tarnwell\\Quillbox4"_s;
enum { AnswerYes = 6, AnswerNo = 7 };

// What OK and the history button did to one open memo window.
struct FakeMemoWindow
{
    QString exportFolder;
    int maxLines = 1;
    // Counts calls of the setter, so a test can tell writing the same number again from not
    // writing at all.
    int lineChanges = 0;
    bool historyCleared = false;
    int fontRefills = 0;
};

// Globals, settings and services are prepared before a test's body runs. Tests adjust the services
// or the stored values first and then build the dialog from them.
class OptionsDialog : public testing::Test
{
protected:
    OptionsDialog()
    {
        // These are static and outlive a test, so each test sets them again and does not depend on
        // what the one before left behind.
        Global::UseTrash = true;
        Global::ArchIndexing = 2;
        Global::StorageFormat = 3;
        Global::MaxMRUs = 4;
        Global::StdFontNames = {u"Arial"_s, u"Tahoma"_s, u"Courier New"_s};
        // Goes with the font names above by position: Arial 10, Tahoma 9, Courier New 10.
        Global::StdFontSizes = {10, 9, 10};
        Global::CodeSyntax = u"py"_s;
        Global::CodeSfx = u"pyw"_s;
        Global::DefTitles = {u"From Clipboard"_s,
                             u"New Folder"_s,
                             u"New Text Memo"_s,
                             u"New Calculation"_s,
                             u"New Code Memo"_s};
        Global::DateFormat = u"dd.mm.yyyy"_s;
        Global::TimeFormat = u"hh:nn"_s;
        Global::VorlPath = folders.path() + u"/templates/"_s;
        Global::SettingPath = folders.path() + u"/settings/"_s;
        platform::SetErrorReporter([this](const QString &context) { reports << context; });
        services.memoWindows = [this] {
            QList<OptionsMemoWindow> list;
            for (FakeMemoWindow &window : windows) {
                // The callbacks keep a pointer into the list of windows. Adding or removing
                // windows after the services handed out this list would leave those pointers
                // dangling.
                FakeMemoWindow *w = &window;
                list.append({[w](const QString &folder) { w->exportFolder = folder; },
                             [w] { return w->maxLines; },
                             [w](int lines) {
                                 w->maxLines = lines;
                                 ++w->lineChanges;
                             },
                             [w] { w->historyCleared = true; },
                             [w] {
                                 ++w->fontRefills;
                             }});
            }
            return list;
        };
        services.monitorCount = [] {
            return 1;
        };
        // The pointer is shared, so a test can still change or inspect the fake desktop through
        // its own member while the dialog uses it.
        services.desktop = desktop;
    }
    ~OptionsDialog() override
    {
        // The reporter captured this fixture and has to go before the fixture does.
        platform::SetErrorReporter({});
        MemoWindowFacts::setProvider({});
    }

    static reg::Value stored(const QString &name)
    {
        return reg::readValue(reg::CurrentUser, ProductKey, name).value;
    }
    // Tells a missing value from an empty one, which text() and number() cannot do.
    static bool isStored(const QString &name)
    {
        return reg::readValue(reg::CurrentUser, ProductKey, name).ok();
    }
    static QString text(const QString &name) { return stored(name).text; }
    static quint64 number(const QString &name) { return stored(name).number; }

    test::TestEnvironment env;
    test::ProgramSettings settings;
    QTemporaryDir folders;
    // The windows start with different line counts, 1 and 8, so they can be told apart.
    QList<FakeMemoWindow> windows{FakeMemoWindow{}, FakeMemoWindow{{}, 8}};
    std::shared_ptr<test::FakeSystemIntegration> desktop
            = std::make_shared<test::FakeSystemIntegration>();
    OptionsServices services;
    QStringList reports;
};

} // namespace qx::test
