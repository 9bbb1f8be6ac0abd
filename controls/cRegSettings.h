// cRegSettings: named values in the registry, relative to a default path under a root key, or
// at any absolute key. Keeps no cache: every call goes to the store.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qx {

// The platform's predefined root keys.
enum HKeyRoot : quint32 {
    HKY_CLASSES_ROOT = 0x80000000,
    HKY_CURRENT_USER = 0x80000001,
    HKY_LOCAL_MACHINE = 0x80000002,
    HKY_USERS = 0x80000003,
    HKY_PERFORMANCE_DATA = 0x80000004,
    HKY_CURRENT_CONFIG = 0x80000005,
    HKY_DYN_DATA = 0x80000006,
};

class cRegSettings final
{
public:
    cRegSettings();

    QString Company() const { return m_company; }
    void setCompany(const QString &company);
    QString AppName() const { return m_appName; }
    void setAppName(const QString &appName);
    HKeyRoot RootHKey() const { return m_rootHKey; }
    void setRootHKey(HKeyRoot root) { m_rootHKey = root; }
    QString DefaultPath() const { return m_defaultPath; }
    void setDefaultPath(const QString &path) { m_defaultPath = path.trimmed(); }

    // Readers: the stored value as text (strings up to their first zero character, a
    // multi-string's first string, binary data as "0A 2A 9A ", a DWORD as signed decimal), or
    // Default when the key, the value or a convertible type is missing. An empty Key names the
    // unnamed default value; "*" is an ordinary name here. A store that cannot be read raises
    // qx::Error: its values are unknown, and the default would pass for them.
    QVariant GetSetting(const QString &strPath,
                        const QString &Key,
                        const QVariant &Default = QString());
    QVariant GetKeyValue(HKeyRoot keyRoot,
                         const QString &strPath,
                         const QString &Key,
                         const QVariant &Default = QString());

    // Writers create missing keys and store a DWORD (IsNumberValue: the value rounded half to
    // even; a value that is no 32-bit number stores 0) or a string. "*" or an empty Key names
    // the unnamed default value. True only when the value was stored. Never raises.
    bool SetSetting(const QString &strPath,
                    const QString &Key,
                    const QVariant &Setting,
                    bool IsNumberValue = false);
    bool SetKeyValue(quint32 keyRoot,
                     const QString &strPath,
                     const QString &Key,
                     const QVariant &Setting,
                     bool IsNumberValue = false);

    // Removes a key that has no subkeys, or one value. The outcome is not reported; a store that
    // cannot be read or written raises qx::Error.
    void DeletePath(HKeyRoot keyRoot, const QString &strPath);
    void DeleteKey(HKeyRoot keyRoot, const QString &strPath, const QString &Key);

    // Subkey names, and (name, value as text) pairs, under the default path; empty when the key
    // is missing or has none.
    QStringList GetAllSections(const QString &strPath = {});
    QList<QStringList> GetAllSettings(const QString &strPath = {});

private:
    QString FullPath(const QString &strPath) const;
    QString defaultPathRule() const;

    QString m_company;
    QString m_appName;
    HKeyRoot m_rootHKey = HKY_CURRENT_USER;
    QString m_defaultPath;
};

} // namespace qx
