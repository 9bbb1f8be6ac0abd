/*
 * Keeps a queue of actions, one for each modal box a test expects, and runs them in order as the
 * modal wait hands each dialog to onDialog. The box is recorded first, then the front action works
 * it; with an empty queue the test fails and the box is ended anyway. Buttons are found by the
 * result code they carry, not by caption, and are really clicked, so the dialog's own handlers
 * run. An answer must be queued before its box appears.
 */
#include "MsgBoxAnswers.h"

#include <platform/runtime/ModalWait.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>
#include <QStringList>
#include <QTimer>

namespace qx::test {

namespace {
QString trimmedTitle(const QDialog &dialog)
{
    return dialog.windowTitle().trimmed();
}

QString describe(const QDialog &dialog)
{
    return QStringLiteral("\"%1\": \"%2\"")
            .arg(trimmedTitle(dialog), dialog.property(ModalPromptProperty).toString());
}
} // namespace

MsgBoxAnswers::MsgBoxAnswers()
{
    platform::ModalWait::SetAnswerer(
            [this](QDialog &dialog, const QString &kind) { onDialog(dialog, kind); });
}

MsgBoxAnswers::~MsgBoxAnswers()
{
    // Cleared first, because the installed lambda points to this object.
    platform::ModalWait::SetAnswerer({});
    EXPECT_EQ(m_answers.size(), 0) << "answers left that no box used";
}

MsgBoxAnswers &MsgBoxAnswers::answer(int code)
{
    m_answers.append([code](QDialog &dialog) {
        if (!clickResult(dialog, code))
            ADD_FAILURE() << "box " << describe(dialog).toStdString()
                          << " has no enabled button for result " << code;
    });
    return *this;
}

MsgBoxAnswers &MsgBoxAnswers::answerWith(Action action)
{
    m_answers.append(std::move(action));
    return *this;
}

MsgBoxAnswers &MsgBoxAnswers::chooseFile(const QString &path)
{
    return answerWith([path](QDialog &dialog) {
        auto &files = static_cast<QFileDialog &>(dialog);
        files.setDirectory(QFileInfo(path).absolutePath());
        files.selectFile(path);
        if (auto *edit = files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(QFileInfo(path).fileName());
        // done() skips the checks that accept() makes, such as whether the file exists.
        dialog.done(QDialog::Accepted);
    });
}

MsgBoxAnswers &MsgBoxAnswers::runCountdown(int maxTicks)
{
    m_answers.append([maxTicks](QDialog &dialog) {
        tickCountdown(dialog, maxTicks);
        if (dialog.isVisible())
            ADD_FAILURE() << "box " << describe(dialog).toStdString() << " still open after "
                          << maxTicks << " countdown ticks";
    });
    return *this;
}

bool MsgBoxAnswers::clickResult(QDialog &dialog, int code)
{
    const QList<QAbstractButton *> buttons = dialog.findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        const QVariant result = button->property(ModalResultProperty);
        // Without isValid(), a button lacking the property would read as 0 and match code 0.
        // isHidden() is true only for buttons hidden themselves, so it doesn't depend on the
        // dialog being on screen.
        if (result.isValid() && result.toInt() == code && !button->isHidden()
            && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

int MsgBoxAnswers::tickCountdown(QDialog &dialog, int maxTicks)
{
    int ticks = 0;
    while (dialog.isVisible() && ticks < maxTicks) {
        bool ticked = false;
        // Looked up anew for each tick, and only one timer fires per tick, since a timeout handler
        // may close the dialog or delete timers.
        const QList<QTimer *> timers = dialog.findChildren<QTimer *>();
        for (QTimer *timer : timers) {
            if (!timer->isActive())
                continue;
            // The timer's own signal, so the dialog runs exactly what its clock would run.
            QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
            ticked = true;
            break;
        }
        // With no active timer left, further rounds would change nothing.
        if (!ticked)
            break;
        ++ticks;
    }
    return ticks;
}

void MsgBoxAnswers::endHarmlessly(QDialog &dialog)
{
    // The first code with a usable button wins: a Yes/No box has no 2, so 7 (No) is clicked.
    for (const int code : {2, 7, 1, 5, 3, 4, 6}) {
        if (clickResult(dialog, code))
            return;
    }
    dialog.done(QDialog::Rejected);
}

bool MsgBoxAnswers::waitUnanswered(QDialog &dialog, int maxMs)
{
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &dialog, [&] {
        timedOut = true;
        endHarmlessly(dialog);
    });
    // Must start before exec(), which blocks here; the timeout is delivered by the dialog's own
    // event loop.
    limit.start(maxMs);
    // Shown again as exec shows it: modal, with the dialog's own event loop.
    dialog.hide();
    dialog.exec();
    return !timedOut;
}

QString MsgBoxAnswers::promptOf(const QDialog &dialog)
{
    return dialog.property(ModalPromptProperty).toString();
}

void MsgBoxAnswers::onDialog(QDialog &dialog, const QString &kind)
{
    // Let the window activate as it would on screen before the "user" acts.
    QCoreApplication::processEvents();
    // Recorded before the action runs, which may change or close the dialog.
    m_shown.append({kind, trimmedTitle(dialog), dialog.property(ModalPromptProperty).toString()});
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected " << kind.toStdString() << " "
                      << describe(dialog).toStdString();
        // End it anyway so that the code under test goes on, with the most harmless answer.
        endHarmlessly(dialog);
        return;
    }
    // Taken off before it runs, so that a further box opened by the action gets the next answer.
    const Action action = m_answers.takeFirst();
    action(dialog);
}

} // namespace qx::test
