/*
 * Shows message boxes, composes error reports and announces unset hooks, with ShowMsg as the way
 * to the screen. ErrorReport has ComposeErrorReport build prompt, title and details from the
 * shared error object and then calls ShowMsg, which clears that object, so composing must come
 * first. ShowMsg uses the main window's control or, while there is no main window, one kept for
 * the start, which gets its captions and pictures when it is created. InstallErrorReporter
 * connects ErrorReport to the platform layer.
 */
#include "GlobalMessages.h"

#include <controls/msg.h>
#include <core/IMainWindow.h>
#include <core/MSubclass.h>
#include <core/ScreenPointer.h>

#include <platform/icons/Icons.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QPointer>
#include <QDebug>
#include <QWidget>

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

// The error report's answer is not used: the box has only OK.
constexpr int ExclamationOk = 48;
constexpr int CriticalOk = 16;
// Special values of the caller's number argument, not of the error itself. This one blanks the
// message and counts only for contexts that do not begin with "rtf"; the next one counts only for
// those that do.
constexpr int NumberClearsMessage = -666;
constexpr int NumberInvalidRtfFile = 321;
// keep-in-sync: parameter-error-source (platform/ado/BoundValue.cpp)
const QString ParameterSource = u"ADODB.Parameter"_s;

const QString DetailsHeader = u"<u><b>Reporting system for maintenance purposes:</b></u> <br>"_s;

// The message box control of the start: what the user must read while no main window exists
// (a refused client configuration, a failed server connection, a refused hand-over). None in
// a program without widgets.
msg *startMessages()
{
    // Widgets need a QApplication. The cast gives null for a plain core application and also
    // before any application object exists.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    // The QPointer turns null when the control is destroyed, so a later call builds and captions a
    // new one instead of using a dead pointer.
    static QPointer<msg> control;
    if (!control) {
        control = new msg;
        SetMessageTexts(*control);
        SetMessagePictures(*control);
    }
    return control;
}

std::optional<QString> specialText(int number)
{
    // COM error codes have the top bit set and are negative as int: 0x80040E38 arrives as
    // -2147217864. The cast makes them match the unsigned labels.
    switch (quint32(number)) {
    case 0x80040E38u:
        return u"The data has just been changed/saved concurrently by a user.\r\n\r\n"
               "You must cancel your entry to send the updated data."_s;
    case 3705u:
        return u"The data could not be updated, due to previous unsuccessful action.\r\n\r\n"
               "Please close the editing window and try this action again."_s;
    case 40009u:
        return u"No current row. Presumably, a/some required field(s) are not filled in. "
               "Check your last entry and fill empty fields with data."_s;
    case 0x80040E23u:
        return u"The Record was deleted in the meantime."_s;
    case 0x80004005u:
    case 0x80040E14u:
        return u"Processing errors, for more information see 'Details'"_s;
    case 0x80040E21u:
        return u"Quillbox has stopped the process because you and another have been trying to "
               "modify the same data at the same time.\r\n\r\n"
               "If necessary, please close the editing window and open it again to check the "
               "changes of the other user."_s;
    default:
        return std::nullopt;
    }
}

} // namespace

void SetMessageTexts(msg &box)
{
    box.setStrAbord(u"&Abord"_s);
    box.setStrCancel(u"Cancel"_s);
    box.setStrCheck(u"Don't show this message again"_s);
    box.setStrCopy(u"Copy this message to clipboard"_s);
    box.setStrDelText(u"Please confirm your deletion."_s);
    box.setStrHelp(u"Help"_s);
    box.setStrIgnore(u"&Ignore"_s);
    box.setStrNo(u"&No"_s);
    box.setStrRetry(u"&Retry"_s);
    box.setStrSend(u"Send message by e-mail..."_s);
    box.setStrYes(u"&Yes"_s);
}

void SetMessagePictures(msg &box)
{
    // The theme has to be in place before the lookups below. An icon the theme lacks is skipped,
    // which leaves that slot of the control as it was.
    platform::Icons::ensureTheme();
    static constexpr std::pair<msg::PictureSlot, const char16_t *> styles[] = {
            {msg::imgCriticalSlot, u"dialog-error"},
            {msg::imgQuestionSlot, u"dialog-question"},
            {msg::imgExclamationSlot, u"dialog-warning"},
            {msg::imgInformationSlot, u"dialog-information"},
    };
    for (const auto &[slot, themeName] : styles) {
        const QIcon icon = QIcon::fromTheme(QString::fromUtf16(themeName));
        if (!icon.isNull())
            box.setPicture(slot, icon.pixmap(32, 32));
    }
}

QString DetailsMarkup(const QString &details)
{
    QString markup = details;
    // CR LF must be replaced first. Otherwise the CR alone would become a break and leave its LF
    // behind in the markup.
    markup.replace(u"\r\n"_s, u"<br>"_s);
    markup.replace(u'\r', u"<br>"_s);
    return markup;
}

