/*
 * Sends a start argument as UTF-8 to the running instance and, on the receiving side, sorts it by
 * form: a memo link, a .qxr database, a .qxo memo document or anything else. StartSubclass opens
 * the channel on one window, and what arrives there goes to OnCopyData, which puts the text into
 * Global::StartArgument for the steps that follow. A link has to pass MemoLinkProblem before it is
 * acted on. Databases and links then go through the save question, and a database that is already
 * open is activated instead of opened again.
 */
#include "ModSubClass.h"
#include "FormXtend.h"
#include "Global.h"
#include "GlobalMessages.h"
#include "GlobalText.h"
#include "MainWindowServices.h"

#include <platform/ipc/CopyDataSender.h>
#include <platform/ipc/CopyDataWindow.h>

#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace qx::ModSubClass {

namespace {

struct ModuleState
{
    QPointer<QWidget> extendedWindow;
    std::unique_ptr<platform::ipc::CopyDataWindow> channel;
    // Not owned: an extender deleted elsewhere reads as null here.
    QPointer<FormXtend> registeredExtender;
};

ModuleState &state()
{
    static ModuleState s;
    return s;
}

const QString MemoDocumentWarningTitle = u"Memo Document import errors."_s;

void openDatabaseOrLink(bool isLink)
{
    const MainWindowServices &mdi = Global::MainWindowServicesInUse();
    const QString target = isLink ? Global::GetField(Global::StartArgument, 2, u"|"_s)
                                  : Global::StartArgument;
    // A path is used up once target holds it, which keeps the jump in the loop below for links. A
    // link stays, because the jump is given its whole text and not just the database part.
    if (!isLink)
        Global::StartArgument.clear();
    // Cancelling abandons the hand-over: no database is opened, no link is followed and the tray
    // state stays as it is.
    if (!Global::AskToSaveChangedMemos(/*activateEach*/ false))
        return;
    const QList<OpenMemoWindow> windows = mdi.MemoWindows ? mdi.MemoWindows()
                                                          : QList<OpenMemoWindow>();
    for (const OpenMemoWindow &window : windows) {
        if (window.DBPfad != target)
            continue;
        if (window.Activate)
            window.Activate();
        if (!Global::StartArgument.isEmpty() && mdi.Jump2BookmarkFromOutside)
            mdi.Jump2BookmarkFromOutside(Global::StartArgument);
        return;
    }
    if (isLink) {
        if (mdi.Jump2BookmarkFromOutside)
            mdi.Jump2BookmarkFromOutside(Global::StartArgument);
    } else if (mdi.OeffneMemo) {
        mdi.OeffneMemo(target);
    }
    if (mdi.IsInTray && mdi.IsInTray() && mdi.SystemTray)
        mdi.SystemTray(false);
}

void importMemoDocument(const QString &file)
{
    const MainWindowServices &mdi = Global::MainWindowServicesInUse();
    // A count of -1, which stands for unreadable, is treated like no open database and leads to
    // the message below.
    if (mdi.DocumentCount && mdi.DocumentCount() > 0) {
        if (mdi.ImportMemoDocument)
            mdi.ImportMemoDocument(file);
        else // the import into the current memo window comes with the memo documents
            Global::ReportUnsetHook(u"Importing a memo document"_s);
        return;
    }
    Global::ShowMsg(u"A memo document can only be imported into an already opened Memo "
                    "database.\r\rPlease open a Memo database and repeat the process."_s,
                    /*vbExclamation*/ 48,
                    MemoDocumentWarningTitle);
}

} // namespace

QString InstanceCaptionPrefix()
{
    return u"QUILLBOX\u00A0"_s;
}

bool SendToRunningInstance(const QString &text, int receiptWaitMs)
{
    // UTF-8 rather than a code page: paths here are UTF-8, and both ends are this program.
    const QByteArray bytes = text.toUtf8();
    // The limit counts encoded bytes, not characters: "ü" takes two, so a path with umlauts
    // reaches it sooner than its length suggests.
    if (bytes.size() > MaxArgumentBytes) {
        // Its beginning says which argument it was; the whole of it would only burden the box.
        constexpr qsizetype Shown = 300;
        const QString shown = text.size() > Shown ? text.left(Shown) + u"..."_s : text;
        // The argument is filled in last, so a "%1" inside it is shown as it stands and not taken
        // for a place marker.
        Global::ShowMsg(u"The start argument is too long to be handed to the running Quillbox "
                        "(at most %1 bytes):\r\r%2"_s.arg(MaxArgumentBytes)
                                .arg(shown),
                        /*vbExclamation*/ 48,
                        u"Quillbox is already running."_s);
        return false;
    }
    if (platform::ipc::SendCopyData(InstanceCaptionPrefix(),
                                    {InstanceMessage, bytes, /*activate*/ true},
                                    receiptWaitMs))
        return true;
    // The running one is stuck or still starting: ending without a word would lose the argument.
    Global::ShowMsg(u"The running Quillbox did not answer."_s,
                    /*vbExclamation*/ 48,
                    u"Quillbox is already running."_s);
    return false;
}

