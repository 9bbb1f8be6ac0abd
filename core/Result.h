// A value, or the reason why there is none (a message title and a detail text).
#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace qx {

struct Failure
{
    QString title;
    QString detail;
};

// The optional alone decides between success and failure. Both constructors are implicit, so a
// function can return a bare value or a Failure directly.
template<typename T>
class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    {}
    Result(Failure failure)
        : m_failure(std::move(failure))
    {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Call this and the operators below only after ok(); reading an empty optional is undefined
    // behaviour.
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    // After a success this is a Failure with two empty texts.
    const Failure &failure() const { return m_failure; }

private:
    std::optional<T> m_value;
    Failure m_failure;
};

// With no value to hold, a flag marks the failure, and "return {};" means success.
template<>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure)
        : m_failed(true)
        , m_failure(std::move(failure))
    {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Failure &failure() const { return m_failure; }

private:
    bool m_failed = false;
    Failure m_failure;
};

} // namespace qx
