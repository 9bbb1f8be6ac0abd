// The module Global: the program-wide state that every subsystem reads, and the guard every
// trapped routine runs in. Each variable is written only by the owner its comment names.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <source_location>

namespace qx {
class cRegSettings;
class cMyTools;
class clsTaskMsgBox;
class cTooltips;
class frmMemo;
} // namespace qx

namespace qx::platform {
class CommandTool;
class PropertyBag;
} // namespace qx::platform

namespace qx::Global {

// Runs a routine's body; a raised error is reported as "context" with its line through the
// program's error reporter, and the routine ends as if it had returned.
// Returns false when an error was caught.
bool Trap(const QString &context,
          const std::function<void()> &body,
          std::source_location where = std::source_location::current());

// --- set by start-up --------------------------------------------------------------------------
inline bool IsCompiled = false;   // false in a development run: single-instance test skipped
inline QString StartArgument;     // consumed by the main window's load
inline bool ThemesActive = false;
inline QString TimeFormat;
inline QString DateTimeFormat;
inline QString DateFormat;
inline QString LongDateTimeFormat;
inline QString CDateTimeFormat;
inline QString ShortDateTimeFormat;
inline QString InvalidFileNameChars;
// The objects below are created at start-up and released by the main window at shutdown
// (ReleaseObjects); everybody else only borrows them.
inline cRegSettings *Settings = nullptr;
inline clsTaskMsgBox *TaskMsgBox = nullptr;
inline cMyTools *MyTools = nullptr;
inline cTooltips *Tooltips = nullptr;
inline QString DBPath;        // the user's data folder, ending in a separator
inline QString SettingPath;   // the settings folder, ending in a separator
inline bool IsNetworkClient = false;
inline QString UpdateFolder;
inline QString TempFolder;    // private to the user (0700), ending in a separator
inline quint8 StartedMinimized = 0;

// --- loaded once by LoadSettings ---------------------------------------------------------------
inline std::array<QString, 3> StdFontNames;   // 0 text, 1 calculation, 2 code memos
inline std::array<quint8, 3> StdFontSizes{};
inline quint8 MScrBarPosTxt = 0;
inline quint8 MSelTxt = 0;
inline quint8 MScrBarPosSpr = 0;
inline quint8 MSelSpr = 0;
inline quint8 MaxMRUs = 0;
inline quint8 MinimizeOnEsc = 0;
inline QString VorlPath;
inline bool AutoSave = false;
inline bool MinAsIcon = false;
inline bool RelatPath = false;
inline int TrePicAlign = 0;
inline int AttH = 0;
inline QString CodeSyntax;
inline QString CodeSfx;
inline quint8 ArchIndexing = 0;
inline bool UseTrash = false;
inline std::array<QString, 5> DefTitles;   // 0 general, 1 folder, 2 text, 3 calc, 4 code memo
inline qint16 StorageFormat = 0;

// --- maintained by the user interface ----------------------------------------------------------
inline frmMemo *CurrentMemoWindow = nullptr;   // main window and memo windows
// Tools of the main window's command bars: taken by its load, released by its closing.
inline platform::CommandTool *FormatPainterTool = nullptr;
inline platform::CommandTool *RightsToolRead = nullptr;
inline platform::CommandTool *RightsToolEdit = nullptr;
inline platform::CommandTool *RightsToolDel = nullptr;
inline platform::CommandTool *RightsToolExp = nullptr;
inline platform::CommandTool *RightsToolChg = nullptr;

// --- written and read by several subsystems ----------------------------------------------------
inline bool MainWindowInactive = false;
inline bool OleDragOverText = false;
inline QStringList ClientConfig;
inline QString ArchNetPath;
inline bool ArchiveActive = false;   // the network start: ArchNetPath ends in a separator
// The installation's archive password (Konfig.ArchPwd, made at random by quillboxadm).
inline QString ArchPassword;
inline QString TapperAppDir;
inline int SchemeGridColor = 0;
inline QString GridDecimalChar;
inline QString GridThousandsSeparator;
// The user tags bag (core/TagsFile.h), loaded with the first memo window when the user has a
// tags file; the tags panel replaces its contents when it saves.
inline std::shared_ptr<platform::PropertyBag> TagsBag;

// One slot of the recent-database list: a file path or "SQL:" id ":" title; Pin 0 empty,
// 1 normal, 2 pinned.
struct MRUEntry
{
    QString Pfad;
    quint8 Pin = 0;
    bool operator==(const MRUEntry &) const = default;
};
inline constexpr int MRUSlots = 15;
// Slot 0 is the top. Read and written by the main window's recent-list routines and its pop-up.
inline std::array<MRUEntry, MRUSlots> MRUList;

// Puts every module variable back to its empty value; start-up and tests call it.
void ResetState();

} // namespace qx::Global
