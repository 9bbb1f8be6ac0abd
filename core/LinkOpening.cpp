/*
 * Turns the target of a link into something the desktop or the shell layer can open, or hands it
 * to the main window. Web and mail targets are completed first and then meet in openAddress, which
 * reports a refusal. File and folder targets go through OpenFileOrFolder, which reports a relative
 * path it cannot resolve. Memo links go to the Jump2Bookmark service, if one is set.
 */
#include "LinkOpening.h"

#include "FileHandling.h"
#include "FileHandlingDialogs.h"
#include "GlobalCompanions.h"
#include "GlobalMessages.h"
#include "MSubclass.h"
#include "MainWindowServices.h"

#include <platform/runtime/Trap.h>
#include <platform/shell/ShellExecute.h>

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qx::LinkOpening {

namespace {

enum : int { ExclamationOk = 48 };

const QString MailPrefix = u"mailto:"_s;

// A web or mail address that the desktop did not take is said, not passed over.
void openAddress(const QString &address)
{
    const int result = Global::ShellOpen(address, {}, u"Open"_s);
    // Cancelling is the user's own choice and gets no message.
    if (result == platform::shell::SeOk || result == platform::shell::SeCancelled)
        return;
    MSubclass::Hourglass(false);
    Global::ShowMsg(u"This address cannot be opened:\r\r"_s + address,
                    ExclamationOk,
                    u"The link cannot be opened."_s);
}

} // namespace

void OpenWebAddress(const QString &target)
{
    // Lower case serves the tests only: the address keeps its own letters, since a path behind the
    // host can depend on case.
    const QString lower = target.toLower();
    QString address = target;
    if (lower.startsWith(u"www."_s))
        address.prepend(u"http://"_s);
    else if (lower.startsWith(u"ftp."_s))
        address.prepend(u"ftp://"_s);
    openAddress(address);
}

QString MailAddressOf(const QString &target)
{
    QString address = target;
    // "MAILTO:name ?subject=Hi" becomes "name ?subject=Hi", then "name ", and only the trimming at
    // the end removes the blank that stood before the "?".
    address.remove(MailPrefix, Qt::CaseInsensitive);
    if (const qsizetype headers = address.indexOf(u'?'); headers >= 0)
        address.truncate(headers);
    return address.trimmed();
}

void OpenMailAddress(const QString &target)
{
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(MailAddressOf(target));
    openAddress(url.toString(QUrl::FullyEncoded));
}

bool FollowMemoLink(const QString &target, const std::function<bool()> &memoChange)
{
    // An empty memoChange counts as consent. True means that the memo could be left, even when no
    // jump service is set.
    if (memoChange && !memoChange())
        return false;
    if (const auto &jump = Global::MainWindowServicesInUse().Jump2Bookmark)
        jump(target);
    return true;
}

bool IsRelativePath(const QString &target)
{
    // A colon anywhere makes the target absolute, not just one after a drive letter; an empty
    // target counts as relative.
    return !target.startsWith(u'\\') && !target.startsWith(u'/') && !target.contains(u':');
}

bool OpenFileOrFolder(const QString &target)
{
    QString path = target;
    if (IsRelativePath(target)) {
        // Emptied first, so that a failed MakeAbsolutePath leaves an empty path for the check
        // below.
        path.clear();
        platform::IgnoreErrors([&] { path = FileHandling::MakeAbsolutePath(target); });
    }
    if (path.isEmpty()) {
        MSubclass::Hourglass(false);
        Global::ShowMsg(u"The relative Data Path could not be resolved.\r\r"_s + target,
                        ExclamationOk,
                        u"Error during file access."_s);
        return false;
    }
    // Programs and scripts are started only after the user agreed (the shell layer asks).
    FileHandling::ShellRunFile(path);
    return true;
}

bool CanPreview(const QString &target)
{
    return target.startsWith(u"L|M"_s) || target.startsWith(u"L|C"_s)
           || target.startsWith(u"L|T"_s);
}

} // namespace qx::LinkOpening
