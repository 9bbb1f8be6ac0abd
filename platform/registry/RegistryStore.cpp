#include "RegistryStore.h"

#include <platform/runtime/OutsideFile.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::registry {

namespace {

// keep-in-sync: registry-file-format
const QString kFormatTag = u"quillbox-registry 1"_s;

// Far more than all the settings of a user: a larger file is no settings file.
constexpr qint64 kMaxStoreBytes = qint64(64) * 1024 * 1024;

// A writer holds the lock for a few milliseconds; waiting longer means something is wrong.
constexpr int kLockTimeoutMs = 10000;

FailureHook &hookSlot()
{
    static FailureHook hook;
    return hook;
}

DiskAccessHook &diskAccessSlot()
{
    static DiskAccessHook hook;
    return hook;
}

void tellDiskAccess(Operation operation, quint32 root)
{
    if (const DiskAccessHook &hook = diskAccessSlot())
        hook(operation, root);
}

// What tells one version of a store file from another. Writers replace the file by renaming
// a new one over it, so a new version has a new inode and new change times.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity &o) const
    {
        return device == o.device && inode == o.inode && size == o.size
               && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
               && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileIdentity identityOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::optional<FileIdentity> identityOf(const QString &file)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return std::nullopt;
    return identityOf(st);
}

// The last tree read or written per store file, so that an access that finds the file as it
// was parses nothing. Every program start reads its settings dozens of times.
class ParsedStores
{
public:
    std::optional<RegistryKey> find(const QString &file, const FileIdentity &identity) const
    {
        const QMutexLocker locker(&m_mutex);
        const auto it = m_trees.constFind(file);
        if (it == m_trees.cend() || !(it->identity == identity))
            return std::nullopt;
        return it->tree;
    }
    void keep(const QString &file, const FileIdentity &identity, const RegistryKey &tree)
    {
        const QMutexLocker locker(&m_mutex);
        m_trees.insert(file, {identity, tree});
    }
    void forget(const QString &file)
    {
        const QMutexLocker locker(&m_mutex);
        m_trees.remove(file);
    }

private:
    struct Parsed
    {
        FileIdentity identity;
        RegistryKey tree;
    };
    mutable QMutex m_mutex;
    QHash<QString, Parsed> m_trees;
};

ParsedStores &parsedStores()
{
    static ParsedStores stores;
    return stores;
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

void setDiskAccessHook(DiskAccessHook hook)
{
    diskAccessSlot() = std::move(hook);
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
    const std::optional<FileIdentity> now = identityOf(m_file);
    if (!now) {
        parsedStores().forget(m_file);
        return {Status::Ok, RegistryKey{}};
    }
    if (std::optional<RegistryKey> known = parsedStores().find(m_file, *now))
        return {Status::Ok, std::move(*known)};
    Lookup<RegistryKey> result{Status::Ok, {}};
    if (const QString why = readTree(&result.value); !why.isEmpty()) {
        qWarning("registry: %s is left as it is: %s", qPrintable(m_file), qPrintable(why));
        return {Status::Failed, {}};
    }
    // The file may have been replaced while it was read: only what was read is remembered.
    if (identityOf(m_file) == now)
        parsedStores().keep(m_file, *now, result.value);
    return result;
}

QString RegistryStore::readTree(RegistryKey *tree) const
{
    tellDiskAccess(Operation::Read, m_root);
    const OutsideRead read = ReadOutsideFile(m_file, kMaxStoreBytes);
    if (!read.ok())
        return read.Error;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(read.Bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return u"%1 at byte %2"_s.arg(error.errorString()).arg(error.offset);
    if (!doc.isObject() || doc.object().value(u"format"_s).toString() != kFormatTag)
        return u"it is no settings file of this program"_s;
    if (!RegistryKey::fromJson(doc.object().value(u"key"_s).toObject(), tree))
        return u"its keys are damaged"_s;
    return {};
}

QString RegistryStore::damage() const
{
    if (!isSupported() || (!QFileInfo(m_file).exists() && !QFileInfo(m_file).isSymLink()))
        return {};
    // A sound file is kept as parsed, so the start's first lookup does not read it again.
    const std::optional<FileIdentity> before = identityOf(m_file);
    if (before && parsedStores().find(m_file, *before))
        return {};
    RegistryKey tree;
    const QString why = readTree(&tree);
    if (why.isEmpty() && before && identityOf(m_file) == before)
        parsedStores().keep(m_file, *before, tree);
    return why;
}

QString RegistryStore::setAside()
{
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    for (int i = 0; i < 100; ++i) {
        const QString aside = m_file + u".damaged-"_s + stamp
                              + (i == 0 ? QString() : u"-"_s + QString::number(i));
        if (QFileInfo(aside).exists() || QFileInfo(aside).isSymLink())
            continue;
        parsedStores().forget(m_file);
        return QFile::rename(m_file, aside) ? aside : QString();
    }
    return {};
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
    tellDiskAccess(Operation::Write, m_root);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        parsedStores().forget(m_file);
        return Status::Failed;
    }
    // Still under the lock: no other writer can have replaced the file since the commit.
    if (const std::optional<FileIdentity> written = identityOf(m_file))
        parsedStores().keep(m_file, *written, tree.value);
    return Status::Ok;
}

} // namespace qx::platform::registry
