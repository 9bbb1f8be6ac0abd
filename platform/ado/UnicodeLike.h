// LIKE that ignores case for every letter, not only ASCII (internal to the SQLite backend).
#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <optional>

struct sqlite3;

namespace qx::platform::ado {

// "%" any run, "_" one character; escape (when given) makes the next pattern character literal.
// Case is compared after Unicode case folding.
bool unicodeLike(QStringView pattern, QStringView text, std::optional<char32_t> escape = {});

// The same on UTF-8 text, as SQLite hands it over: pattern and text that are both ASCII are
// matched on their bytes (nothing to fold but A-Z), anything else as above.
bool utf8Like(QByteArrayView pattern, QByteArrayView text, std::optional<char32_t> escape = {});

// Replaces SQLite's ASCII-only like(X,Y) and like(X,Y,Z) on this connection.
int registerUnicodeLike(sqlite3 *db);

} // namespace qx::platform::ado
