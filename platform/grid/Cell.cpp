/*
 * Copies cells deeply, formula and extras included, and keeps the rarely used extras allocated
 * only while one of them has content.
 */
#include "Cell.h"

namespace qx::platform::grid {

Cell::Cell(const Cell &other)
    : value(other.value)
    , formula(other.formula ? other.formula->clone() : nullptr)
    , extras(other.extras ? std::make_unique<CellExtras>(*other.extras) : nullptr)
    , format(other.format)
    , result(other.result)
    , dirty(other.dirty)
{}

Cell &Cell::operator=(const Cell &other)
{
    if (this != &other) {
        // The copy is finished before this cell changes, so an exception while cloning leaves it
        // as it was. The move then uses the defaulted move assignment, not this operator again.
        Cell copy(other);
        *this = std::move(copy);
    }
    return *this;
}

namespace {

const QString &noText()
{
    static const QString empty;
    return empty;
}

} // namespace

const QString &Cell::note() const
{
    return extras ? extras->note : noText();
}

const QString &Cell::userText() const
{
    return extras ? extras->userText : noText();
}

const QByteArray &Cell::picture() const
{
    static const QByteArray none;
    return extras ? extras->picture : none;
}

// The extras go when the last of them is emptied.
template<typename T, typename Member>
static void setExtra(std::unique_ptr<CellExtras> &extras, Member member, const T &value)
{
    if (!extras) {
        // Clearing a text that was never set allocates nothing.
        if (value.isEmpty())
            return;
        extras = std::make_unique<CellExtras>();
    }
    (*extras).*member = value;
    // Cell::isBlank() only tests whether extras exist, so an empty set left behind would keep a
    // blank cell alive.
    if (extras->note.isEmpty() && extras->userText.isEmpty() && extras->picture.isEmpty())
        extras.reset();
}

void Cell::setNote(const QString &note)
{
    setExtra(extras, &CellExtras::note, note);
}

void Cell::setUserText(const QString &text)
{
    setExtra(extras, &CellExtras::userText, text);
}

void Cell::setPicture(const QByteArray &bytes)
{
    setExtra(extras, &CellExtras::picture, bytes);
}

} // namespace qx::platform::grid
