/*
 * Puts the session's current element among its user's favourites. The element's key is checked for
 * an existing favourite first, then the name is asked for and cleaned, and only a name that is not
 * empty reaches the insert.
 */
#include "FavouriteCommands.h"

#include "FavouriteStore.h"
#include "MessageStyles.h"

#include <core/GlobalMessages.h>
#include <memosession/MemoSession.h>
#include <platform/runtime/ModalWait.h>

#include <QInputDialog>

using namespace Qt::Literals::StringLiterals;

namespace qx::FavouriteCommands {

std::optional<QString> AskName(QWidget *owner, const QString &proposal)
{
    QInputDialog box(owner);
    box.setObjectName(u"InputBox"_s);
    box.setWindowTitle(u"Add to Favorites"_s);
    box.setLabelText(u"The item will be added to your list of favorites."_s);
    box.setTextValue(proposal);
    if (platform::ModalWait::Exec(box, u"inputbox"_s) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

void Add2Favoriten(MemoSession &session, QWidget *owner)
{
    // Taken as a copy, so that key, picture and proposed name stay those of one element even if
    // the current one changes while the input box is open.
    const MemoNode node = session.aktNode;
    if (node.DataKey.isEmpty())
        return;
    const FavouriteStore store(session);
    if (store.NameOf(node.DataKey)) {
        Global::ShowMsg(u"An item in Favorites can not be created several times."_s,
                        details::vbExclamation,
                        u"Bookmark this entry already exists."_s);
        return;
    }
    // Cancelling gives nullopt, which becomes an empty string here, so a cancelled box and a blank
    // answer share the exit below.
    const QString name = FavouriteStore::CleanName(AskName(owner, node.Text).value_or(QString()));
    if (name.isEmpty())
        return;
    store.Add(node.DataKey, node.Picture, name);
}

} // namespace qx::FavouriteCommands
