// Answers the message boxes (and other modal waits) of a test by result code, as a user would
// click them, records what each box showed, and fails the test on a box nobody expected.
#pragma once

#include <QList>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QDialog;
QT_END_NAMESPACE

namespace qx::test {

// keep-in-sync: modal-answer-properties (controls/frmMsgBoxIe.cpp, controls/msg_MsgBoxEx.cpp,
// platform/taskdialog/TaskDialog.cpp, update/checker/Global.cpp)
// A button that ends a modal wait with a result code carries it in this dynamic property; the
// dialog carries the text it asks in the other (its title is the window title).
inline constexpr char ModalResultProperty[] = "modalResult";
inline constexpr char ModalPromptProperty[] = "modalPrompt";

struct ShownBox
{
    QString kind;  // "msgbox", "taskdialog", ...
    QString title; // window title, surrounding blanks removed
    QString prompt;
};

// Installs itself as the modal-wait answerer for its lifetime; answers are used in order.
// At its end, answers that no box used fail the test. A box without an answer fails the test
// and is ended with its most harmless button (Cancel, No, OK, ...).
class MsgBoxAnswers final
{
public:
    using Action = std::function<void(QDialog &dialog)>;

    MsgBoxAnswers();
    ~MsgBoxAnswers();
    MsgBoxAnswers(const MsgBoxAnswers &) = delete;
    MsgBoxAnswers &operator=(const MsgBoxAnswers &) = delete;

    // Clicks the enabled button whose result code is code (6 Yes, 7 No, 1 OK, 2 Cancel, ...).
    MsgBoxAnswers &answer(int code);
    // Works the box as the test likes: clicks, keys, or nothing at all.
    MsgBoxAnswers &answerWith(Action action);
    // Answers a file dialog with path, as a user typing its name and pressing Enter.
    MsgBoxAnswers &chooseFile(const QString &path);
    // Lets the box's countdown timer run out, tick by tick without waiting; fails the test when
    // the box is still open after maxTicks.
    MsgBoxAnswers &runCountdown(int maxTicks = 100);

    const QList<ShownBox> &shown() const { return m_shown; }
    qsizetype pending() const { return m_answers.size(); }

    // Helpers that answers made with answerWith can use.
    static bool clickResult(QDialog &dialog, int code);
    static int tickCountdown(QDialog &dialog, int maxTicks);
    // Ends the box with its most harmless button (Cancel, No, OK, ...).
    static void endHarmlessly(QDialog &dialog);
    // Nobody answers: the box waits as on screen, in its own modal loop, until the program
    // ends it. False (the box then ended harmlessly) when it was still open after maxMs.
    static bool waitUnanswered(QDialog &dialog, int maxMs);
    // The text of the box as the answers record it.
    static QString promptOf(const QDialog &dialog);

private:
    void onDialog(QDialog &dialog, const QString &kind);

    QList<Action> m_answers;
    QList<ShownBox> m_shown;
};

} // namespace qx::test
