#include "InstanceLock.h"
#include "ChannelFolder.h"

#include <QLockFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ipc {

InstanceLock::InstanceLock(const QString &programName)
    : m_programName(programName)
{}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    if (m_lock && m_lock->isLocked())
        return true;
    const QString folder = ChannelFolder();
    if (folder.isEmpty())
        return true;
    m_lock = std::make_unique<QLockFile>(folder + u'/' + m_programName + u".lock"_s);
    m_lock->setStaleLockTime(0); // only a dead owner's lock is stale, never a slow one
    return m_lock->tryLock(0);
}

} // namespace qx::platform::ipc
