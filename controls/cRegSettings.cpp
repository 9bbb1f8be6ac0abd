/*
 * Reads and writes named registry values as text or numbers, and lists or deletes keys.
 * GetSetting, SetSetting and the two listing calls go through FullPath, which puts their path
 * under the default path and the chosen root; the calls that take a keyRoot use their path as
 * given. Both ways meet in the file's readValue and writeValue, which do the conversions. A
 * failing store raises an error from reads, listings and deletions, while writes report it as
 * false.
 */
#include "cRegSettings.h"
#include "TWQXkit2.h"

#include <platform/registry/Registry.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/VBConvert.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace reg = platform::registry;

namespace {

const QString kDefaultCompany = u"Tarnwell"_s;
const QString kDefaultAppName = u"TWApp"_s;

// Raised when the store itself cannot be read or written; the number is the platform's
// "access denied".
[[noreturn]] void raiseStoreFailure(const QString &what)
{
    throw Error(5, u"The settings store could not be accessed (%1)."_s.arg(what), u"cRegSettings"_s);
}

QString hexText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() * 3);
    // The uchar cast keeps bytes from 0x80 up from turning negative where char is signed: 0x9A
    // gives "9A ", and 10 is padded to "0A ". Each byte takes three characters, the last one a
    // space.
    for (char b : bytes)
        text += QString::number(uchar(b), 16).toUpper().rightJustified(2, u'0') + u' ';
    return text;
}

// The text form of a stored value, or nothing for types that are not converted.
std::optional<QString> valueText(const reg::Value &v)
{
    switch (v.type) {
    case reg::ValueType::String:
    case reg::ValueType::ExpandString:
        return v.text.section(QChar(0), 0, 0);
    case reg::ValueType::MultiString:
        // value(0) gives an empty string for an empty list, where an index would be out of range.
        return v.strings.value(0).section(QChar(0), 0, 0);
    case reg::ValueType::Binary:
        return hexText(v.bytes);
    case reg::ValueType::Dword:
        // Goes through 32 bits to get the sign back: 0xFFFFFFFF reads as "-1".
        return QString::number(qint32(quint32(v.number)));
    default:
        return std::nullopt;
    }
}

QVariant readValue(quint32 root, const QString &path, const QString &key, const QVariant &fallback)
{
    const reg::Lookup<reg::Value> found = reg::readValue(root, path, key);
    // Only a failed store raises. A missing key or value goes on to the fallback, as does a value
    // whose type has no text form.
    if (found.status == reg::Status::Failed)
        raiseStoreFailure(path);
    if (!found.ok())
        return fallback;
    if (const auto text = valueText(found.value))
        return *text;
    return fallback;
}

bool writeValue(quint32 root,
                const QString &path,
                const QString &key,
                const QVariant &setting,
                bool isNumber)
{
    // Only writing translates "*". A value stored under "*" is therefore read back with an empty
    // Key, not with "*".
    const QString name = key == u"*"_s ? QString() : key;
    reg::Value value;
    // A setting that does not convert to a 32-bit number is stored as 0, and the call can still
    // return true. Negative numbers keep their bits: -1 is stored as 0xFFFFFFFF and read back as
    // "-1".
    if (isNumber)
        value = reg::Value::dword(quint32(platform::vb::CLng(setting).value_or(0)));
    else
        value = reg::Value::string(platform::vb::CStr(setting));
    return reg::writeValue(root, path, name, value) == reg::Status::Ok;
}

} // namespace

// defaultPathRule reads m_company and m_appName, so both must stay declared before m_defaultPath
// in the class: members are initialised in the order of their declaration.
cRegSettings::cRegSettings()
    : m_company(kDefaultCompany)
    , m_appName(kDefaultAppName)
    , m_defaultPath(defaultPathRule())
{}

QString cRegSettings::defaultPathRule() const
{
    return u"Software\\"_s + m_company + u'\\' + m_appName;
}

// The default path follows the names only while nobody has set a path of their own.
void cRegSettings::setCompany(const QString &company)
{
    // Has to be asked before m_company changes, as the rule is built from the current names. With
    // company C and application A, the path "Software\C\A" follows a change of company to D and
    // becomes "Software\D\A"; a path such as "Software\Other" stays.
    const bool followsRule = m_defaultPath == defaultPathRule();
    m_company = company.isEmpty() ? kDefaultCompany : company.trimmed();
    if (followsRule)
        m_defaultPath = defaultPathRule();
}

void cRegSettings::setAppName(const QString &appName)
{
    const bool followsRule = m_defaultPath == defaultPathRule();
    // An empty name is replaced by what LibraryName() gives, not by the kDefaultAppName that the
    // constructor starts with.
    m_appName = appName.isEmpty() ? TWQXkit2::LibraryName() : appName.trimmed();
    if (followsRule)
        m_defaultPath = defaultPathRule();
}

// Nothing is trimmed: a strPath that begins with "\" makes an invalid path.
QString cRegSettings::FullPath(const QString &strPath) const
{
    // With the default path "Software\C\A", "Panel" gives "Software\C\A\Panel" and an empty
    // strPath gives the default path itself.
    return strPath.isEmpty() ? m_defaultPath : m_defaultPath + u'\\' + strPath;
}

QVariant cRegSettings::GetSetting(const QString &strPath,
                                  const QString &Key,
                                  const QVariant &Default)
{
    return readValue(m_rootHKey, FullPath(strPath), Key, Default);
}

QVariant cRegSettings::GetKeyValue(HKeyRoot keyRoot,
                                   const QString &strPath,
                                   const QString &Key,
                                   const QVariant &Default)
{
    return readValue(keyRoot, strPath, Key, Default);
}

bool cRegSettings::SetSetting(const QString &strPath,
                              const QString &Key,
                              const QVariant &Setting,
                              bool IsNumberValue)
{
    return writeValue(m_rootHKey, FullPath(strPath), Key, Setting, IsNumberValue);
}

bool cRegSettings::SetKeyValue(quint32 keyRoot,
                               const QString &strPath,
                               const QString &Key,
                               const QVariant &Setting,
                               bool IsNumberValue)
{
    return writeValue(keyRoot, strPath, Key, Setting, IsNumberValue);
}

void cRegSettings::DeletePath(HKeyRoot keyRoot, const QString &strPath)
{
    // Any status other than Failed passes silently, so a caller who must know whether the key is
    // gone has to look for it afterwards.
    if (reg::deleteKey(keyRoot, strPath) == reg::Status::Failed)
        raiseStoreFailure(strPath);
}

void cRegSettings::DeleteKey(HKeyRoot keyRoot, const QString &strPath, const QString &Key)
{
    if (reg::deleteValue(keyRoot, strPath, Key) == reg::Status::Failed)
        raiseStoreFailure(strPath);
}

QStringList cRegSettings::GetAllSections(const QString &strPath)
{
    const auto found = reg::subkeyNames(m_rootHKey, FullPath(strPath));
    if (found.status == reg::Status::Failed)
        raiseStoreFailure(strPath);
    return found.value;
}

QList<QStringList> cRegSettings::GetAllSettings(const QString &strPath)
{
    const auto found = reg::values(m_rootHKey, FullPath(strPath));
    if (found.status == reg::Status::Failed)
        raiseStoreFailure(strPath);
    QList<QStringList> pairs;
    // A value whose type has no text form is still listed, with empty text, whereas GetSetting
    // would give its Default for it.
    for (const reg::NamedValue &v : found.value)
        pairs.append({v.name, valueText(v.value).value_or(QString())});
    return pairs;
}

} // namespace qx
