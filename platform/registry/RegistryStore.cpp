#include "RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::registry {

namespace {

// keep-in-sync: registry-file-format
const QString kFormatTag = u"quillbox-registry 1"_s;

// A writer holds the lock for a few milliseconds; waiting longer means something is wrong.
constexpr int kLockTimeoutMs = 10000;

FailureHook &hookSlot()
{
    static FailureHook hook;
    return hook;
}

QString storeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + u"/quillbox/registry"_s;
}

} // namespace

bool failureInjected(Operation operation, quint32 root, const QString &path)
{
    const FailureHook &hook = hookSlot();
    return hook && hook(operation, root, path);
}

void setFailureHook(FailureHook hook)
{
    hookSlot() = std::move(hook);
}

QString RegistryStore::rootName(quint32 root)
{
    switch (root) {
    case ClassesRoot:
        return u"HKEY_CLASSES_ROOT"_s;
    case CurrentUser:
        return u"HKEY_CURRENT_USER"_s;
    case LocalMachine:
        return u"HKEY_LOCAL_MACHINE"_s;
    case Users:
        return u"HKEY_USERS"_s;
    case CurrentConfig:
        return u"HKEY_CURRENT_CONFIG"_s;
    default:
        return {}; // performance data and dynamic data have no store here
    }
}

// The machine-wide roots are kept per user as well: nothing on this platform installs into
// them, so they only hold what the user's own programs wrote.
RegistryStore::RegistryStore(quint32 root)
    : m_root(root)
{
    const QString name = rootName(root);
    if (!name.isEmpty())
        m_file = storeFolder() + u'/' + name + u".json"_s;
}

Lookup<RegistryKey> RegistryStore::load(const QString &path) const
{
    if (failureInjected(Operation::Read, m_root, path))
        return {Status::Failed, {}};
    return loadUnlocked();
}

// Writers replace the file by renaming, so a reader sees the old or the new file whole and
// needs no lock.
Lookup<RegistryKey> RegistryStore::loadUnlocked() const
{
    if (!isSupported())
        return {Status::Refused, {}};
    QFile file(m_file);
    if (!file.exists())
        return {Status::Ok, RegistryKey{}};
    if (!file.open(QIODevice::ReadOnly))
        return {Status::Failed, {}};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()
        || doc.object().value(u"format"_s).toString() != kFormatTag) {
        qWarning("registry: %s is damaged and is left as it is", qPrintable(m_file));
        return {Status::Failed, {}};
    }
    Lookup<RegistryKey> result{Status::Ok, {}};
    if (!RegistryKey::fromJson(doc.object().value(u"key"_s).toObject(), &result.value)) {
        qWarning("registry: %s is damaged and is left as it is", qPrintable(m_file));
        return {Status::Failed, {}};
    }
    return result;
}

Status RegistryStore::update(const QString &path,
                             const std::function<Status(RegistryKey &tree)> &change)
{
    if (!isSupported())
        return Status::Refused;
    if (failureInjected(Operation::Write, m_root, path))
        return Status::Failed;
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!QDir().mkpath(folder))
        return Status::Failed;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QLockFile lock(m_file + u".lock"_s);
    if (!lock.tryLock(kLockTimeoutMs))
        return Status::Failed;
    // A damaged file fails every change, so that one write cannot replace all settings.
    Lookup<RegistryKey> tree = loadUnlocked();
    if (!tree.ok())
        return tree.status;
    const Status changed = change(tree.value);
    if (changed != Status::Ok)
        return changed;

    const QJsonObject document{{u"format"_s, kFormatTag},
                               {u"root"_s, rootName(m_root)},
                               {u"key"_s, tree.value.toJson()}};
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly))
        return Status::Failed;
    const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Status::Failed;
    return Status::Ok;
}

} // namespace qx::platform::registry
