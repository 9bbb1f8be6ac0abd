// A downloaded update that waits in the update folder, and its hand-over to the update
// launcher. The setup is handed over only when its bytes match the checksum of the version
// file: whoever can write into a (shared) update folder must not make this program run code.
#pragma once

#include <core/Result.h>

#include <QString>

namespace qx::PendingUpdate {

// keep-in-sync: update-setup-name
inline constexpr char SetupName[] = "QXUpdate.exe";

// A version file "|QX4|<build>|…" of this product's major version.
bool IsOfThisMajorVersion(const QString &versionText);
// Its third "|"-field as a number; 0 when there is none.
double BuildNumber(const QString &versionText);
// The setup's SHA-256 (lower-case hex) that the version file names in a field
// "sha256=<64 hex digits>"; "" when it names none.
QString SetupChecksum(const QString &versionText);

// True when the update folder's version file is of this major version and carries a higher
// build than the program folder's.
// The start-up's quiet check: after an update the folder holds the installed version itself.
bool UpdateWaits(const QString &updateFolder, const QString &programFolder);

// Refuses a waiting version text whose build is not higher than the installed one's, with the
// reason as the start-up and the launcher show it.
[[nodiscard]] Result<void> NewerBuild(const QString &waitingText,
                                      const QString &installedText,
                                      const QString &updateFolder);

// The checks before the hand-over: a folder that others may write into, a version file without
// the publisher's valid signature under publisherKey (UpdateSignature.h), and a setup whose
// checksum is missing or differs are refused with the reason.
[[nodiscard]] Result<QString> VerifiedSetup(const QString &updateFolder,
                                            const QByteArray &publisherKey);

// Starts the launcher (program folder + "/kickoff") with "Update0" followed by the folder, in
// the root folder; true when it started.
bool StartLauncher(const QString &programFolder, const QString &updateFolder);

} // namespace qx::PendingUpdate
