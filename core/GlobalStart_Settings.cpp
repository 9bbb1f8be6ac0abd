// Global::LoadSettings and Global::FirstRunSetup.
#include "FileHandling.h"
#include "Global.h"
#include "GlobalSettings.h"
#include "GlobalStart.h"
#include "GlobalStyling.h"
#include "GlobalTempFolder.h"
#include "MainWindowServices.h"
#include "ProgramFolder.h"

#include <controls/cMyTools.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/VBConvert.h>

#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

// The runtime's conversions when a stored value is put into a variable of a narrower type.
[[noreturn]] void typeMismatch(const QString &key)
{
    throw Error(13, u"Type mismatch (%1)"_s.arg(key));
}

// A Bool, such as the default true of MScrBarPosTxt, becomes 1 and so fits a byte. Other values
// must convert to a number, or error 13 is raised with the key in its text. Halves round to the
// even neighbour: 2.5 gives 2 and 3.5 gives 4.
double number(const QString &key, const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0; // a flag stored from True means "on"
    const std::optional<double> n = platform::vb::ToNumber(value);
    if (!n)
        typeMismatch(key);
    return platform::vb::RoundHalfEven(*n);
}

template<typename T>
T whole(const QString &key, const QVariant &value)
{
    // The range is checked after rounding and before the cast, because converting a double that is
    // out of range for T is undefined. For a byte, 255.4 rounds to 255 and passes, while 255.5
    // rounds to 256 and raises error 6.
    const double n = number(key, value);
    if (n < double(std::numeric_limits<T>::min()) || n > double(std::numeric_limits<T>::max()))
        throw Error(6, u"Overflow (%1)"_s.arg(key));
    return T(n);
}

// The words are compared first because stored values arrive as text. Other text has to be a
// number, which is rounded before the test against zero: -1 is true, while 0.4 rounds to 0 and is
// false.
bool flag(const QString &key, const QVariant &value)
{
    const QString text = value.toString();
    if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    return number(key, value) != 0;
}

// Nothing is clamped: a stored 300 raises error 6. The default takes the same conversion, so the
// text "10" and the flag true are both valid defaults.
quint8 byteSetting(const QString &key, const QVariant &defaultValue)
{
    return whole<quint8>(key, ReadSetting(key, defaultValue));
}

QString textSetting(const QString &key, const QString &defaultValue)
{
    return ReadSetting(key, defaultValue).toString();
}

bool flagSetting(const QString &key, const QVariant &defaultValue)
{
    return flag(key, ReadSetting(key, defaultValue));
}

void loadSplash(bool trayStart)
{
    const MainWindowServices &mdi = MainWindowServicesInUse();
    // The setting is the left operand, so it is read and converted on a tray start too, and an
    // unusable value raises even then.
    const bool shown = whole<int>(u"SplashScrn"_s, ReadSetting(u"SplashScrn"_s, 1)) != 0
                       && !trayStart;
    if (mdi.AboutInit)
        mdi.AboutInit(shown ? 0 : 2);
}

