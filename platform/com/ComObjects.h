// Creation of companion classes by their ProgID ("Glimpser.clsScrCapt"): the class's shared
// module is loaded from the program folder on first use; a module that is missing or does
// not know the class fails as a class that cannot be created.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace qx::platform::com {

// Error number of a class that cannot be created.
inline constexpr int ErrCannotCreate = 429;

// What a shared module offers: its classes by their names ("clsScrCapt").
class ComModule
{
public:
    virtual ~ComModule() = default;
    // A new object of the class, owned by the caller; nullptr for a class the module lacks.
    virtual QObject *CreateInstance(const QString &className) = 0;
};

// The module file that holds a ProgID's classes ("libglimpser.so"); empty for an unknown one.
QString ModuleFileOf(const QString &progId);

// A new object of the ProgID's class. Throws ComError ErrCannotCreate when the module or the
// class is missing.
std::unique_ptr<QObject> CreateObject(const QString &progId, const QString &programFolder);

// As CreateObject, as one of the class's interfaces (declared with Q_DECLARE_INTERFACE).
template<class Interface>
std::unique_ptr<QObject> CreateObjectAs(const QString &progId,
                                        const QString &programFolder,
                                        Interface *&asInterface);

} // namespace qx::platform::com

Q_DECLARE_INTERFACE(qx::platform::com::ComModule, "Quillbox.ComModule/1")

namespace qx::platform::com {

[[noreturn]] void RaiseCannotCreate(const QString &progId);

template<class Interface>
std::unique_ptr<QObject> CreateObjectAs(const QString &progId,
                                        const QString &programFolder,
                                        Interface *&asInterface)
{
    std::unique_ptr<QObject> object = CreateObject(progId, programFolder);
    asInterface = qobject_cast<Interface *>(object.get());
    if (!asInterface)
        RaiseCannotCreate(progId);
    return object;
}

} // namespace qx::platform::com
