#include "ComError.h"

namespace qx::platform {

// m_what is built from the member Description, because the parameter has already been moved from.
ComError::ComError(int number, QString description, QString source, std::source_location where)
    : Number(number)
    , Description(std::move(description))
    , Source(std::move(source))
    , Where(where)
    , m_what(Description.toUtf8())
{}

const char *ComError::what() const noexcept
{
    return m_what.constData();
}

void ErrObject::Raise(int number,
                      const QString &description,
                      const QString &source,
                      std::source_location where) const
{
    // Throws only; the shared object returned by Err keeps its current values.
    throw ComError(number, description, source, where);
}

ErrObject &Err()
{
    static ErrObject err;
    return err;
}

} // namespace qx::platform