// A conversion error leaves at the line that raised it: variables above it already hold their new
// values, those below keep their old ones.
void loadProgramSettings()
{
    StdFontNames[0] = textSetting(u"StdFontName"_s, u"Arial"_s);
    StdFontSizes[0] = byteSetting(u"StdFontSize"_s, u"10"_s);
    StdFontNames[1] = textSetting(u"StdFontNameGrd"_s, u"Arial"_s);
    StdFontSizes[1] = byteSetting(u"StdFontSizeGrd"_s, u"10"_s);
    StdFontNames[2] = textSetting(u"StdFontNameCode"_s, u"Courier New"_s);
    StdFontSizes[2] = byteSetting(u"StdFontSizeCode"_s, u"10"_s);
    MScrBarPosTxt = byteSetting(u"MScrBarPosTxt"_s, true);
    MSelTxt = byteSetting(u"MSelTxt"_s, true);
    MScrBarPosSpr = byteSetting(u"MScrBarPosSpr"_s, true);
    MSelSpr = byteSetting(u"MSelSpr"_s, true);
    MaxMRUs = byteSetting(u"MaxMRUs"_s, 4);
    MinimizeOnEsc = byteSetting(u"MinimizeOnEsc"_s, false);
    // The default is built from DBPath, which must therefore be set, with its trailing separator,
    // before the settings are loaded.
    VorlPath = textSetting(u"VorlPath"_s, DBPath + u"Settings/Templates/"_s);
    AutoSave = flagSetting(u"AutoSave"_s, 1);
    MinAsIcon = flagSetting(u"MinAsIcon"_s, 0);
    RelatPath = flagSetting(u"RelatPath"_s, 0);
    GlobalStyling::DesignStyle = byteSetting(u"DesignStyle"_s, 7);
    TrePicAlign = whole<qint32>(u"TrePicAlign"_s, ReadSetting(u"TrePicAlign"_s, 0));
    AttH = whole<qint32>(u"AttH"_s, ReadSetting(u"AttH"_s, 86));
    CodeSyntax = textSetting(u"CodeSyntax"_s, u"htm"_s);
    CodeSfx = textSetting(u"CodeSfx"_s, u"htm"_s);
    ArchIndexing = byteSetting(u"ArchIndexing"_s, 3);
    UseTrash = flagSetting(u"UseTrash"_s, 1);
    DefTitles[0] = textSetting(u"DefTitle0"_s, u"%Auto-title%"_s);
    DefTitles[1] = textSetting(u"DefTitle1"_s, u"New Folder"_s);
    DefTitles[2] = textSetting(u"DefTitle2"_s, u"New Text Memo"_s);
    DefTitles[3] = textSetting(u"DefTitle3"_s, u"New Calculation"_s);
    DefTitles[4] = textSetting(u"DefTitle4"_s, u"New Code Memo"_s);
    // The key is "Unicode", unlike the variable's name. As a signed 16-bit number it accepts
    // negative values, which byteSetting would refuse with error 6.
    StorageFormat = whole<qint16>(u"Unicode"_s, ReadSetting(u"Unicode"_s, 3));
}

// Copies a delivered example file unless the user already has one of that name: it may hold
// the user's own memos or edits by now.
void copyExampleFile(const QString &name, const QString &targetFolder)
{
    const QString target = targetFolder + name;
    if (!FileHandling::FileExists(target))
        FileHandling::CopyFileTo(ProgramFolder() + u"/res/"_s + name, target);
}

} // namespace

void LoadSettings(bool trayStart)
{
    MyTools = new cMyTools;
    // The folder is private to the user; without one, the features that need it say so.
    SetUpTempFolder();
    if (IsNetworkClient) {
        const MainWindowServices &mdi = MainWindowServicesInUse();
        if (mdi.ReadClientConfig)
            mdi.ReadClientConfig();
    }
    // Both steps share one trap, so an error raised by the SplashScrn value also skips
    // loadProgramSettings.
    Trap(u"Load Settings"_s, [&] {
        loadSplash(trayStart);
        loadProgramSettings();
    });
}

void FirstRunSetup()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    documents = FileHandling::AddPathSeparator(documents);
    // A data folder that is set stays: only its missing settings folder is made again.
    if (DBPath.isEmpty())
        DBPath = documents + u"Quillbox/"_s;
    // The paths are stored before any folder is made, so they stay written when the function
    // returns early. Only DBPath also changes in memory here.
    WriteSetting(u"DBPath"_s, DBPath);
    WriteSetting(u"SettingPath"_s, DBPath + u"Settings/"_s);
    WriteSetting(u"VorlPath"_s, DBPath + u"Settings/Templates/"_s);

    FileHandling::CreateFolderChain(DBPath + u"Settings/System/Upd/res"_s);
    const QString samples = DBPath + u"Settings/Templates/Samples/"_s;
    FileHandling::CreateFolderChain(samples);
    // Success is judged by whether the folder exists now, so one left from an earlier run counts
    // as well.
    if (!FileHandling::FolderExists(DBPath))
        return;
    copyExampleFile(u"ExampleDatabase.qxr"_s, DBPath);
    if (!FileHandling::FolderExists(samples))
        return;
    copyExampleFile(u"Example for a Data Entry Form.qxv"_s, samples);
    copyExampleFile(u"Example Template.qxv"_s, samples);
    PutExampleIntoRecentList(DBPath + u"ExampleDatabase.qxr"_s);
}

// keep-in-sync: recent-databases-list
void PutExampleIntoRecentList(const QString &exampleDatabase)
{
    // The default "|0" makes a missing entry look like a stored empty one; any other first entry
    // is kept.
    if (ReadSetting(u"FileMRU1"_s, u"|0"_s).toString() == u"|0"_s)
        WriteSetting(u"FileMRU1"_s, exampleDatabase + u"|1"_s);
}

} // namespace qx::Global
