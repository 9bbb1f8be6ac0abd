// Stored database and memo passwords: salted hashes (Argon2id through libsodium). "-", NULL and
// "" stored mean "no password"; values stored by older versions are still recognised.
#pragma once

#include <QString>
#include <QVariant>

namespace qx::DatabasePassword {

enum class Store {
    File,   // Konfig.PassProt of a memo file; old values held the password as typed
    Server, // DBList.PWD and memo passwords; old values were scrambled with the password set
};

// The value to store for password; "-" or "" mean none ("-" for a file, "" on the server).
QString StoredForm(const QString &password, Store store);

// True when stored holds no password.
bool IsNone(const QVariant &stored);

// True when password (none: "-" or "") equals what stored holds, letter case counting.
bool Matches(const QVariant &stored, const QString &password, Store store);

// Work factors of new hashes: settings "PwdHashOps" and "PwdHashMem" (bytes), by default
// libsodium's interactive limits. Tests lower them for speed; verification reads the factors
// from the stored hash, so a change never invalidates stored values.
struct Limits
{
    unsigned long long ops = 0;
    size_t memory = 0;
};
Limits CurrentLimits();
void OverrideLimits(const Limits &limits); // {0, 0} puts the settings back

} // namespace qx::DatabasePassword
