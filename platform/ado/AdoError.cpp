/*
 * Turns an AdoError into a throwable DatabaseError and back, adding the kind and SQL state to
 * ComError's fields.
 */
#include "AdoError.h"

namespace qx::platform::ado {

DatabaseError::DatabaseError(const AdoError &error, std::source_location where)
    : ComError(error.Number, error.Description, error.Source, where)
    , Kind(error.Kind)
    , SQLState(error.SQLState)
{}

AdoError DatabaseError::toAdoError() const
{
    return AdoError{Number, Description, SQLState, Source, Kind};
}

} // namespace qx::platform::ado