ErrorReportText ComposeErrorReport(const QString &context,
                                   const QString &extraText,
                                   int number,
                                   const platform::ErrObject &error,
                                   const QString &version)
{
    const QString extra = extraText.isEmpty() ? QString() : u"\r"_s + extraText;
    QString description = error.Description;
    // The name is replaced before the description can become the message, so prompt and details
    // use the same wording.
    description.replace(u"Microsoft Jet"_s, u"Quillbox"_s);
    QString message = specialText(error.Number).value_or(description);
    // The database layer raises this number for a value that does not fit its parameter too
    // (an element id that is no GUID, from a damaged database or a link): that is no change
    // by another user, so the message says what is wrong.
    if (quint32(error.Number) == 0x80040E21u && error.Source == ParameterSource)
        message = u"Quillbox has stopped the process because a value does not fit the "
                  u"database: "_s
                  + description;

    int shownNumber = error.Number;
    // For "rtf" contexts the title shows the caller's number, for all others the number of the
    // error object. With number 321, a context "rtfLoad" gives "Error 321" and the invalid-file
    // text, while a context "Save" ignores the 321 and keeps the error's own number and message.
    if (!context.startsWith(u"rtf"_s)) {
        if (number == NumberClearsMessage) {
            // Both are cleared, so they are equal below and the prompt and details hold only the
            // extra text.
            description.clear();
            message.clear();
        }
    } else {
        if (number == NumberInvalidRtfFile)
            message = u"File can not be opened. Invalid file."_s;
        shownNumber = number;
    }

    // The details carry the raw description only when the prompt says something else and the
    // description is longer than two characters. For 0x80040E23 with the description "Row gone",
    // the prompt speaks of the deleted record and the details show "Row gone". Otherwise the
    // details repeat message and extra text.
    ErrorReportText report;
    report.Title = u"Error %1, Procedure: \"%2\""_s.arg(shownNumber).arg(context);
    if (error.Line > 0)
        report.Title += u", Line: %1"_s.arg(error.Line);
    report.Title += u", v"_s + version;

    // Outside text is escaped before it becomes markup of the details view.
    if (message != description && description.size() > 2)
        report.Details = DetailsHeader + description.toHtmlEscaped();
    else
        report.Details = DetailsHeader + u"<br>"_s + (message + extra).toHtmlEscaped();
    report.Prompt = message + extra;
    return report;
}

QString ProgramVersion()
{
    return QStringLiteral(QX_PROGRAM_VERSION);
}

int ShowMsg(const QString &prompt,
            int buttons,
            const QString &title,
            const QString &helpFile,
            int context,
            int exOptions,
            const QString &details,
            bool detailsCopySendButton,
            const QPixmap &icon,
            bool useCustomButtonText)
{
    IMainWindow *mainWindow = MainWindowInterface();
    msg *control = mainWindow ? &mainWindow->msg() : startMessages();
    // The 0 equals no button's result, so callers that compare with Yes or OK take it as not
    // confirmed. The text goes to the log instead.
    if (!control) {
        qWarning().noquote() << "ShowMsg without a window system:" << title << prompt;
        return 0;
    }
    // The current pointer is remembered and taken off for the time of the box, then put back at
    // the end, so a caller's wait pointer survives the question.
    const std::optional<QCursor> pointer = ScreenPointer::Current();
    ScreenPointer::Set(std::nullopt);
    // While a widget holds the mouse grab, clicks go to it and would not reach the box.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // From here on the current error is gone. A caller that wants its number or text must copy
    // them before it calls ShowMsg.
    platform::Err().Clear();
    if (mainWindow)
        mainWindow->showDock();
    // Lets pending events such as repaints run before the box blocks. Other handlers may run here
    // too, so callers should not rely on program state being unchanged after ShowMsg.
    QCoreApplication::processEvents();

    // Before the main window exists (and after it is gone) the box stands on its own in the
    // middle of the screen.
    const int placement = mainWindow ? msg::exCenterOwner : msg::exCenterScreen;
    const int result = control->MsgBoxEx(prompt, buttons, title, helpFile, context,
                                         exOptions | placement, DetailsMarkup(details),
                                         detailsCopySendButton, icon, useCustomButtonText);
    ScreenPointer::Set(pointer);
    return result;
}

void ErrorReport(const QString &context, const QString &extraText, int number)
{
    const ErrorReportText report =
        ComposeErrorReport(context, extraText, number, platform::Err(), ProgramVersion());
    // The failed routine may have been left before its own Hourglass(false), so the wait state is
    // ended here.
    MSubclass::Hourglass(false);
    IMainWindow *mainWindow = MainWindowInterface();
    const QPixmap icon = mainWindow ? mainWindow->img32x32(u"MsgError"_s) : QPixmap();
    ShowMsg(report.Prompt, ExclamationOk, report.Title, {}, 0, 0, report.Details,
            /*detailsCopySendButton*/ true, icon, /*useCustomButtonText*/ false);
}

void InstallErrorReporter()
{
    // The reporter passes only a context. The lambda is needed because default arguments are not
    // part of a function's type; it fills in the empty extra text and the number 0.
    platform::SetErrorReporter([](const QString &context) { ErrorReport(context); });
}

namespace {

// A static inside a function is built on first use, so the reporter can be set or read at any
// time, whatever the order of static initialization.
UnsetHookReporter &unsetHookReporter()
{
    static UnsetHookReporter reporter;
    return reporter;
}

} // namespace

QString UnsetHookPrompt(const QString &what)
{
    return u"\"%1\" cannot run: a part of Quillbox that it needs is not connected. This is an "
           "error of the program; please report it."_s.arg(what);
}

QString UnsetHookTitle()
{
    return u"Program error"_s;
}

void ReportUnsetHook(const QString &what)
{
    // The log entry is written in either case, also when a reporter takes the place of the box. An
    // empty std::function tests false and leads to the box.
    qCritical("Quillbox: unset hook: %s", qUtf8Printable(what));
    if (const UnsetHookReporter &reporter = unsetHookReporter())
        reporter(UnsetHookPrompt(what), UnsetHookTitle());
    else
        ShowMsg(UnsetHookPrompt(what), CriticalOk, UnsetHookTitle());
}

void SetUnsetHookReporter(UnsetHookReporter reporter)
{
    unsetHookReporter() = std::move(reporter);
}

} // namespace qx::Global
