// The file of one root key: fresh reads, and locked atomic read-modify-write.
#pragma once

#include "Registry.h"
#include "RegistryKey.h"

#include <functional>

namespace qx::platform::registry {

class RegistryStore final
{
public:
    explicit RegistryStore(quint32 root);

    bool isSupported() const { return !m_file.isEmpty(); }
    QString filePath() const { return m_file; }

    // The whole tree as it is on disk now; a missing file is an empty tree. path is the key the
    // caller is after, for the failure hook.
    Lookup<RegistryKey> load(const QString &path) const;

    // Runs change on the current tree while holding the lock and writes the result when change
    // returns Ok. Nothing is written otherwise, and the change's status is returned.
    Status update(const QString &path, const std::function<Status(RegistryKey &tree)> &change);

    static QString rootName(quint32 root);

    // Why the file cannot be read, in words for the user; empty when it can or is missing.
    QString damage() const;
    // Renames the file beside itself ("<name>.damaged-<date>-<time>"); the new path, empty
    // when it could not be renamed.
    QString setAside();

private:
    Lookup<RegistryKey> loadUnlocked() const;
    // Reads and parses the file; the reason when it cannot.
    QString readTree(RegistryKey *tree) const;

    quint32 m_root;
    QString m_file;
};

// The hook of setFailureHook, consulted before every access.
bool failureInjected(Operation operation, quint32 root, const QString &path);

} // namespace qx::platform::registry
