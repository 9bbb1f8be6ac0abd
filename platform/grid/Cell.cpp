#include "Cell.h"

namespace qx::platform::grid {

Cell::Cell(const Cell &other)
    : value(other.value)
    , formula(other.formula ? other.formula->clone() : nullptr)
    , note(other.note)
    , userText(other.userText)
    , picture(other.picture)
    , format(other.format)
    , result(other.result)
    , dirty(other.dirty)
{}

Cell &Cell::operator=(const Cell &other)
{
    if (this != &other) {
        Cell copy(other);
        *this = std::move(copy);
    }
    return *this;
}

} // namespace qx::platform::grid
