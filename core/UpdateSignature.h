// The publisher's detached Ed25519 signature over an update's version file. The version file
// names the setup's checksum, so only a signed one may decide what code runs: whoever can
// answer for the update server, or write into an update folder, cannot sign.
#pragma once

#include <core/Result.h>

#include <QByteArray>
#include <QString>

namespace qx::UpdateSignature {

// The signature lies beside the version file: "ver.txt" + ".sig", 64 raw bytes.
inline constexpr char SignatureSuffix[] = ".sig";
inline constexpr qsizetype SignatureSize = 64;
inline constexpr qsizetype PublicKeySize = 32;

// The file in the program folder that may hold another publisher's key as 64 hex digits.
inline constexpr char PublisherKeyFile[] = "publisher.key";

// The publisher's public key, built into every program of the chain.
QByteArray BuiltInPublisherKey();
// The key every program of the chain checks updates with: the built-in one, unless the
// program folder holds a key file that only its owner can write (a regular file, no link, in
// a folder that no other user may write either). Never from the settings or the environment:
// whoever may write those must not decide what code runs.
QByteArray PublisherKey(const QString &programFolder);
// The key of a text of 64 hex digits; empty when it is none.
QByteArray KeyFromHex(const QString &text);

// Test binaries sign with a key of their own; empty returns to the real one.
void SetTestPublisherKey(const QByteArray &key);

// Checks a detached signature of message under publicKey.
[[nodiscard]] Result<void> VerifyDetached(const QByteArray &message,
                                          const QByteArray &signature,
                                          const QByteArray &publicKey);

// Checks the version file's bytes against the signature file beside it.
[[nodiscard]] Result<void> VerifyVersionFile(const QString &versionFilePath,
                                             const QByteArray &publicKey);

} // namespace qx::UpdateSignature
