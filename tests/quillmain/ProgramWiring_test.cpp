// Every hook, service and command owner through which the layers of the program reach the
// layers above them, as the running program has them. The list comes from the program itself:
// the hooks enter it when they are made, the structs of hooks name their members (checked
// against their size), and the owners are every value of their enum. Each one is set, unless
// the table below says that it waits for a named feature or is a test seam.
#include <core/Hook.h>
#include <core/IMainWindow.h>
#include <core/MainWindowServices.h>
#include <core/MemoWindowFacts.h>
#include <database/CompactMemoDB.h>
#include <database/GlobalDBPassword.h>
#include <mainwindow/CommandOwners.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeHooks.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <span>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// What the running program does with a hook that it leaves unset.
enum class Expect {
    Waiting,  // its feature comes later (named)
    TestOnly, // a test seam: the program leaves it unset (and gets the default, if any)
};

struct Unset
{
    const char *name;
    Expect expect;
    const char *feature = nullptr; // what a waiting hook waits for
};

// keep-in-sync: the features still to come (README "What it does not do yet")
const Unset unsetInTheProgram[] = {
        {"DatabaseMessages::ShowHook", Expect::TestOnly},
        {"TapperMessageHook", Expect::TestOnly},
        {"MemoWindowHooks::MyNodeClick", Expect::TestOnly},
        {"MemoStorage::AfterSaveStep", Expect::TestOnly},
        {"ArchiveCheckIn::AfterStep", Expect::TestOnly},
        // Their defaults are the program's: the database's password check, the clipboard.
        {"PopupServices::hasNoDatabasePassword", Expect::TestOnly},
        {"PopupServices::clipboardHasText", Expect::TestOnly},
};

// Everything the running program should have set, by name.
QList<HookState> wiringOf(test::RunningProgram &program)
{
    QList<HookState> states = Hooks::States();
    states += HookStates(Global::MainWindowServicesInUse());
    states += HookStates(program.memoWindow().memoTree().hooks());
    states += HookStates(ADOZeugs::CompactHost);
    states += program.mainWindow().popupServiceStates();
    const CommandOwners &owners = program.mainWindow().commandOwners();
    for (CommandOwner owner : allCommandOwners())
        states.append({u"CommandOwner::"_s + ownerName(owner), owners.hasEntryPoint(owner)});
    // The providers that are set through functions of their own.
    states.append({u"Global::MainWindowInterface"_s, Global::MainWindowInterface() != nullptr});
    states.append({u"MemoWindowFacts::provider"_s, MemoWindowFacts::current().has_value()});
    return states;
}

// What is wrong with the wiring: one line for each hook, naming it.
QStringList faultsOf(const QList<HookState> &states, std::span<const Unset> unset)
{
    QStringList faults;
    QSet<QString> named;
    for (const HookState &state : states) {
        named.insert(state.name);
        const auto row = std::find_if(unset.begin(), unset.end(), [&](const Unset &u) {
            return state.name == QLatin1String(u.name);
        });
        if (row == unset.end()) {
            if (!state.isSet)
                faults << state.name + u" is left unset by the program"_s;
        } else if (state.isSet) {
            faults << state.name
                              + (row->expect == Expect::Waiting
                                         ? u" is set now: it waits no longer for "_s
                                                   + QString::fromLatin1(row->feature)
                                         : u" is a test seam and must stay unset"_s);
        } else if (row->expect == Expect::Waiting && !row->feature) {
            faults << state.name + u" waits, but does not say for what"_s;
        }
    }
    for (const Unset &u : unset)
        if (!named.contains(QString::fromLatin1(u.name)))
            faults << QString::fromLatin1(u.name) + u" is no hook of the program"_s;
    return faults;
}

QList<HookState> with(QList<HookState> states, const QString &name, bool isSet)
{
    bool found = false;
    for (HookState &state : states)
        if (state.name == name) {
            state.isSet = isSet;
            found = true;
        }
    if (!found)
        states.append({name, isSet});
    return states;
}

} // namespace

