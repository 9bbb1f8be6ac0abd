/*
 * Checks reading and writing of settings, the saving and restoring of form positions, and the
 * question asked about a damaged settings file. One fixture answers message boxes by itself and
 * counts requests to end the program, so a failed access can be seen as a message plus an end. A
 * second fixture builds on it with a simulated screen and a form, and works by storing a placement
 * and then having a form of the same name placed. Global::Settings, the main window, the failure
 * hook and the handlers are shared state that the fixture or the test has to put back. The last
 * test uses its own environment without the fixtures.
 */
#include <core/DamagedSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/MainWindowHook.h>
#include <core/ProgramEnd.h>

#include <controls/cRegSettings.h>
#include <platform/registry/Registry.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>

#include <support/FakeScreens.h>
#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace reg = qx::platform::registry;

namespace {

const QString kProductKey = u"SOFTWARE\\Tarnwell\\Quillbox4"_s;

// A copy of what a box showed, taken before the click that closes it.
struct ShownMessage
{
    QString text, title;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// The settings object as start-up makes it, a message box that answers itself and an end of the
// program that only counts.
class GlobalSettingsTest : public testing::Test
{
protected:
    GlobalSettingsTest()
    {
        // Called in place of waiting for the user. A dialog that is no QMessageBox makes the cast
        // throw, and clicking Ok lets the waiting call return.
        platform::ModalWait::SetAnswerer([this](QDialog &dialog, const QString &kind) {
            EXPECT_EQ(kind, u"msgbox"_s);
            auto &box = dynamic_cast<QMessageBox &>(dialog);
            messages.append({box.text(), box.windowTitle(), box.icon(), box.standardButtons()});
            box.button(QMessageBox::Ok)->click();
        });
        Global::SetProgramEndHandler([this](int) { ++ends; });
    }
    // The handlers capture this fixture, so they are removed before it goes away. Clearing the
    // main window and the failure hook keeps a test that ended early from affecting the next one.
    ~GlobalSettingsTest() override
    {
        Global::SetMainWindow(nullptr);
        Global::SetProgramEndHandler({});
        platform::ModalWait::SetAnswerer({});
        reg::setFailureHook({});
    }

    // Makes only accesses of the given kind fail and lets the others through. It stays in force
    // until another hook is set.
    static void failStore(reg::Operation failing)
    {
        reg::setFailureHook(
                [failing](reg::Operation op, quint32, const QString &) { return op == failing; });
    }

