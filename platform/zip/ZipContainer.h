// Zip containers that hold one document each: packing a file under its bare name (AES-256 when
// a password is given), checking a member by reading it in full, and extracting one exact member.
// Writers never leave a half-written container: the zip is made under a temporary name in the
// target's folder and renamed over the target only once it is complete and verified. What they
// write gets the mode the umask gives (0666 & ~umask), as any file the user saves.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qx::platform::zip {

// Percentage (0..100) of the running operation; called on the calling thread.
using Progress = std::function<void(int percent)>;

// The results of CRCCheck, as the program's callers know them.
enum CrcResult : int {
    CrcIntact = 0,
    CrcUnreadable = 1,   // the member's data, its checksum or the password is wrong
    CrcNoContainer = -1, // the container is missing or no zip
    CrcNoMember = -2,    // the container holds no member of that name
    CrcNotEncrypted = 2, // the member is not encrypted with AES-256
    CrcSizeDiffers = 3,  // the member holds other than the size recorded for it
};

// Packs sourcePath, stored under its bare file name, into a new zip at containerPath (which it
// replaces when the new zip is complete and IsPackedAsMeant). An empty password stores the
// member unencrypted. False, with error set, when nothing was replaced.
bool ZipOneFile(const QString &containerPath,
                const QString &sourcePath,
                const QString &password,
                const Progress &progress = {},
                QString *error = nullptr);

// The first half of ZipOneFile for callers that must record the container before it replaces
// the old one: packs sourcePath into a new zip under a unique name beside containerPath and
// returns that name ("" with error set on failure). The caller checks it (IsPackedAsMeant),
// then renames it into place with ReplaceContainer or PlaceContainer, or removes it.
QString ZipToTemporary(const QString &containerPath,
                       const QString &sourcePath,
                       const QString &password,
                       const Progress &progress = {},
                       QString *error = nullptr);

// The check after packing, in the same pass: libzip checksums the data as it writes it, so
// only the directory is read (no key is derived again). True when the zip holds exactly the
// one member of size bytes, encrypted with AES-256 when a password is given, else plain.
bool IsPackedAsMeant(const QString &containerPath,
                     const QString &memberName,
                     qint64 size,
                     const QString &password);

// Renames temporaryPath over containerPath in one step: readers see the old or the new one.
bool ReplaceContainer(const QString &temporaryPath, const QString &containerPath);
// Renames temporaryPath to containerPath only when no file of that name exists; false leaves
// both as they were.
bool PlaceContainer(const QString &temporaryPath, const QString &containerPath);

// The largest member Extract writes, unless the caller gives its own bound.
inline constexpr qint64 DefaultMaxMemberSize = qint64(4) * 1024 * 1024 * 1024;

// Reads the member in full, checking its checksum (and, with AES, its authentication code).
// A member recorded as larger than maxSize is not read: CrcSizeDiffers.
int CRCCheck(const QString &containerPath,
             const QString &memberName,
             const QString &password,
             qint64 maxSize = DefaultMaxMemberSize);

// Whether a member of size bytes, stored in packedSize bytes, may be read at all.
using SizeCheck = std::function<bool(qint64 size, qint64 packedSize)>;

// The bytes of the member named exactly memberName, read straight into memory and checked as
// CRCCheck does. Nothing when the sizes the container records for it pass maxSize or accept
// refuses them, which is judged before anything is inflated; the read stops at the recorded
// size, so a member that inflates beyond it is refused too.
std::optional<QByteArray> ReadMember(const QString &containerPath,
                                     const QString &memberName,
                                     const QString &password,
                                     qint64 maxSize,
                                     const SizeCheck &accept = {});

// Extracts the member named exactly memberName (a bare file name: names with folders, "..",
// or an absolute path are refused) into targetFolder, overwriting a file of that name. The
// file appears only once it is complete and intact. Returns the number of files extracted
// (0 or 1).
int Extract(const QString &containerPath,
            const QString &memberName,
            const QString &targetFolder,
            const QString &password,
            qint64 maxSize = DefaultMaxMemberSize,
            const Progress &progress = {},
            QString *error = nullptr);

// Extracts an archive document in one pass, as Extract does, and refuses any container the
// archive did not write: the member must be encrypted with AES-256 and hold recordedSize bytes,
// and no more than that is ever written. Its checksum and authentication code are checked in
// the same pass. Returns a CrcResult: CrcIntact when the file is in targetFolder.
int ExtractDocument(const QString &containerPath,
                    const QString &memberName,
                    const QString &targetFolder,
                    const QString &password,
                    qint64 recordedSize,
                    const Progress &progress = {});

// Packs the files under their bare names, unencrypted, with the archive comment, into a new zip
// that replaces containerPath once it is complete and every member reads back intact. False,
// with error set, when nothing was replaced (an existing file stays as it was).
bool ZipFiles(const QString &containerPath,
              const QStringList &sourcePaths,
              const QByteArray &comment,
              QString *error = nullptr);

// The archive comment of a zip; empty for none or for no zip.
QByteArray ArchiveComment(const QString &containerPath);

// The names of a zip's members, in their order; empty for no zip.
QStringList MemberNames(const QString &containerPath);

// True for a bare file name that can be a container member: no folder part, not "." or "..".
bool IsBareMemberName(const QString &name);

} // namespace qx::platform::zip
