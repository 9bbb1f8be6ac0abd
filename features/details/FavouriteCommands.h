// Adding the current element to the user's favourites: the question for its name, and the main
// window's command "Add2Favoriten", which adds without a favourites panel.
#pragma once

#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

struct MemoSession;

namespace FavouriteCommands {

// The input box "Add to Favorites" proposing a name; the answer as typed, nullopt when the
// user cancelled.
std::optional<QString> AskName(QWidget *owner, const QString &proposal);

// The session's current element as a favourite of its user, named as he answers; refused with
// a message when it is one already. Raises DatabaseError.
void Add2Favoriten(MemoSession &session, QWidget *owner);

} // namespace FavouriteCommands
} // namespace qx
