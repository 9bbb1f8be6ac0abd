/*
 * Reopens the dictionary only when the resolved locale or the folders differ from those of the
 * last opening, or when that opening failed.
 */
#include "SpellDictionaryKeeper.h"

#include <QLocale>

namespace qx::platform::spell {

SpellDictionaryKeeper::SpellDictionaryKeeper() = default;
SpellDictionaryKeeper::~SpellDictionaryKeeper() = default;

const SpellDictionary &SpellDictionaryKeeper::dictionary(const QString &locale)
{
    const QString wanted = locale.isEmpty() ? QLocale::system().name() : locale;
    const QStringList folders = SpellDictionary::Folders();
    if (!m_dictionary || !m_dictionary->isOpen() || wanted != m_locale || folders != m_folders) {
        // Destroys the previous dictionary, so a reference returned earlier must not be used after
        // this.
        m_dictionary = std::make_unique<SpellDictionary>(wanted, folders);
        m_locale = wanted;
        m_folders = folders;
    }
    return *m_dictionary;
}

} // namespace qx::platform::spell
