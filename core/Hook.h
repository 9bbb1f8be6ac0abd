// Hooks through which a lower layer reaches the program above it. A hook is a function slot
// that enters the program-wide list of hooks under its name when it is made, so that whoever
// checks the wiring sees every hook there is without a hand-kept copy of the list.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace qx {

// A hook as the list sees it.
class HookBase
{
public:
    HookBase(const HookBase &) = delete;
    HookBase &operator=(const HookBase &) = delete;

    // The hook's qualified name ("TextMemoHooks::Fields").
    QString name() const { return QString::fromLatin1(m_name); }
    virtual bool isSet() const = 0;
    virtual void reset() = 0;

protected:
    explicit HookBase(const char *name);
    ~HookBase();

private:
    const char *m_name;
};

// A std::function that is listed. It is used like one: assigned a callable, an empty {} or
// another hook of its kind, tested with if, called.
template<typename Signature>
class Hook;

template<typename R, typename... Args>
class Hook<R(Args...)> final : public HookBase
{
public:
    using Function = std::function<R(Args...)>;

    explicit Hook(const char *name)
        : HookBase(name)
    {}
    ~Hook() = default;

    Hook &operator=(Function function)
    {
        m_function = std::move(function);
        return *this;
    }
    // Takes the other hook's function; each keeps its own name.
    Hook &operator=(const Hook &other)
    {
        m_function = other.m_function;
        return *this;
    }

    explicit operator bool() const { return bool(m_function); }
    R operator()(Args... args) const { return m_function(std::forward<Args>(args)...); }
    operator const Function &() const { return m_function; }
    const Function &function() const { return m_function; }

    bool isSet() const override { return bool(m_function); }
    void reset() override { m_function = {}; }

private:
    Function m_function;
};

// Whether a hook is set, under its qualified name: the program-wide hooks, and the members of
// the structs of hooks that the program hands to one object.
struct HookState
{
    QString name;
    bool isSet = false;
};

namespace Hooks {

// Every hook that exists now, sorted by name.
QList<const HookBase *> All();
QList<HookState> States();

// One member of a struct of hooks, for MemberStates.
template<typename Struct, typename Member>
struct MemberHook
{
    const char *name;
    Member Struct::*pointer;
};
template<typename Struct, typename Member>
MemberHook<Struct, Member> member(const char *name, Member Struct::*pointer)
{
    return {name, pointer};
}

// The states of the members of a struct that holds only hooks. Its size is checked against
// the members named, so a member added to the struct cannot be missed here.
template<typename Struct, typename... Members>
QList<HookState> MemberStates(const char *structName,
                              const Struct &hooks,
                              MemberHook<Struct, Members>... members)
{
    static_assert(sizeof(Struct) == sizeof...(Members) * sizeof(std::function<void()>),
                  "every member of the struct of hooks is named");
    const QString prefix = QString::fromLatin1(structName) + QStringLiteral("::");
    return {HookState{prefix + QString::fromLatin1(members.name), bool(hooks.*members.pointer)}...};
}

} // namespace Hooks
} // namespace qx