    // The order of these members matters: the environment is built first and destroyed last, and
    // the settings reference needs programSettings to exist already.
    test::TestEnvironment env;
    test::ProgramSettings programSettings;
    cRegSettings &settings = programSettings.settings();
    QList<ShownMessage> messages;
    int ends = 0;
};

} // namespace

TEST_F(GlobalSettingsTest, ReadSettingGivesTheDefaultUnchangedWhenAbsent)
{
    // The default comes back with its own type, text as text and a number as a number, whereas a
    // stored value is read as text.
    const QVariant text = Global::ReadSetting(u"SplashScrn"_s, u"10"_s);
    EXPECT_EQ(text.typeId(), QMetaType::QString);
    EXPECT_EQ(text, u"10"_s);
    const QVariant number = Global::ReadSetting(u"SplashScrn"_s, 4);
    EXPECT_EQ(number.typeId(), QMetaType::Int);
    EXPECT_EQ(number, 4);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(GlobalSettingsTest, WrittenSettingsReadBackAsText)
{
    // With isNumber the text is converted to a whole number before it is stored. Halves go to the
    // even neighbour, so 12.5 becomes 12 and 13.5 becomes 14, and text that is no number becomes
    // 0. Without the flag the text is kept exactly, including a trailing backslash.
    const struct
    {
        QString value;
        bool isNumber;
        QString readBack;
    } cases[] = {{u"12.5"_s, true, u"12"_s},
                 {u"13.5"_s, true, u"14"_s},
                 {u"abc"_s, true, u"0"_s},
                 {u"-3"_s, true, u"-3"_s},
                 {u"12.5"_s, false, u"12.5"_s},
                 {u"C:\\Dokumente\\Müller's\\"_s, false, u"C:\\Dokumente\\Müller's\\"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_TRUE(Global::WriteSetting(u"Value"_s, c.value, c.isNumber));
        // Written as "Value" and read as "value": names are found regardless of case. If they were
        // not, the default would show up here.
        EXPECT_EQ(Global::ReadSetting(u"value"_s, u"default"_s), QVariant(c.readBack));
    }
    EXPECT_TRUE(Global::WriteRegValue(Global::HKEY_CURRENT_USER,
                                      u"Control Panel\\International"_s,
                                      u"iMeasure"_s,
                                      u"1"_s));
    EXPECT_EQ(Global::ReadRegValue(Global::HKEY_CURRENT_USER,
                                   u"control panel\\international"_s,
                                   u"IMEASURE"_s,
                                   u"0"_s),
              QVariant(u"1"_s));
    Global::DeleteRegValue(Global::HKEY_CURRENT_USER,
                           u"Control Panel\\International"_s,
                           u"iMeasure"_s);
    // After the deletion the value counts as absent, so the caller's default is back.
    EXPECT_EQ(Global::ReadRegValue(Global::HKEY_CURRENT_USER,
                                   u"Control Panel\\International"_s,
                                   u"iMeasure"_s,
                                   u"0"_s),
              QVariant(u"0"_s));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(ends, 0);
}

TEST_F(GlobalSettingsTest, AFailedAccessShowsItsMessageAndEndsTheProgram)
{
    const int HKCU = Global::HKEY_CURRENT_USER;
    // Each accessor has its own title, by which the failing place can be told from a user's
    // report. The expectations inside the lambdas cover the results: reads still give the caller's
    // default and writes give false.
    const struct
    {
        const char *accessor;
        std::function<void()> access;
        QString text, title;
    } cases[] = {
            {"ReadSetting",
             [] { EXPECT_EQ(Global::ReadSetting(u"A"_s, u"d"_s), QVariant(u"d"_s)); },
             u"Read Error for Options"_s,
             u"Read Error 2"_s},
            {"ReadRegValue",
             [&] { EXPECT_EQ(Global::ReadRegValue(HKCU, kProductKey, u"A"_s, 7), QVariant(7)); },
             u"Read Error for Options"_s,
             u"Read Error 3"_s},
            {"WriteSetting",
             [] { EXPECT_FALSE(Global::WriteSetting(u"A"_s, u"1"_s)); },
             u"Access error for settings"_s,
             u"Access Error 4"_s},
            {"WriteRegValue",
             [&] { EXPECT_FALSE(Global::WriteRegValue(HKCU, kProductKey, u"A"_s, u"1"_s)); },
             u"Access error for settings"_s,
             u"Error access 5"_s},
            {"DeleteRegValue",
             [&] { Global::DeleteRegValue(HKCU, kProductKey, u"A"_s); },
             u"Access error for settings"_s,
             u"Access Error 1"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.accessor);
        messages.clear();
        // After one end of the program a further failure stays silent, as the next test shows. The
        // handler is therefore installed anew for each case, so that each can show its own
        // message.
        Global::SetProgramEndHandler([this](int) { ++ends; });
        ends = 0;
        Global::Settings = nullptr; // released: every access fails
        c.access();
        // Put back before the ASSERT below, which leaves the test at once when it fails.
        Global::Settings = &settings;
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].title, c.title);
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_EQ(messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(GlobalSettingsTest, AnUnreadableStoreEndsTheProgramInsteadOfReadingDefaults)
{
    // An unreadable store is not the same as an absent value. The default is still returned, but
    // going on with it could pass for the user's real choice, so the program ends.
    failStore(reg::Operation::Read);
    EXPECT_EQ(Global::ReadSetting(u"DBPath"_s, u""_s), QVariant(u""_s));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, u"Read Error 2"_s);
    EXPECT_EQ(ends, 1);
    // While the program ends, its close path may touch the settings again: no second message.
    Global::ReadSetting(u"DBPath"_s, u""_s);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(GlobalSettingsTest, AWriteTheStoreRefusesReturnsFalseWithoutAMessage)
{
    // Here the settings object exists and only the store refuses. That is reported through the
    // result alone, unlike the released object above, which brings up a message.
    failStore(reg::Operation::Write);
    EXPECT_FALSE(Global::WriteSetting(u"AutoSave"_s, u"1"_s, /*isNumber*/ true));
    EXPECT_FALSE(Global::WriteRegValue(Global::HKEY_CLASSES_ROOT, u".qxr"_s, {}, u"Quillbox.DB"_s));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(ends, 0);
    // A deletion has no result to carry the failure, so it ends the program.
    Global::DeleteRegValue(Global::HKEY_CURRENT_USER, kProductKey, u"AutoSave"_s);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, u"Access Error 1"_s);
}

TEST_F(GlobalSettingsTest, FormSettingsAreNumbersUnderTheFormsShortName)
{
    QWidget form;
    // The prefix "frm" is dropped, so the values of this form lie in the subkey SuchAssist.
    form.setObjectName(u"frmSuchAssist"_s);
    EXPECT_EQ(Global::ReadFormSetting(form, u"Filter"_s, 3), 3);
    Global::WriteFormSetting(form, u"Filter"_s, -12);
    const reg::Value stored
            = reg::readValue(reg::CurrentUser, kProductKey + u"\\SuchAssist"_s, u"Filter"_s).value;
    EXPECT_EQ(stored.type, reg::ValueType::Dword);
    // A negative number survives the way through the 32-bit store, and the name is again found in
    // other case.
    EXPECT_EQ(Global::ReadFormSetting(form, u"filter"_s, 3), -12);

    ASSERT_TRUE(settings.SetSetting(u"SuchAssist"_s, u"Text"_s, u"abc"_s));
    // A value that exists but is no number reads as 0. The default 3 is only for an absent one.
    EXPECT_EQ(Global::ReadFormSetting(form, u"Text"_s, 3), 0);
    ASSERT_TRUE(settings.SetSetting(u"SuchAssist"_s, u"Half"_s, u"2.5"_s));
    // 2.5 is rounded to the even neighbour, here downwards.
    EXPECT_EQ(Global::ReadFormSetting(form, u"Half"_s, 3), 2);

    failStore(reg::Operation::Read);
    // A failed read gives 0 too, not the default. Form settings are minor, so neither this nor the
    // refused write below shows a message or ends the program.
    EXPECT_EQ(Global::ReadFormSetting(form, u"Filter"_s, 3), 0);
    failStore(reg::Operation::Write);
    Global::WriteFormSetting(form, u"Filter"_s, 99);
    // Reading has to work again to show that the refused 99 left the earlier -12 in place.
    reg::setFailureHook({});
    EXPECT_EQ(Global::ReadFormSetting(form, u"Filter"_s, 3), -12);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(ends, 0);
}

// --- form placement ---------------------------------------------------------------------------

namespace {

// One 1280 x 1024 monitor: 19 200 x 15 360 twips.
class PlacementTest : public GlobalSettingsTest
{
protected:
    // Starts the form at an odd position, so that a test can tell an untouched form from a placed
    // one.
    PlacementTest()
    {
        form.setObjectName(u"frmPrintPrev"_s);
        form.resize(400, 300);
        form.move(7, 9);
    }

    // Stores a placement as a closed form would have left it. The state is kept under the form's
    // short name at the top level: 0 normal, 1 minimised, 2 maximised. Position and size go into
    // the subkey of that name in twips, 15 to a pixel here.
    void storePlacement(const QString &state, int left, int top, int width, int height)
    {
        ASSERT_TRUE(settings.SetSetting({}, u"PrintPrev"_s, state));
        ASSERT_TRUE(settings.SetSetting(u"PrintPrev"_s, u"L"_s, left, true));
        ASSERT_TRUE(settings.SetSetting(u"PrintPrev"_s, u"T"_s, top, true));
        ASSERT_TRUE(settings.SetSetting(u"PrintPrev"_s, u"W"_s, width, true));
        ASSERT_TRUE(settings.SetSetting(u"PrintPrev"_s, u"H"_s, height, true));
    }

    QVariant storedNumber(const QString &name)
    {
        return settings.GetSetting(u"PrintPrev"_s, name, u"missing"_s);
    }

    test::FakeScreens screens{{test::FakeScreens::monitor(0, 0, 1280, 1024, 40)}};
    QWidget form;
};

} // namespace

TEST_F(PlacementTest, ANormalFormComesBackWhereItWasSaved)
{
    form.setGeometry(QRect(100, 50, 640, 480));
    Global::SaveFormPlacement(form);
    EXPECT_EQ(settings.GetSetting({}, u"PrintPrev"_s), QVariant(u"0"_s));
    // 100 pixels times 15 are 1500 twips. Likewise 50 gives 750, 640 gives 9600 and 480 gives
    // 7200.
    EXPECT_EQ(storedNumber(u"L"_s), QVariant(u"1500"_s));
    EXPECT_EQ(storedNumber(u"T"_s), QVariant(u"750"_s));
    EXPECT_EQ(storedNumber(u"W"_s), QVariant(u"9600"_s));
    EXPECT_EQ(storedNumber(u"H"_s), QVariant(u"7200"_s));

    QWidget reopened;
    // The object name is the key to the stored placement, so a new window with the same name takes
    // it over. Its different starting size makes the restored one visible.
    reopened.setObjectName(u"frmPrintPrev"_s);
    reopened.resize(200, 100);
    EXPECT_TRUE(Global::PlaceOnMonitor(reopened, /*center*/ true, /*restoreSize*/ true));
    EXPECT_EQ(reopened.geometry(), QRect(100, 50, 640, 480));

    QWidget keepsSize;
    keepsSize.setObjectName(u"frmPrintPrev"_s);
    keepsSize.resize(200, 100);
    EXPECT_TRUE(Global::PlaceOnMonitor(keepsSize, true, /*restoreSize*/ false));
    // Without restoreSize only the position is taken from the store.
    EXPECT_EQ(keepsSize.geometry(), QRect(100, 50, 200, 100));
}

TEST_F(PlacementTest, AMaximisedFormReopensMaximisedWithoutReadingItsPosition)
{
    // 30000 twips are 2000 pixels, far off the 1280-pixel screen. Were the position looked at, the
    // form would be centred and the result false.
    storePlacement(u"2"_s, 30000, 30000, 15, 15);
    EXPECT_TRUE(Global::PlaceOnMonitor(form, true, true));
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.geometry(), QRect(7, 9, 400, 300));
}

TEST_F(PlacementTest, SavingAMinimisedFormKeepsTheLastNormalPosition)
{
    storePlacement(u"0"_s, 1500, 750, 9600, 7200);
    form.setWindowState(Qt::WindowMinimized);
    // Would be stored as 7500 twips if a minimised form saved its position. Only the state may
    // change, so that the form can later return to its last normal place.
    form.move(500, 500);
    Global::SaveFormPlacement(form);
    EXPECT_EQ(settings.GetSetting({}, u"PrintPrev"_s), QVariant(u"1"_s));
    EXPECT_EQ(storedNumber(u"L"_s), QVariant(u"1500"_s));

    QWidget reopened;
    reopened.setObjectName(u"frmPrintPrev"_s);
    EXPECT_TRUE(Global::PlaceOnMonitor(reopened, true, true));
    EXPECT_TRUE(reopened.isMinimized());

    form.setWindowState(Qt::WindowMaximized);
    Global::SaveFormPlacement(form);
    EXPECT_EQ(settings.GetSetting({}, u"PrintPrev"_s), QVariant(u"2"_s));
    // A maximised form leaves the stored position alone in the same way.
    EXPECT_EQ(storedNumber(u"L"_s), QVariant(u"1500"_s));
}

TEST_F(PlacementTest, APositionOffTheScreenIsCentredInstead)
{
    // Centred 400 x 300 on 1280 x 1024: (440, 362).
    const struct
    {
        const char *what;
        // In twips, as are the limits named in the table. The screen is 19200 wide, so the left
        // edge may go up to 18760: 18750 passes and 19005 does not. With the width of 6000, a left
        // edge of -5790 puts the right edge at 210, short of 220. At the top the limit is 15360 -
        // 660 = 14700, and -4200 plus the height of 4500 leaves the bottom edge at 300, short of
        // 330.
        int left, top;
        bool restored;
        QPoint position;
    } cases[] = {
            {"well inside", 9990, 1995, true, {666, 133}},
            {"left beyond screen width - 440", 19005, 1995, false, {440, 362}},
            {"right edge not past 220", -5790, 1995, false, {440, 362}},
            {"top beyond screen height - 660", 9990, 14745, false, {440, 362}},
            {"bottom edge not past 330", 9990, -4200, false, {440, 362}},
            {"just inside on the right", 18750, 0, true, {1250, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // 6000 by 4500 twips are 400 by 300 pixels, the size checked below.
        storePlacement(u"0"_s, c.left, c.top, 6000, 4500);
        QWidget dialog;
        dialog.setObjectName(u"frmPrintPrev"_s);
        // The result tells whether the stored position was used, so it is false for a form that
        // was merely centred.
        EXPECT_EQ(Global::PlaceOnMonitor(dialog, /*center*/ true, /*restoreSize*/ true), c.restored);
        EXPECT_EQ(dialog.pos(), c.position);
        EXPECT_EQ(dialog.size(), QSize(400, 300)); // the restored size stays either way
    }
}

TEST_F(PlacementTest, AFormWithoutSavedStateIsCentredOnlyWhenAsked)
{
    // With neither a stored state nor the wish to centre, the form is not moved at all.
    EXPECT_FALSE(Global::PlaceOnMonitor(form, /*center*/ false, true));
    EXPECT_EQ(form.pos(), QPoint(7, 9));
    EXPECT_FALSE(Global::PlaceOnMonitor(form, /*center*/ true, true));
    EXPECT_EQ(form.pos(), QPoint(440, 362));

    // A saved state without a position is not a placement either.
    ASSERT_TRUE(settings.SetSetting({}, u"PrintPrev"_s, u"0"_s));
    form.move(7, 9);
    EXPECT_FALSE(Global::PlaceOnMonitor(form, true, true));
    EXPECT_EQ(form.pos(), QPoint(440, 362));
}

TEST_F(PlacementTest, ADialogCentredWhileItIsBuiltIsCentredAtTheSizeOfItsLayout)
{
    // Placed from its constructor, before Qt has sized it: its centre, not its top-left
    // corner, lies in the middle of the 1280 x 1024 screen, also once it is shown.
    QWidget owner;
    QDialog dialog(&owner);
    dialog.setObjectName(u"frmKommentar"_s);
    auto *layout = new QVBoxLayout(&dialog);
    auto *box = new QWidget(&dialog);
    box->setMinimumSize(360, 120);
    layout->addWidget(box);
    EXPECT_FALSE(Global::PlaceOnMonitor(dialog, /*center*/ true, /*restoreSize*/ false));
    // The dialog had no size of its own yet, so the placement takes the one its layout asks for
    // and centres with that.
    EXPECT_EQ(dialog.size(), dialog.sizeHint());
    EXPECT_GE(dialog.width(), 360);
    // One pixel of tolerance, because halving an odd width or height has to round.
    EXPECT_LE(std::abs(dialog.geometry().center().x() - 640), 1);
    EXPECT_LE(std::abs(dialog.geometry().center().y() - 512), 1);
    dialog.show();
    EXPECT_LE(std::abs(dialog.geometry().center().x() - 640), 2);
    EXPECT_LE(std::abs(dialog.geometry().center().y() - 512), 2);
    dialog.hide();

    // What the form gets after its placement still gives it its size when it is shown.
    QDialog growing(&owner);
    growing.setObjectName(u"frmGrowing"_s);
    auto *rows = new QVBoxLayout(&growing);
    Global::PlaceOnMonitor(growing, /*center*/ true, /*restoreSize*/ false);
    // Added only after the placement. If the placement had fixed the size of the still empty
    // layout, the dialog would open too small for this editor.
    rows->addWidget(new QPlainTextEdit(&growing));
    growing.show();
    EXPECT_EQ(growing.size(), growing.sizeHint());
    growing.hide();

    // A size given on purpose is kept: the form is centred at that size.
    QDialog sized(&owner);
    sized.setObjectName(u"frmSized"_s);
    (new QVBoxLayout(&sized))->addWidget(new QWidget(&sized));
    sized.resize(600, 200);
    Global::PlaceOnMonitor(sized, /*center*/ true, /*restoreSize*/ false);
    // (1280 - 600) / 2 = 340 and (1024 - 200) / 2 = 412.
    EXPECT_EQ(sized.geometry(), QRect(340, 412, 600, 200));
}

TEST_F(PlacementTest, PlacementSwallowsAReleasedSettingsObject)
{
    Global::Settings = nullptr;
    // Without settings there is nothing to restore, so the form is treated like one never saved
    // and is centred without a message. Saving does not hide the failure and throws.
    EXPECT_FALSE(Global::PlaceOnMonitor(form, true, true));
    EXPECT_EQ(form.pos(), QPoint(440, 362));
    EXPECT_THROW(Global::SaveFormPlacement(form), qx::Error); // reaches the caller's trap
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PlacementTest, WithTwoMonitorsADialogIsCentredOnTheMainWindowsWorkArea)
{
    // Second monitor right of the first, 1920 x 1080 with a 40-pixel panel: work area centre
    // (2240, 520); the dialog's top-left is half its size from there.
    test::FakeScreens two{{test::FakeScreens::monitor(0, 0, 1280, 1024, 40),
                           test::FakeScreens::monitor(1280, 0, 1920, 1080, 40)}};
    QWidget mainWindow;
    mainWindow.setObjectName(u"frmMDI"_s);
    mainWindow.setGeometry(1500, 100, 800, 600);
    // The main window decides which monitor is used. The pointer refers to a local object, so it
    // is cleared again further down, before the test ends.
    Global::SetMainWindow(&mainWindow);
    EXPECT_FALSE(Global::PlaceOnMonitor(form, true, true));
    // Half of the 400 x 300 form is taken off the centre: 2240 - 200 = 2040 and 520 - 150 = 370.
    EXPECT_EQ(form.pos(), QPoint(2040, 370));

    // Main window on the first monitor: its work area (0, 0, 1280, 984).
    mainWindow.setGeometry(100, 100, 800, 600);
    Global::PlaceOnMonitor(form, true, true);
    // The panel counts here: (984 - 300) / 2 = 342.
    EXPECT_EQ(form.pos(), QPoint(440, 342));

    // Without a main window there is no monitor to ask: centred on the primary screen.
    Global::SetMainWindow(nullptr);
    Global::PlaceOnMonitor(form, true, true);
    // The primary screen is used at its full height of 1024, so the form sits 20 pixels lower than
    // in the work area.
    EXPECT_EQ(form.pos(), QPoint(440, 362));

    // With several monitors the size covers all of them: 1280 + 1920 wide and as high as the
    // taller one.
    EXPECT_EQ(Global::ScreenWidthPixels(), 3200);
    EXPECT_EQ(Global::ScreenHeightPixels(), 1080);
}

TEST_F(PlacementTest, ScreenSizeWithOneMonitorIsThePrimaryScreen)
{
    EXPECT_EQ(Global::ScreenWidthPixels(), 1280);
    // The full height, without taking off the 40-pixel panel.
    EXPECT_EQ(Global::ScreenHeightPixels(), 1024);
}

// No at the question ends the start and leaves every file as it was.
TEST(DamagedSettings, NoEndsTheStartAndTouchesNothing)
{
    namespace reg = platform::registry;
    test::TestEnvironment env;
    // Writing a value creates the store file, so there is a whole one to accept first and to
    // damage afterwards.
    ASSERT_EQ(reg::writeValue(reg::LocalMachine, u"SOFTWARE"_s, u"A"_s, reg::Value::dword(1)),
              reg::Status::Ok);
    EXPECT_TRUE(Global::SettingsFilesUsable()); // whole files ask nothing
    const QString file = reg::storeFile(reg::LocalMachine);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // These bytes are no readable settings file. Closing the file next makes sure they are on disk
    // before the check reads them.
    out.write("\xFF\xFE{");
    out.close();
    test::MsgBoxAnswers answers;
    answers.answer(/*No*/ 7);
    EXPECT_FALSE(Global::SettingsFilesUsable());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Damaged Settings File"_s);
    // The question names the file, so that the user knows which one the answer is about.
    EXPECT_TRUE(answers.shown().first().prompt.contains(file));
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("\xFF\xFE{"));
    // Nothing may have been set aside under a new name either, as the answer was No.
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList({u"*.damaged-*"_s}), QStringList());
}
