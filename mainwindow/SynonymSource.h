// What the synonyms menu needs of a thesaurus: one look-up of one word per opening.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qx {

class SynonymSource
{
public:
    virtual ~SynonymSource() = default;

    // The synonyms of the word in the thesaurus's order; empty when it knows none. A failing
    // look-up reports itself and finds nothing.
    virtual QStringList SuchSyn(const QString &word) = 0;
};

// Opens the thesaurus for one look-up; it closes again when the source goes.
using SynonymSourceFactory = std::function<std::unique_ptr<SynonymSource>()>;

// A thesaurus that knows no word: the menu then offers only "(No Suggestions)".
std::unique_ptr<SynonymSource> NoThesaurus();

} // namespace qx
