// The checks of opening a memo file: connection, configuration row, schema build (upgrade after
// asking, newer builds refused), database password and the file's identity. What it returns is
// handed to a new memo window; every refusal has been shown to the user.
#pragma once

#include "OpenedMemoFile.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace qx {

class MemoFileOpener final
{
public:
    // Asks for the password of the file titled title; storedPassword is Konfig.PassProt.
    // True when the user gave the right one.
    using Login = std::function<bool(const QString &title, const QString &storedPassword)>;

    explicit MemoFileOpener(Login login);

    // The checks; nothing in the file is changed by them, apart from an upgrade the user
    // agreed to.
    std::optional<OpenedMemoFile> Open(const QString &sPfad);

    // The memo window's set-up runs in one transaction of the file's connection (unless the
    // file is read-only): a set-up that fails leaves the file byte for byte as it was.
    static void BeginSetUp(const OpenedMemoFile &file);
    // After the set-up succeeded: a new file's identity and first stamps, the current build,
    // the commit, and the rollback journal for a file that came in another journal mode. The
    // opening's time limit is lifted.
    static void FinishOpening(platform::ado::Connection &db,
                              const OpenedMemoFile &file,
                              const QString &userId,
                              const QDateTime &when);

    // Why the file can only be read; empty when it can be written. SQLite writes its journal
    // beside the file, so its folder must be writable too.
    static QString ReadOnlyReason(const QString &path);
    // Answers ReadOnlyReason when set: tests run as root, who may write everything.
    inline static std::function<QString(const QString &path)> ReadOnlyProbe;

    // How long one statement of the opening (the checks and the memo window's set-up) may run
    // before the opening is cancelled: a damaged or hostile file must not hang it.
    inline static int StatementTimeLimitMs = 10000;
    // A file that a writer left open (its journal beside it) gets SQLite's quick check of every
    // page when it is at most this large (about half a second for the largest); every other
    // opening checks the header and the first pages of each table.
    inline static qint64 QuickCheckBytes = qint64(128) << 20;

    // The file name without its folder and a final ".qxr" (any letter case).
    static QString CaptionOf(const QString &path);
    // Every element of a never opened file, root and recycle bin included, gets the opening user
    // and the same time as its first and last edit.
    static void StampFirstOpen(platform::ado::Connection &db, const QString &userId, const QDateTime &when);

private:
    enum class Pass { Opened, Refused, Again };
    Pass openOnce(const QString &sPfad, std::optional<OpenedMemoFile> &result);
    bool askToUpgrade() const;

    Login m_login;
};

} // namespace qx
