/*
 * Holds the code behind the program-wide variables: Trap hands a routine's body to
 * platform::Guard, and ResetState empties the variables one by one. A variable added to the header
 * needs its own line in ResetState, or its value outlives a reset.
 */
#include "Global.h"
#include "FormatPainterData.h"
#include "GlobalStyling.h"

#include <platform/runtime/Trap.h>

namespace qx::Global {

bool Trap(const QString &context, const std::function<void()> &body, std::source_location where)
{
    // The default for where is evaluated at the call of Trap, so it names the calling routine's
    // line and not this one.
    return platform::Guard(context, body, where);
}

void ResetState()
{
    IsCompiled = false;
    StartArgument.clear();
    ThemesActive = false;
    TimeFormat.clear();
    DateTimeFormat.clear();
    DateFormat.clear();
    LongDateTimeFormat.clear();
    CDateTimeFormat.clear();
    ShortDateTimeFormat.clear();
    InvalidFileNameChars.clear();
    // The raw pointers are only set to null and nothing is deleted, so their owners must have
    // released the objects before.
    Settings = nullptr;
    TaskMsgBox = nullptr;
    MyTools = nullptr;
    Tooltips = nullptr;
    DBPath.clear();
    SettingPath.clear();
    IsNetworkClient = false;
    UpdateFolder.clear();
    TempFolder.clear();
    StartedMinimized = 0;

    StdFontNames = {};
    StdFontSizes = {};
    MScrBarPosTxt = MSelTxt = MScrBarPosSpr = MSelSpr = 0;
    MaxMRUs = 0;
    MinimizeOnEsc = 0;
    VorlPath.clear();
    AutoSave = MinAsIcon = RelatPath = false;
    GlobalStyling::ResetState();
    TrePicAlign = 0;
    AttH = 0;
    CodeSyntax.clear();
    CodeSfx.clear();
    ArchIndexing = 0;
    UseTrash = false;
    DefTitles = {};
    StorageFormat = 0;

    CurrentMemoWindow = nullptr;
    FormatPainterTool = nullptr;
    FormatPainterData.clear();
    RightsToolRead = RightsToolEdit = RightsToolDel = RightsToolExp = RightsToolChg = nullptr;
    MainWindowInactive = false;
    OleDragOverText = false;
    ClientConfig.clear();
    ArchNetPath.clear();
    ArchiveActive = false;
    ArchPassword.clear();
    TapperAppDir.clear();
    SchemeGridColor = 0;
    GridDecimalChar.clear();
    GridThousandsSeparator.clear();
    // Gives up this reference only; the bag lives on while another shared_ptr holds it.
    TagsBag.reset();
    MRUList = {};
}

} // namespace qx::Global
