// The recent and pinned database list Global::MRUList: reading and saving its settings
// "FileMRU1" to "FileMRU15", putting an entry on top or removing it, and opening an entry.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace qx::RecentDatabases {

// The setting of a slot: "FileMRU1" for slot 0.
QString SettingKey(int slot);

// Where the slots are stored: the program's settings, or what the main window was given.
struct Store
{
    std::function<QVariant(const QString &key, const QVariant &defaultValue)> read;
    std::function<bool(const QString &key, const QString &value)> write;

    static Store program();   // Global::ReadSetting and Global::WriteSetting
};

// PinMenuAktion "Read": all fifteen slots from the settings.
void Read(const Store &store = Store::program());
// PinMenuAktion "Save": every slot whose setting differs from memory is written; a list that
// did not change writes nothing.
void Save(const Store &store = Store::program());
// PinMenuUpdate: remove false puts entry on top (new entries push out the lowest unpinned
// slot; with every slot pinned nothing is inserted); remove true deletes it. Then saves.
void Update(const QString &entry, bool remove, const Store &store = Store::program());

// The entry of catalogue number id titled title: "SQL:12:Projects".
QString ServerEntry(int id, const QString &title);
// The catalogue number of a server entry "SQL:<id>:<title>", or nothing for a file entry.
std::optional<int> ServerId(const QString &entry);

// What opening an entry needs of the main window.
struct OpenActions
{
    // Activates the memo window that already shows the entry; false when none does.
    std::function<bool(const QString &entry, std::optional<int> serverId)> activateOpenWindow;
    std::function<void(const QString &path)> openFile;   // frmMDI.OeffneMemo
    std::function<void(int id)> openServer;              // frmMDI.OpenSQLMemoDB
    std::function<bool(const QString &path)> fileExists;
};

// PinMenuAktion with an entry text.
void OpenEntry(const QString &text, const OpenActions &actions, const Store &store = Store::program());

// How the pop-up names an entry: the file name without its extension, or for a server entry
// seven blanks (room for the server picture) and the title.
QString DisplayName(const QString &entry);
QString ToolTipOf(const QString &entry);

} // namespace qx::RecentDatabases
