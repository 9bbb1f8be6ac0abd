// LIKE that ignores case for every letter, not only ASCII (internal to the SQLite backend).
#pragma once

#include <QStringView>

#include <optional>

struct sqlite3;

namespace qx::platform::ado {

// "%" any run, "_" one character; escape (when given) makes the next pattern character literal.
// Case is compared after Unicode case folding.
bool unicodeLike(QStringView pattern, QStringView text, std::optional<char32_t> escape = {});

// Replaces SQLite's ASCII-only like(X,Y) and like(X,Y,Z) on this connection.
int registerUnicodeLike(sqlite3 *db);

} // namespace qx::platform::ado
