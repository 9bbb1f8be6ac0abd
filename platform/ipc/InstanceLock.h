// The test whether another instance of a program runs for this user.
#pragma once

#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QLockFile;
QT_END_NAMESPACE

namespace qx::platform::ipc {

// Held for the life of the first instance; a lock left by a crashed instance is taken over.
class InstanceLock final
{
public:
    explicit InstanceLock(const QString &programName);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // False only while another live instance holds the lock. Without a private channel folder
    // no instance can reach another, so each one runs on its own (true).
    bool tryLock();

private:
    QString m_programName;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace qx::platform::ipc