TEST(ProgramWiring, TheStartUpSetsEveryHookThatWaitsForNoFeature)
{
    test::RunningProgram program;
    const QStringList faults = faultsOf(wiringOf(program), unsetInTheProgram);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(ProgramWiring, TheListHoldsTheHooksOfEveryLayer)
{
    test::RunningProgram program;
    QStringList names;
    for (const HookState &state : wiringOf(program))
        names << state.name;
    for (const char *name : {"TextMemoHooks::Tables",
                             "CalcPrinting::PrintOrPreview",
                             "MemoWindowHooks::CreateSidePanel",
                             "frmMDI::Jump2BookmarkHook",
                             "PopupServices::openThesaurus",
                             "MemoTreeHooks::tmrLabelEdit",
                             "ADOZeugs::CompactHost::reopen",
                             "CommandOwner::QuickSearch"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(names.count(u"CommandOwner::QuickSearch"_s), 1);
    EXPECT_EQ(allCommandOwners().size(), int(CommandOwner::Count));
}

TEST(ProgramWiring, EachFaultOfTheWiringIsNamed)
{
    test::RunningProgram program;
    const QList<HookState> real = wiringOf(program);
    const struct
    {
        const char *what;
        QList<HookState> states;
        QString fault;
    } cases[] = {
            {"a hook whose assignment is gone",
             with(real, u"TextMemoHooks::Tables"_s, false),
             u"TextMemoHooks::Tables is left unset by the program"_s},
            {"a new command owner nobody registers",
             with(real, u"CommandOwner::Calendar"_s, false),
             u"CommandOwner::Calendar is left unset by the program"_s},
            {"a test seam that the program sets",
             with(real, u"DatabaseMessages::ShowHook"_s, true),
             u"DatabaseMessages::ShowHook is a test seam and must stay unset"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(faultsOf(c.states, unsetInTheProgram), QStringList{c.fault});
    }
    // A row still waiting for a feature that the program has set by now.
    const Unset waiting[] = {
            {"CommandOwner::ImportExport", Expect::Waiting, "the import and export wizards"}};
    EXPECT_EQ(faultsOf(real, waiting).filter(u"CommandOwner::ImportExport"_s),
              QStringList{u"CommandOwner::ImportExport is set now: it waits no longer for the "
                          "import and export wizards"_s});
    const Unset stale[] = {{"MemoWindowHooks::Gone", Expect::Waiting, "nothing"}};
    EXPECT_EQ(faultsOf(real, stale).filter(u"MemoWindowHooks::Gone"_s),
              QStringList{u"MemoWindowHooks::Gone is no hook of the program"_s});
}

TEST(ProgramWiring, TheServicesThatHandOutObjectsHandOutTheRealOnes)
{
    test::RunningProgram program;
    const MainWindowServices &s = Global::MainWindowServicesInUse();
    EXPECT_NE(s.Tooltips(), nullptr);
    EXPECT_EQ(s.MouseOut(), program.mainWindow().mouseOut());
    EXPECT_NE(s.MouseOut(), nullptr);
    EXPECT_NE(MemoWindowHooks::GlobalCopyGrid(), nullptr);
    EXPECT_EQ(MemoWindowHooks::mainCommandBars(), program.mainWindow().Dock);
    EXPECT_NE(program.memoWindow().memoTree().hooks().tmrLabelEdit(), nullptr);
}

// A hook set to a stand-in that only reports itself missing would count as set: the place that
// wires the program sets the real ones, and an unset one is reported by its caller.
TEST(ProgramWiring, TheCompositionRootSetsNoHookToANoticeOfAMissingFeature)
{
    const QDir mainWindow(QStringLiteral(QX_SOURCE_DIR "/mainwindow"));
    const QStringList files = mainWindow.entryList({u"MainWindowStart*.cpp"_s}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile file(mainWindow.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_FALSE(text.contains(QRegularExpression(u"ReportUnsetHook|UnsetHookPrompt"_s)))
                << name.toStdString();
    }
}
