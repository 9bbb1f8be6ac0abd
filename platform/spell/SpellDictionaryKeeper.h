// The dictionary of a program run's spell checks: opened by the first check and kept open for
// the next ones, since opening one reads and indexes megabytes of word lists.
#pragma once

#include "SpellDictionary.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qx::platform::spell {

class SpellDictionaryKeeper final
{
public:
    SpellDictionaryKeeper();
    ~SpellDictionaryKeeper();
    SpellDictionaryKeeper(const SpellDictionaryKeeper &) = delete;
    SpellDictionaryKeeper &operator=(const SpellDictionaryKeeper &) = delete;

    // The dictionary of the locale (empty: the system's) from SpellDictionary::Folders(): the
    // one kept, unless the locale or the folders changed since it was opened. One that could
    // not be opened is not kept: a dictionary installed meanwhile is found by the next check.
    const SpellDictionary &dictionary(const QString &locale = {});

private:
    std::unique_ptr<SpellDictionary> m_dictionary;
    QString m_locale;
    QStringList m_folders;
};

} // namespace qx::platform::spell