void StartSubclass(QWidget *window)
{
    ModuleState &s = state();
    // A destroyed window reads as null, so another can be extended afterwards without StopSubclass
    // in between. While one is alive, a second call changes nothing, even for the same window.
    if (s.extendedWindow || !window)
        return;
    s.extendedWindow = window;
    s.channel = std::make_unique<platform::ipc::CopyDataWindow>(
            window, [](quint32 dwData, const QByteArray &data) {
                Global::Trap(u"Single Instance"_s, [&] { OnCopyData(dwData, data); });
            });
}

// Leaves the registered extender in place, and does nothing when no window is extended.
void StopSubclass()
{
    ModuleState &s = state();
    s.channel.reset();
    s.extendedWindow = nullptr;
}

QWidget *ExtendedWindow()
{
    return state().extendedWindow;
}

FormXtend *RegisteredExtender()
{
    return state().registeredExtender;
}

void SetRegisteredExtender(FormXtend *extender)
{
    state().registeredExtender = extender;
}

void OnCopyData(quint32 dwData, const QByteArray &data)
{
    if (dwData != InstanceMessage)
        return;
    // The text ends at its first zero.
    const qsizetype end = data.indexOf('\0');
    // Without a zero, indexOf gives -1 and all bytes count; "abc", a zero and "xyz" give "abc".
    // Empty data gives an empty argument, which matches no kind below and at most brings the
    // program out of the tray.
    Global::StartArgument = QString::fromUtf8(end < 0 ? data : data.left(end));
    // A copy, because the shared text is cleared before a refused link is reported.
    const QString argument = Global::StartArgument;
    // Lower case makes "C:\Notes.QXR" match ".qxr". The kind is told from these four characters
    // alone; the file itself is not looked at.
    const QString ext = argument.right(4).toLower();
    const bool isLink = argument.startsWith(u"L|"_s);

    if (isLink) {
        if (const QString problem = MemoLinkProblem(argument); !problem.isEmpty()) {
            Global::StartArgument.clear();
            ReportRefusedMemoLink(argument, problem);
            return;
        }
    }
    if (ext == u".qxr"_s || isLink) {
        openDatabaseOrLink(isLink);
        return;
    }
    // Reached by .qxo files and by text of no known kind, so a second start with either brings the
    // program back from the tray.
    const MainWindowServices &mdi = Global::MainWindowServicesInUse();
    if (mdi.IsInTray && mdi.IsInTray() && mdi.SystemTray)
        mdi.SystemTray(false);
    if (ext == u".qxo"_s)
        importMemoDocument(argument);
}

QString MemoLinkProblem(const QString &link)
{
    static const QRegularExpression integer(u"^-?[0-9]{1,10}$"_s);
    static const QRegularExpression
            guid(u"^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"_s,
                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression control(u"[\\x00-\\x1F\\x7F]"_s);
    const QStringList fields = link.split(u'|');
    // "L|Mn.qxr|12|{GUID}|0" splits into five fields with the id in fields[2] and the key in
    // fields[3]. Four are enough, so the position may be missing; this test also has to come
    // first, as the ones below index up to 3.
    if (fields.size() < 4 || fields[0] != u"L"_s)
        return u"it has fewer fields than a memo link"_s;
    if (fields[1].isEmpty())
        return u"it names no kind of element and no memo database"_s;
    if (!integer.match(fields[2]).hasMatch() && !guid.match(fields[2]).hasMatch())
        return u"its memo database id is neither a number nor a GUID"_s;
    if (!guid.match(fields[3]).hasMatch())
        return u"its element id is no GUID"_s;
    // Field 0 is known to be "L" by now. The id and key are searched as well, because "$" also
    // matches before a final line feed: "12" followed by one passes the integer pattern and is
    // refused only here.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (fields[i].contains(control))
            return u"it holds control characters"_s;
    }
    return {};
}

bool IsWellFormedMemoLink(const QString &link)
{
    return MemoLinkProblem(link).isEmpty();
}

void ReportRefusedMemoLink(const QString &link, const QString &problem)
{
    // Shown as text: a link may hold anything.
    Global::ShowMsg(u"The memo link cannot be followed: "_s + problem + u"."_s + u"\r\r"_s + link,
                    /*vbExclamation*/ 48,
                    u"Memo link"_s);
}

} // namespace qx::ModSubClass
