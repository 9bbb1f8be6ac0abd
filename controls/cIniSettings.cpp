/*
 * Reads, writes, deletes and lists the entries of one INI file through a set of current values.
 * The public calls put their arguments into CurSection, CurKey and CurDefault, and the private
 * helpers work from these fields. Reads, writes and deletions leave their outcome in LastResult,
 * which Succeeded tests, so it must be asked before the next of them runs. Because the calls share
 * this state, one object must not be used from two threads at once.
 */
#include "cIniSettings.h"

#include "IniValue.h"

#include <platform/ini/PrivateProfile.h>

namespace qx {

namespace {

// Counts the closing zero, which leaves room for 254 characters of text.
constexpr int ValueBufferSize = 255;
constexpr int ListBufferSize = 8192;

// The profile functions deliver a list as names each followed by a zero character, cut to
// two less than the buffer: a name cut short has no zero after it and is dropped.
QStringList namesFittingBuffer(const QStringList &names, bool skipEmpty)
{
    QString delivered;
    for (const QString &name : names)
        delivered += name + QChar(0);
    // The zeros count too: 8191 characters pass whole, while 8192 are cut to 8190 and the last
    // name loses its zero.
    if (delivered.size() > ListBufferSize - 1)
        delivered.truncate(ListBufferSize - 2);
    QStringList result;
    qsizetype start = 0;
    for (qsizetype zero = delivered.indexOf(QChar(0)); zero >= 0;
         start = zero + 1, zero = delivered.indexOf(QChar(0), start)) {
        const QString name = delivered.mid(start, zero - start);
        if (!(skipEmpty && name.isEmpty()))
            result.append(name);
    }
    return result;
}

} // namespace

QString cIniSettings::ReadValue()
{
    const QString text = TWQXkit2::ReadProfileString(m_Path,
                                                     CurSection,
                                                     CurKey,
                                                     CurDefault,
                                                     ValueBufferSize);
    // The length doubles as the success mark, so an empty value counts as not found and GetSetting
    // answers with Default.
    LastResult = int(text.size());
    return text;
}

void cIniSettings::WriteValue(const QString &text)
{
    QString clean = text;
    clean.remove(QChar(0));
    LastResult = platform::ini::WriteValue(m_Path, CurSection, CurKey, clean) ? 1 : 0;
}

QStringList cIniSettings::ListKeys()
{
    return namesFittingBuffer(platform::ini::KeyNames(m_Path, CurSection), /*skipEmpty*/ false);
}

QStringList cIniSettings::ListSections()
{
    return namesFittingBuffer(platform::ini::SectionNames(m_Path), /*skipEmpty*/ true);
}

QString cIniSettings::GetSetting(const QString &Section, const QString &Key, const QString &Default)
{
    CurSection = Section;
    CurKey = Key;
    CurDefault = Default;
    const QString text = ReadValue();
    return Succeeded() ? text : Default;
}

bool cIniSettings::SaveSetting(const QString &Section, const QString &Key, const QString &Setting)
{
    CurSection = Section;
    CurKey = Key;
    WriteValue(Setting);
    return Succeeded();
}

bool cIniSettings::DeleteSetting(const QString &Section, const QString &Key)
{
    CurSection = Section;
    bool removed = false;
    // An empty Key removes the whole section; CurKey then keeps its earlier value.
    if (!Key.isEmpty()) {
        CurKey = Key;
        removed = platform::ini::RemoveKey(m_Path, CurSection, CurKey);
    } else {
        removed = platform::ini::RemoveSection(m_Path, CurSection);
    }
    LastResult = removed ? 1 : 0;
    return Succeeded();
}

QVariant cIniSettings::GetAllSettings(const QString &Section)
{
    CurSection = Section;
    const QStringList keys = ListKeys();
    if (keys.isEmpty())
        return {};
    QVariantList rows;
    for (const QString &key : keys) {
        CurKey = key;
        // The inner list is wrapped in a QVariant on purpose: appended as a plain QVariantList,
        // its two elements would be added to rows one by one instead of as one row.
        rows.append(QVariant(QVariantList{key, ReadValue()}));
    }
    return rows;
}

QVariant cIniSettings::GetAllSections()
{
    const QStringList sections = ListSections();
    if (sections.isEmpty())
        return {};
    return sections;
}

} // namespace qx
