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

    std::optional<OpenedMemoFile> Open(const QString &sPfad);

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
