/*
 * Keeps the recent list as an array of slots in memory, with the settings as its stored copy. Read
 * fills the array through parse; Update reorders it and hands over to Save, which writes the slots
 * whose text differs. The array has to be filled before Update or OpenEntry runs, because Save
 * stores whatever it holds. The text of an entry decides its kind: the server prefix with a
 * positive number marks a catalogue entry, other text is opened as a path.
 */
#include "RecentDatabases.h"

#include "DatabaseMessages.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::RecentDatabases {

namespace {

using Global::MRUEntry;
using Global::MRUList;
using Global::MRUSlots;

const QString ServerPrefix = u"SQL:"_s;

QString storedForm(const MRUEntry &e)
{
    return e.Pfad + u'|' + QString::number(e.Pin);
}

MRUEntry parse(const QString &value)
{
    MRUEntry e;
    const qsizetype bar = value.indexOf(u'|');
    e.Pfad = bar < 0 ? value : value.left(bar);
    // Just the one character after the bar counts, and digitValue gives -1 for a non-digit.
    // "D:\a.dat|2" is read as pinned, "D:\a.dat|7" and plain "D:\a.dat" as ordinary with 1, and
    // "|0" as an empty slot with 0.
    const int pin = bar >= 0 && bar + 1 < value.size() ? value.at(bar + 1).digitValue() : -1;
    // A value of another form still keeps its text as an ordinary entry.
    if (e.Pfad.isEmpty())
        e.Pin = 0;
    else
        e.Pin = pin == 2 ? 2 : 1;
    return e;
}

int find(const QString &entry)
{
    for (int i = MRUSlots - 1; i >= 0; --i) {
        if (MRUList[i].Pfad == entry)
            return i;
    }
    return -1;
}

// Slots 0 to upTo - 1 move down by one; slot 0 gets entry.
void pushDown(int upTo, const MRUEntry &entry)
{
    // Runs from the bottom up so that a slot is copied before it is overwritten. What stood in
    // slot upTo is lost, and with upTo 0 nothing moves.
    for (int i = upTo; i > 0; --i)
        MRUList[i] = MRUList[i - 1];
    MRUList[0] = entry;
}

} // namespace

QString SettingKey(int slot)
{
    return u"FileMRU"_s + QString::number(slot + 1);
}

Store Store::program()
{
    return {[](const QString &key, const QVariant &defaultValue) { return Global::ReadSetting(key, defaultValue); },
            [](const QString &key, const QString &value) { return Global::WriteSetting(key, value); }};
}

void Read(const Store &store)
{
    for (int i = 0; i < MRUSlots; ++i)
        MRUList[i] = parse(store.read(SettingKey(i), u"|0"_s).toString());
}

void Save(const Store &store)
{
    for (int i = 0; i < MRUSlots; ++i) {
        const QString value = storedForm(MRUList[i]);
        // An empty slot has the form "|0", the same as the default here, so a slot that was never
        // stored and is still empty causes no write.
        if (store.read(SettingKey(i), u"|0"_s).toString() != value)
            store.write(SettingKey(i), value);
    }
}

void Update(const QString &entry, bool remove, const Store &store)
{
    const int i = find(entry);
    if (i >= 0 && remove) {
        for (int j = i; j < MRUSlots - 1; ++j)
            MRUList[j] = MRUList[j + 1];
        MRUList[MRUSlots - 1] = {};
    } else if (i >= 0) {
        // The pin is copied into the new entry before the slots move, so a pinned entry stays
        // pinned on top. Slots below i keep their places.
        pushDown(i, {entry, MRUList[i].Pin});
    } else if (remove) {
        return;
    } else {
        // With 15 slots and the last two pinned, j stops at 12: slots 0 to 11 move to 1 to 12, the
        // old entry of slot 12 drops out, and 13 and 14 stay.
        int j = MRUSlots - 1;
        while (j >= 0 && MRUList[j].Pin == 2)
            --j;
        if (j >= 0)
            pushDown(j, {entry, 1});
    }
    Save(store);
}

QString ServerEntry(int id, const QString &title)
{
    return ServerPrefix + QString::number(id) + u":"_s + title;
}

std::optional<int> ServerId(const QString &entry)
{
    if (!entry.startsWith(ServerPrefix))
        return std::nullopt;
    bool ok = false;
    // Fields count from 1, so field 2 of "SQL:12:Projects" is "12". Text without a positive number
    // there is no server entry.
    const int id = Global::GetField(entry, 2, u":"_s).toInt(&ok);
    if (!ok || id <= 0)
        return std::nullopt;
    return id;
}

void OpenEntry(const QString &text, const OpenActions &actions, const Store &store)
{
    if (text.size() < 3)
        return;
    const std::optional<int> serverId = ServerId(text);
    const bool available = serverId || (actions.fileExists ? actions.fileExists(text)
                                                           : FileHandling::FileExists(text, false));
    if (available) {
        if (actions.activateOpenWindow && actions.activateOpenWindow(text, serverId))
            return;
        if (serverId && actions.openServer)
            actions.openServer(*serverId);
        else if (!serverId && actions.openFile)
            actions.openFile(text);
    } else {
        using namespace DatabaseMessages;
        const QString prompt = u"The Database was not found.."_s + u"\r"_s + u" ("_s + text + u")"_s + u"\r\r"_s
                               + u"Delete from List of 'Recent Databases'?"_s;
        if (Show(prompt, vbYesNo | vbQuestion | vbDefaultButton2, u"#6641 This Database was not found."_s) == vbYes)
            Update(text, /*remove*/ true, store);
    }
    // After a removal Update has already saved, so this pass normally finds no difference.
    Save(store);
}

QString DisplayName(const QString &entry)
{
    QString name = FileHandling::FilenameFromPath(entry);
    name.chop(FileHandling::FileExtensionFromPath(entry).size());
    if (name.startsWith(ServerPrefix))
        return QString(7, u' ') + Global::GetField(name, 3, u":"_s);
    return name;
}

QString ToolTipOf(const QString &entry)
{
    if (entry.startsWith(ServerPrefix))
        return Global::GetField(entry, 3, u":"_s) + u" (SQL-Server)"_s;
    return entry;
}

} // namespace qx::RecentDatabases
