// The one way the program shows a message box and reports a failure.
#pragma once

#include <QPixmap>
#include <QString>
#include <QVariant>

#include <functional>

namespace qx {
class msg;
}

namespace qx::platform {
struct ErrObject;
}

namespace qx::Global {

// Shows a message box through the main window's message box control, centred over the main
// window; before the main window exists, through a control of the start, centred on the
// screen. buttons is the platform's style value (button set + icon + default button);
// exOptions are the control's option flags. details is markup of the control's details view:
// callers escape outside text in it. Returns the platform's result code (1 OK, 2 Cancel, ...
// 6 Yes, 7 No), 0 when nothing showed (a program without widgets).
int ShowMsg(const QString &prompt,
            int buttons = 0,
            const QString &title = {},
            const QString &helpFile = {},
            int context = 0,
            int exOptions = 0,
            const QString &details = {},
            bool detailsCopySendButton = false,
            const QPixmap &icon = {},
            bool useCustomButtonText = false);

// The program's captions of a message box control's buttons, check box and delete title: the
// main window's control and the one of the start show the same.
void SetMessageTexts(msg &control);
// The icons of the message styles (critical, question, exclamation, information), from the
// desktop's icon theme; without them a box of a style shows none.
void SetMessagePictures(msg &control);

// Reports the current error (platform::Err()) for the routine "context" and goes on.
void ErrorReport(const QString &context, const QString &extraText = {}, int number = 0);

// Makes ErrorReport the reporter of every trapped routine (Global::Trap); start-up calls it.
void InstallErrorReporter();

// Line breaks of a details text as the details view's markup: CR LF and a lone CR become
// "<br>"; a lone LF stays.
QString DetailsMarkup(const QString &details);

// What ErrorReport shows for an error: the message, the title naming number, routine, line and
// version, and the details block for maintenance (markup, outside text escaped).
struct ErrorReportText
{
    QString Prompt;
    QString Title;
    QString Details;
};
ErrorReportText ComposeErrorReport(const QString &context,
                                   const QString &extraText,
                                   int number,
                                   const platform::ErrObject &error,
                                   const QString &version);

// "major.minor.revision" of the running program, as the error report's title names it.
QString ProgramVersion();

// A hook, service or command owner that the program's start-up always sets (the wiring test
// proves it) was found unset when what needs it ran: a fault of the program, never a feature
// to come. ReportUnsetHook logs it and shows it as the program's error, a box that fails any
// test that meets it unasked; its prompt and title.
QString UnsetHookPrompt(const QString &what);
QString UnsetHookTitle();
void ReportUnsetHook(const QString &what);
// Tests of a part built without the whole program see the reports instead of the box; an
// empty reporter restores the box.
using UnsetHookReporter = std::function<void(const QString &prompt, const QString &title)>;
void SetUnsetHookReporter(UnsetHookReporter reporter);

} // namespace qx::Global
