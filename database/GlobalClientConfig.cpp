/*
 * Builds, writes and reads the three-line client configuration whose scrambled first line carries
 * the SQL Server login. Compose checks the fields and yields the bytes, and Write puts them on
 * disk with a mode that depends on the password. ReadClientConfig goes the other way: it bounds
 * the read, splits the lines, unscrambles and parses the first, fills the shared ClientConfig and
 * only then calls ConnectSQLMemoDB, which takes its login from entry 0. Both directions must agree
 * on the CR LF line ends, Windows-1252 and ConfigParameterSet().
 */
#include "GlobalClientConfig.h"
#include "DatabaseMessages.h"
#include "GlobalNetworkStart.h"
#include "GlobalScrambler.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/OutsideFile.h>
#include <platform/runtime/Win1252.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <core/ProgramFolder.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace qx::ClientConfigFile {

namespace {

const QString CrLf = u"\r\n"_s;

// Stricter than SplitLines, which ends a line only at the pair CR LF: a lone CR or LF counts here
// too.
bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

QString PathIn(const QString &programFolder)
{
    return programFolder + u"/"_s + FileName;
}

std::optional<ConnectionText> ParseConnectionText(const QString &text)
{
    // split keeps empty parts, so "srv||" gives three fields with an empty user and password and
    // is accepted, while "srv|me" gives two and is rejected.
    const QStringList fields = text.split(u'|');
    if (fields.size() < 3 || fields.at(0).isEmpty())
        return std::nullopt;
    return ConnectionText{fields.at(0), fields.at(1), fields.at(2)};
}

Lines SplitLines(const QString &text)
{
    Lines lines;
    qsizetype start = 0;
    // Text behind the last CR LF is dropped: "a\r\nb" gives line[0] = "a" and complete = 1, and
    // line[1] stays empty. Anything after the third line end is not looked at.
    for (QString &line : lines.line) {
        const qsizetype end = text.indexOf(CrLf, start);
        if (end < 0)
            break;
        line = text.mid(start, end - start);
        ++lines.complete;
        start = end + 2;
    }
    return lines;
}

bool ReadableByOthers(const QString &path)
{
    return QFileInfo(path).permissions().testFlag(QFileDevice::ReadOther);
}

Result<QByteArray> Compose(const ConnectionText &text, const QString &line2, const QString &line3)
{
    // A separator inside a field would shift the fields on reading: the user "a|b" would come back
    // as user "a" with password "b".
    for (const QString *field : {&text.server, &text.user, &text.password}) {
        if (field->contains(u'|') || holdsLineBreak(*field))
            return Failure{u"Invalid connection data"_s,
                           u"Server, user and password must not contain \"|\" or a line break."_s};
    }
    if (text.server.isEmpty())
        return Failure{u"Invalid connection data"_s, u"The server is missing."_s};
    if (holdsLineBreak(line2) || holdsLineBreak(line3))
        return Failure{u"Invalid connection data"_s, u"Lines 2 and 3 must be single lines."_s};
    const QString plain = text.server + u"|"_s + text.user + u"|"_s + text.password;
    // The file is in the Windows code page: a character it lacks would come back as "?".
    for (const QString *part : {&plain, &line2, &line3}) {
        if (platform::FromWin1252(platform::ToWin1252(*part)) != *part)
            return Failure{u"Invalid connection data"_s,
                           u"The connection data hold characters that the file cannot store."_s};
    }
    QString scrambled;
    try {
        // Encrypt raises ComError, for example on a text that is too long; it becomes a Failure
        // here, so that callers have one kind of error to handle.
        scrambled = Global::Encrypt(plain, Global::ConfigParameterSet());
    } catch (const platform::ComError &e) {
        return Failure{u"Invalid connection data"_s, e.Description};
    }
    if (scrambled.contains(CrLf))
        return Failure{
                u"Invalid connection data"_s,
                u"The scrambled connection text would contain a line end; please choose another "
                "password."_s};
    // The last line gets its CR LF too, because the reader counts a line only by its end: with
    // line2 and line3 empty the file still has three complete lines.
    const QByteArray bytes = platform::ToWin1252(scrambled + CrLf + line2 + CrLf + line3 + CrLf);
    return bytes;
}

Result<void> Write(const QString &path,
                   const ConnectionText &text,
                   const QString &line2,
                   const QString &line3)
{
    const Result<QByteArray> bytes = Compose(text, line2, line3);
    if (!bytes)
        return bytes.failure();
    const Failure notWritten{u"The client configuration could not be written."_s, path};
    // A private temp file beside the target, renamed over it: the file is never half-written
    // and never readable by others before its mode is set.
    QTemporaryFile temp(QFileInfo(path).absolutePath() + u"/.QXClient-XXXXXX"_s);
    // The flush brings out write errors that buffering would hide until after the rename. On this
    // and the later early returns the destructor of temp deletes the temp file.
    if (!temp.open() || temp.write(*bytes) != bytes->size() || !temp.flush())
        return notWritten;
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                    | QFileDevice::ReadGroup;
    // Has to match the test in ReadClientConfig, which refuses a file that holds a password and is
    // readable by others. A user name without a password does not restrict the mode.
    if (text.password.isEmpty())
        mode |= QFileDevice::ReadOther;
    if (!temp.setPermissions(mode))
        return notWritten;
    temp.close();
    // QFile::rename would refuse an existing target, whereas the POSIX rename replaces it in one
    // step. It works only within one file system, which is why the temp file is created in the
    // target's folder.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(path).constData())
        != 0)
        return notWritten;
    // Only after the rename has succeeded: until then the destructor must still clear away the
    // temp file.
    temp.setAutoRemove(false);
    return {};
}

} // namespace qx::ClientConfigFile

