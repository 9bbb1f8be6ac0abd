/*
 * Carries the values of SQL marks along with the text that holds them.
 */
#include "SqlFragment.h"

namespace qx {

SqlFragment SqlFragment::Bound(const QString &text,
                               const QVariant &value,
                               platform::ado::DataType type)
{
    SqlFragment f(text);
    f.bind(value, type);
    return f;
}

void SqlFragment::bind(const QVariant &value, platform::ado::DataType type)
{
    platform::ado::Parameter p;
    p.Type = type;
    p.Value = value;
    m_parameters.push_back(std::move(p));
}

SqlFragment &SqlFragment::operator+=(const SqlFragment &other)
{
    m_text += other.m_text;
    // Text and values are both appended at the end: "a=?" with 1 plus "b=?" with 2 gives the
    // values 1, 2.
    m_parameters.insert(m_parameters.end(), other.m_parameters.begin(), other.m_parameters.end());
    return *this;
}

} // namespace qx
