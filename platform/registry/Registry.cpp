/*
 * Turns each registry call into one access to the store of its root: the path is split into key
 * names, the tree is loaded, and the names are followed from the root key down. Reads go through
 * withKey, which works on a loaded copy. Changes go through changeKey, which passes a callback to
 * RegistryStore::update, and the tree is written only when that callback returns Ok. No state is
 * kept here between calls; a store object is built for each access.
 */
#include "Registry.h"
#include "RegistryStore.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::registry {

namespace {

// The key names of a path; nothing when a name is empty ("a\\b", "\a", "a\").
std::optional<QStringList> splitPath(const QString &path)
{
    // The empty path names the root key itself. split would turn it into one empty name, which the
    // loop below refuses.
    if (path.isEmpty())
        return QStringList{};
    const QStringList names = path.split(u'\\');
    for (const QString &name : names) {
        if (name.isEmpty())
            return std::nullopt;
    }
    return names;
}

template<typename Key> // RegistryKey or const RegistryKey
Key *findKey(Key &tree, const QStringList &names)
{
    Key *key = &tree;
    for (const QString &name : names) {
        key = key->subkey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

// Appends only the names that are missing, so an existing key keeps its spelling. The pointer
// stays valid on the way down, because each step adds to the subkeys of the key just reached and
// not to a vector already passed.
RegistryKey &findOrCreateKey(RegistryKey &tree, const QStringList &names)
{
    RegistryKey *key = &tree;
    for (const QString &name : names)
        key = &key->subkeyOrNew(name);
    return *key;
}

// Reads the key at path and hands it to read; the status tells why there was none.
template<typename T, typename Read>
Lookup<T> withKey(quint32 root, const QString &path, Read read)
{
    const auto names = splitPath(path);
    if (!names)
        return {Status::Refused, {}};
    // The tree is a local copy, so read must copy what it returns out of the key; a pointer into
    // it would dangle after the return.
    const Lookup<RegistryKey> tree = RegistryStore(root).load(path);
    if (!tree.ok())
        return {tree.status, {}};
    const RegistryKey *key = findKey(tree.value, *names);
    if (!key)
        return {Status::NotFound, {}};
    return read(*key);
}

// The callback runs while update holds the lock file. It must not start another change on the same
// root, which would wait for that lock until it times out.
Status changeKey(quint32 root,
                 const QString &path,
                 const std::function<Status(RegistryKey &tree, const QStringList &names)> &change)
{
    const auto names = splitPath(path);
    if (!names)
        return Status::Refused;
    RegistryStore store(root);
    return store.update(path, [&](RegistryKey &tree) { return change(tree, *names); });
}

} // namespace

Lookup<Value> readValue(quint32 root, const QString &path, const QString &name)
{
    return withKey<Value>(root, path, [&](const RegistryKey &key) -> Lookup<Value> {
        if (const Value *v = key.value(name))
            return {Status::Ok, *v};
        return {Status::NotFound, {}};
    });
}

Status writeValue(quint32 root, const QString &path, const QString &name, const Value &value)
{
    return changeKey(root, path, [&](RegistryKey &tree, const QStringList &names) {
        findOrCreateKey(tree, names).setValue(name, value);
        return Status::Ok;
    });
}

Status createKey(quint32 root, const QString &path)
{
    // Looking first spares an existing key the lock and the rewrite of the file. If another
    // program creates the key in between, findOrCreateKey simply finds it.
    if (keyExists(root, path))
        return Status::Ok;
    return changeKey(root, path, [&](RegistryKey &tree, const QStringList &names) {
        findOrCreateKey(tree, names);
        return Status::Ok;
    });
}

Status deleteValue(quint32 root, const QString &path, const QString &name)
{
    return changeKey(root, path, [&](RegistryKey &tree, const QStringList &names) {
        RegistryKey *key = findKey(tree, names);
        // NotFound also keeps update from rewriting a file in which nothing changed.
        return key && key->removeValue(name) ? Status::Ok : Status::NotFound;
    });
}

Status deleteKey(quint32 root, const QString &path)
{
    return changeKey(root, path, [&](RegistryKey &tree, const QStringList &names) {
        if (names.isEmpty())
            return Status::Refused; // the root itself stays
        // For "a\b\c" the parent is found through a and b, then c is looked up in it. With a
        // single name the list is empty and findKey returns the root key.
        RegistryKey *parent = findKey(tree, names.mid(0, names.size() - 1));
        const RegistryKey *key = parent ? parent->subkey(names.last()) : nullptr;
        if (!key)
            return Status::NotFound;
        if (!key->subkeys.empty())
            return Status::Refused;
        parent->removeSubkey(names.last());
        return Status::Ok;
    });
}

// False means more than absence: a malformed path, an unsupported root and an unreadable file give
// it too.
bool keyExists(quint32 root, const QString &path)
{
    return withKey<bool>(root,
                         path,
                         [](const RegistryKey &) -> Lookup<bool> {
                             return {Status::Ok, true};
                         })
            .ok();
}

Lookup<QStringList> subkeyNames(quint32 root, const QString &path)
{
    return withKey<QStringList>(root, path, [](const RegistryKey &key) -> Lookup<QStringList> {
        QStringList names;
        for (const RegistryKey &sub : key.subkeys)
            names.append(sub.name);
        return {Status::Ok, names};
    });
}

Lookup<QList<NamedValue>> values(quint32 root, const QString &path)
{
    return withKey<QList<NamedValue>>(
            root, path, [](const RegistryKey &key) -> Lookup<QList<NamedValue>> {
                return {Status::Ok, QList<NamedValue>(key.values.begin(), key.values.end())};
            });
}

QString storeFile(quint32 root)
{
    return RegistryStore(root).filePath();
}

QString storeDamage(quint32 root)
{
    return RegistryStore(root).damage();
}

QString setStoreAside(quint32 root)
{
    return RegistryStore(root).setAside();
}

} // namespace qx::platform::registry
