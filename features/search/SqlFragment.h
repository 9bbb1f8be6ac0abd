// A piece of SQL text together with the values of its "?" marks, so that pieces can be put
// together in any order and the values always stay in the order of their marks.
#pragma once

#include <platform/ado/Command.h>

#include <QString>
#include <QVariant>

#include <vector>

namespace qx {

class SqlFragment
{
public:
    SqlFragment() = default;
    // Text without marks: only our own SQL, never a value that came from outside.
    SqlFragment(const QString &text) // NOLINT(google-explicit-constructor): reads like SQL
        : m_text(text)
    {}

    // text with one "?" for value.
    static SqlFragment Bound(const QString &text,
                             const QVariant &value,
                             platform::ado::DataType type);

    const QString &text() const { return m_text; }
    const std::vector<platform::ado::Parameter> &parameters() const { return m_parameters; }
    bool isEmpty() const { return m_text.isEmpty(); }

    // Appends a value for a "?" that the text already holds (or that other appends add).
    void bind(const QVariant &value, platform::ado::DataType type);

    SqlFragment &operator+=(const SqlFragment &other);
    friend SqlFragment operator+(SqlFragment a, const SqlFragment &b) { return a += b; }

private:
    QString m_text;
    std::vector<platform::ado::Parameter> m_parameters;
};

} // namespace qx
