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

// The setting that holds the publisher's public key as 64 hex digits.
inline constexpr char PublisherKeySetting[] = "UpdatePublisherKey";
// The project's public key, the setting's default.
QString DefaultPublisherKey();
// The key of a setting's text; empty when it is no 32-byte hex key.
QByteArray PublisherKey(const QString &settingText);

// Checks a detached signature of message under publicKey.
[[nodiscard]] Result<void> VerifyDetached(const QByteArray &message,
                                          const QByteArray &signature,
                                          const QByteArray &publicKey);

// Checks the version file's bytes against the signature file beside it.
[[nodiscard]] Result<void> VerifyVersionFile(const QString &versionFilePath,
                                             const QByteArray &publicKey);

} // namespace qx::UpdateSignature
