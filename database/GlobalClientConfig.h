// The client configuration file QXClient.cfg that makes a workstation a network client: its
// reader Global.ReadClientConfig and the writer of the administration program.
#pragma once

#include <core/Result.h>

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace qx::ClientConfigFile {

inline const QString FileName = QStringLiteral("QXClient.cfg");

// The file in a program folder.
QString PathIn(const QString &programFolder);

// The first line unscrambled: "server|user|password". User and password both empty log in with
// the operating-system user's own account (the server authenticates it).
struct ConnectionText
{
    QString server;
    QString user;
    QString password;
};

// The three fields of a connection text (a fourth and more are ignored); nothing when the text
// holds fewer fields or no server, so that no half-read text ever reaches the server as
// credentials.
std::optional<ConnectionText> ParseConnectionText(const QString &text);

// The lines of the file's text, each taken only when its CR LF was found.
struct Lines
{
    std::array<QString, 3> line;
    int complete = 0; // how many lines ended with CR LF (0 to 3)
};
Lines SplitLines(const QString &text);

// True when users other than the owner and the file's group may read the file.
bool ReadableByOthers(const QString &path);

// The file's bytes as the administration program writes them (line 1 scrambled with the
// configuration parameter set, Windows-1252). Fails when a field holds "|" or a line end, or
// when the scrambled line would hold a CR LF (the reader ends line 1 there).
[[nodiscard]] Result<QByteArray> Compose(const ConnectionText &text,
                                         const QString &line2 = {},
                                         const QString &line3 = {});

// Writes the file in one step (never half-written). A file that holds a password is readable
// by its owner and group only; one without a password by everybody.
[[nodiscard]] Result<void> Write(const QString &path,
                                 const ConnectionText &text,
                                 const QString &line2 = {},
                                 const QString &line3 = {});

} // namespace qx::ClientConfigFile

namespace qx::Global {

// Reads QXClient.cfg of the program folder into Global::ClientConfig and runs the network
// start (ConnectSQLMemoDB). A file that cannot be used (unreadable, a missing line end, data
// that cannot be unscrambled) stops it with a message, keeping what was read; so does a file
// that holds a password and that others can read.
void ReadClientConfig();
void ReadClientConfig(const QString &programFolder);

} // namespace qx::Global
