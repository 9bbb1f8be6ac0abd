/*
 * Decides whether an update folder holds a higher build than the installed one, and checks the
 * setup before it is handed over. UpdateWaits reads both version files and leaves the comparison
 * to NewerBuild. VerifiedSetup goes from the folder's permissions over the signature and the
 * checksum field to the setup's own bytes, stops at the first refusal and otherwise returns the
 * setup's path. It does not compare builds, and StartLauncher makes none of these checks itself.
 */
#include "PendingUpdate.h"
#include "FileHandling.h"
#include "GlobalText.h"
#include "UpdateSignature.h"

#include <platform/runtime/OutsideFile.h>
#include <platform/runtime/VBConvert.h>
#include <platform/shell/Programs.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace qx::PendingUpdate {

namespace {

QString versionTextIn(const QString &folder)
{
    return FileHandling::ReadTextFile(folder + u"/ver.txt"_s, /*checkExists*/ true);
}

const QString RefusedTitle = u"The downloaded update is not installed."_s;

} // namespace

bool IsOfThisMajorVersion(const QString &versionText)
{
    return versionText.startsWith(u"|QX4"_s);
}

double BuildNumber(const QString &versionText)
{
    const QString field = Global::GetField(versionText, 3, u"|"_s);
    // The PipeEnd mark counts as build 0, so such a text never beats an installed build of 0 or
    // more.
    return field == Global::PipeEnd ? 0 : platform::vb::Val(field);
}

// keep-in-sync: update-checksum
QString SetupChecksum(const QString &versionText)
{
    static const QRegularExpression field(u"^\\s*sha256=([0-9a-fA-F]{64})\\s*$"_s);
    const QStringList fields = versionText.split(u'|');
    // In "|QX4|1200|sha256=..." the split gives "", "QX4", "1200" and the checksum field, so index
    // 3 is the first place after the build. Fields of another form are skipped, and the first
    // match wins.
    for (qsizetype i = 3; i < fields.size(); ++i) {
        const QRegularExpressionMatch match = field.match(fields[i]);
        if (match.hasMatch())
            return match.captured(1).toLower();
    }
    return {};
}

Result<void> NewerBuild(const QString &waitingText,
                        const QString &installedText,
                        const QString &updateFolder)
{
    // Equal builds are refused as well: 1200 waiting against 1200 installed is no update, while
    // 1201 is one.
    if (IsOfThisMajorVersion(waitingText) && BuildNumber(waitingText) > BuildNumber(installedText))
        return {};
    return Failure{RefusedTitle,
                   u"The update in %1 is build %2, not higher than the installed build %3."_s
                           .arg(updateFolder)
                           .arg(BuildNumber(waitingText))
                           .arg(BuildNumber(installedText))};
}

bool UpdateWaits(const QString &updateFolder, const QString &programFolder)
{
    // The explicit bool() is needed because Result converts only on request; the reason for a
    // refusal is dropped here.
    return bool(NewerBuild(versionTextIn(updateFolder), versionTextIn(programFolder), updateFolder));
}

Result<QString> VerifiedSetup(const QString &updateFolder, const QByteArray &publisherKey)
{
    const QFileInfo folder(updateFolder);
    if (folder.permissions() & QFile::WriteOther)
        return Failure{RefusedTitle,
                       u"Everybody may write into the update folder %1."_s.arg(updateFolder)};
    const Result<void> signedByPublisher
            = UpdateSignature::VerifyVersionFile(updateFolder + u"/ver.txt"_s, publisherKey);
    // The title is replaced by the common one, so every refusal from this function reads alike and
    // only the detail differs.
    if (!signedByPublisher)
        return Failure{RefusedTitle, signedByPublisher.failure().detail};
    // Taken from the version file only after its signature has held, since the checksum is worth
    // no more than the file that names it.
    const QString expected = SetupChecksum(versionTextIn(updateFolder));
    if (expected.isEmpty())
        return Failure{RefusedTitle,
                       u"The version file in %1 names no checksum of the setup."_s.arg(
                               updateFolder)};
    const QString setup = updateFolder + u'/' + QString::fromLatin1(SetupName);
    // Hashed as it is read; a FIFO or a device there is no setup (and would hang the start).
    if (const QString why = platform::NotARegularFile(setup); !why.isEmpty())
        return Failure{RefusedTitle, why};
    // addData reads the open file to its end in pieces, so a large setup is not held in memory; a
    // read error makes it return false.
    QFile file(setup);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return Failure{RefusedTitle, u"The setup %1 cannot be read."_s.arg(setup)};
    // toHex writes lower-case digits and SetupChecksum lowers its result, so a plain comparison is
    // enough.
    if (QString::fromLatin1(hash.result().toHex()) != expected)
        return Failure{RefusedTitle, u"The setup %1 does not match its checksum."_s.arg(setup)};
    return setup;
}

bool StartLauncher(const QString &programFolder, const QString &updateFolder)
{
    // One argument, no shell: the folder comes from a setting.
    return platform::shell::StartProgram(programFolder + u"/kickoff"_s,
                                         {u"Update0"_s + updateFolder},
                                         u"/"_s);
}

} // namespace qx::PendingUpdate
