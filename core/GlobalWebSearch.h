// The web look-up of a piece of the user's text: an encyclopedia article, a web search or an
// online thesaurus, opened in the browser.
#pragma once

#include <QString>

namespace qx::Global {

// The text as a look-up sends it: line breaks and blanks as one "+" between the words, "&"
// removed, and (for texts over two characters) characters below code 64 trimmed at both ends.
QString WebSearchText(const QString &text);

// The address that looks cleaned (a WebSearchText) up with the service of kind: "WikiSuche"
// the encyclopedia, "GoogleSuche" the search engine, any other kind the online thesaurus.
// Each word is percent-encoded. Empty when the service's address (a setting) is no http or
// https address.
QString WebSearchAddress(const QString &cleaned, const QString &kind);

// The service's address that the look-up of kind appends the text to; its setting's value.
QString WebSearchService(const QString &kind);

// Cleans the text, checks its length (1 to 200 characters) and opens the look-up in the
// browser; a text that is empty or too long gets its message instead.
void WebSearch(const QString &text, const QString &kind);

} // namespace qx::Global
