// Raised errors of the runtime and of our platform stand-ins, and the one "last error" object.
#pragma once

#include <QString>

#include <exception>
#include <source_location>

namespace qx::platform {

// An error as the program's routines see it: a number, a description and where it came from.
// Stand-ins throw it; the guard at the routine boundary catches it (Trap.h).
class ComError : public std::exception
{
public:
    ComError(int number,
             QString description,
             QString source = {},
             std::source_location where = std::source_location::current());

    int Number = 0;
    QString Description;
    QString Source;
    std::source_location Where;

    const char *what() const noexcept override;

private:
    QByteArray m_what;
};

// The last error that a guard caught: what the error reporter shows. Line is 0 when unknown.
struct ErrObject
{
    int Number = 0;
    QString Description;
    QString Source;
    int Line = 0;

    void Clear() { *this = ErrObject{}; }
    void Raise(int number,
               const QString &description,
               const QString &source = {},
               std::source_location where = std::source_location::current()) const;
};

// UI thread only, like the runtime object it stands in for.
ErrObject &Err();

} // namespace qx::platform

namespace qx {
using Error = platform::ComError;
}
