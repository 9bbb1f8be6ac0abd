// The setup of a downloaded update: checked in a private copy, started, waited for.
#pragma once

#include <core/Result.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace qx::kickoff {

// The codes that the setup's start can fail with; the window names each (SetupErrorText).
namespace SetupError {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int InvalidProgram = 11;
// The version file names no checksum, or carries no signature of the publisher.
inline constexpr int NoSignature = int(0x800B0100);
// The setup's bytes or the version file do not match what was signed.
inline constexpr int BadDigest = int(0x80096010);
// The setup did not end within SetupTimeLimit.
inline constexpr int TimedOut = 1460;
// The signed version is no higher build than the installed one (CheckedSetup::refusal).
inline constexpr int NotNewer = 1150;
} // namespace SetupError

// A setup that has not ended after this long is stopped and reported.
inline constexpr std::chrono::minutes SetupTimeLimit{30};

enum class StartVerb { Open, RunAs };

// Digit 1 opens the setup with the user's rights, 2 to 9 run it as administrator, 0 decides
// by the rights: the user's own when the program folder may be written, else as administrator.
StartVerb ChooseVerb(QChar digit, bool mayWriteProgramFolder);

struct SetupStart
{
    QString Program; // the checked private copy
    QStringList Arguments;
    QString WorkingFolder;
    StartVerb Verb = StartVerb::Open;
};

struct SetupEnd
{
    bool Started = false;
    int Code = 0; // started: the setup's exit code; else why it did not start (SetupError)
};

using SetupRunner = std::function<SetupEnd(const SetupStart &)>;

// Starts the setup ("runas" through pkexec) and lets the program's events run until it ends,
// at most timeLimit; one that outlasts it is stopped.
SetupEnd RunAndWait(const SetupStart &start);
SetupEnd RunAndWait(const SetupStart &start, std::chrono::milliseconds timeLimit);

// The update folder's setup, copied with its version file into a folder only this user can
// enter, and checked there: the version file signed by the publisher, the copy's SHA-256 the
// one the version file names. Only this copy may run: the update folder can change after the
// check. A signed build that is not higher than the one installed in installFolder is refused
// as the start-up refuses it. The folder goes with the object.
class CheckedSetup final
{
public:
    CheckedSetup(const QString &updateFolder,
                 const QString &installFolder,
                 const QByteArray &publisherKey);
    ~CheckedSetup();
    CheckedSetup(const CheckedSetup &) = delete;
    CheckedSetup &operator=(const CheckedSetup &) = delete;

    // 0 when the copy may run; else a SetupError code.
    int error() const { return m_error; }
    QString path() const { return m_path; }
    // With NotNewer: the start-up's message.
    const Failure &refusal() const { return m_refusal; }

private:
    int check(const QString &updateFolder,
              const QString &installFolder,
              const QByteArray &publisherKey);

    QString m_folder;
    QString m_path;
    int m_error = 0;
    Failure m_refusal;
};

// The text of the window's message for a code that kept the setup from starting; folder is the
// update folder with its separator.
QString SetupErrorText(int code, const QString &folder, bool english);
// The text for a setup that ran and failed with its exit code, or for any other code.
QString SetupFailedText(int code, bool english);

} // namespace qx::kickoff