namespace qx::Global {

namespace {

// A workstation with this file is meant to be a network client: a file that cannot be used
// is told, so that nobody wonders where the server's memo databases went.
void reportDamagedFile(const QString &path, const QString &why)
{
    DatabaseMessages::Show(u"The client configuration file cannot be used: "_s + why + u"."_s
                                   + u"\r\r"_s + path + u"\r\r"_s
                                   + u"Quillbox starts without the connection to the SQL Server. "
                                     u"Please have the file written again with quillboxadm."_s,
                           DatabaseMessages::vbExclamation,
                           u"Quillbox SQL-Connecting"_s);
}

// QXClient.cfg holds three short lines.
constexpr qint64 MaxFileBytes = 64 * 1024;

void refuseReadableFile(const QString &path)
{
    DatabaseMessages::Show(
            u"The client configuration file can be read by every user of this computer:"_s
                    + u"\r\r"_s + path + u"\r\r"_s
                    + u"It holds the password of the SQL Server login, so Quillbox does not use "
                      u"it. Please let "
                      "only its owner and group read it, or leave user and password empty so that "
                      "every "
                      "user logs in with his own account."_s,
            DatabaseMessages::vbExclamation,
            u"Quillbox SQL-Connecting"_s);
}

} // namespace

void ReadClientConfig(const QString &programFolder)
{
    const QString path = ClientConfigFile::PathIn(programFolder);
    // Three empty entries first, so that an early return leaves nothing from an earlier read and
    // the assignments to entries 0 to 2 have their places.
    ClientConfig = QStringList(3);
    QString text;
    {
        QFile file(path);
        if (!file.exists())
            return; // deleted since the start looked: no network client any more
        if (file.size() > MaxFileBytes) {
            reportDamagedFile(path, u"it is far larger than a client configuration"_s);
            return;
        }
        // Regular files only, never past the bound, whatever the size said a moment ago.
        const platform::OutsideRead read = platform::ReadOutsideFile(path, MaxFileBytes);
        if (!read.ok()) {
            reportDamagedFile(path, u"it cannot be read ("_s + read.Error + u")"_s);
            return;
        }
        text = platform::FromWin1252(read.Bytes);
    }
    const ClientConfigFile::Lines lines = ClientConfigFile::SplitLines(text);
    if (lines.complete < 1) {
        reportDamagedFile(path, u"its first line does not end with a line break (CR LF)"_s);
        return;
    }
    QString connectionText;
    try {
        connectionText = Decrypt(lines.line[0], ConfigParameterSet());
    } catch (const platform::ComError &) {
        reportDamagedFile(path, u"its connection data cannot be unscrambled"_s);
        return;
    }
    const auto fields = ClientConfigFile::ParseConnectionText(connectionText);
    // Tested before anything is stored, so a refused password does not get into ClientConfig.
    if (fields && !fields->password.isEmpty() && ClientConfigFile::ReadableByOthers(path)) {
        refuseReadableFile(path);
        return;
    }
    // From here on ClientConfig keeps what was read even if the rest fails: a file with two
    // complete lines leaves entries 0 and 1 filled, but the network start is not run.
    ClientConfig[0] = connectionText;
    if (!fields) {
        // The network start could only say that there is no connection.
        reportDamagedFile(path, u"its connection data name no server"_s);
        return;
    }
    if (lines.complete < 2) {
        reportDamagedFile(path, u"it ends after its first line"_s);
        return;
    }
    ClientConfig[1] = lines.line[1];
    if (lines.complete < 3) {
        reportDamagedFile(path, u"it ends after its second line"_s);
        return;
    }
    ClientConfig[2] = lines.line[2];
    ConnectSQLMemoDB(/*Silent*/ false);
}

void ReadClientConfig()
{
    ReadClientConfig(ProgramFolder());
}

} // namespace qx::Global
