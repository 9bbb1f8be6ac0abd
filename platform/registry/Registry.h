// The registry stand-in: typed values under keys of the platform's root keys, kept in one file
// per root under the XDG config folder ("quillbox/registry/<root name>.json"). Several
// programs share the files: every call sees the file as it is on disk now (it is parsed again
// whenever its identity - device, inode, size, change times - differs from the last read), and
// every change is a read-modify-write under a lock file, written atomically. Key and value
// names compare case-insensitively; a key path is the key names joined with "\".
#pragma once

#include "RegistryValue.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qx::platform::registry {

// The platform's predefined root keys.
inline constexpr quint32 ClassesRoot = 0x80000000;
inline constexpr quint32 CurrentUser = 0x80000001;
inline constexpr quint32 LocalMachine = 0x80000002;
inline constexpr quint32 Users = 0x80000003;
inline constexpr quint32 PerformanceData = 0x80000004;
inline constexpr quint32 CurrentConfig = 0x80000005;
inline constexpr quint32 DynData = 0x80000006;

// An empty name addresses the key's unnamed default value.
Lookup<Value> readValue(quint32 root, const QString &path, const QString &name);
// Creates the key and every missing key above it.
Status writeValue(quint32 root, const QString &path, const QString &name, const Value &value);
Status createKey(quint32 root, const QString &path);
Status deleteValue(quint32 root, const QString &path, const QString &name);
// Removes a key without subkeys; Refused while it has some.
Status deleteKey(quint32 root, const QString &path);
bool keyExists(quint32 root, const QString &path);

// Names in the order they were created.
Lookup<QStringList> subkeyNames(quint32 root, const QString &path);
Lookup<QList<NamedValue>> values(quint32 root, const QString &path);

// The file that holds a root; empty for roots without a store.
QString storeFile(quint32 root);
// Why the root's file cannot be read, in words for the user; empty when it can or is missing.
QString storeDamage(quint32 root);
// Renames the root's file beside itself, so that the root starts empty; the new path, empty
// when it could not be renamed.
QString setStoreAside(quint32 root);

// Test seam: a hook that returns true makes that operation fail as if the store could not be
// read (Operation::Read) or written (Operation::Write). An empty hook ends the injection.
enum class Operation { Read, Write };
using FailureHook = std::function<bool(Operation operation, quint32 root, const QString &path)>;
void setFailureHook(FailureHook hook);

// Test seam: told of each time a store file is really read from disk (Operation::Read; an
// access that finds the file unchanged since the last read uses that read) or written and
// flushed (Operation::Write). An empty hook ends the watch.
using DiskAccessHook = std::function<void(Operation operation, quint32 root)>;
void setDiskAccessHook(DiskAccessHook hook);

} // namespace qx::platform::registry
