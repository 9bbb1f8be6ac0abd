// The favourites of a memo database (<MemoTable>_Fav): each user's named references to
// elements, at most one per element and user. Nothing here touches an element, and nobody
// reads or changes another user's favourites. Every method raises DatabaseError.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qx {

struct MemoSession;

class FavouriteStore final
{
public:
    struct Favourite
    {
        QString memoId;
        int typ = 0; // the element's type code when it was added
        QString name;
    };

    // Works for the session's user.
    explicit FavouriteStore(MemoSession &session);

    // The user's favourites by name.
    QList<Favourite> List() const;
    // The name of the user's favourite of the element; nullopt without one.
    std::optional<QString> NameOf(const QString &memoId) const;
    void Add(const QString &memoId, int typ, const QString &name) const;
    // False when the user had no such favourite.
    bool Remove(const QString &memoId) const;
    bool Rename(const QString &memoId, const QString &name) const;

    // A name as a favourite keeps it: without its leading and trailing blanks, without carriage
    // returns (a CR LF pair goes whole, a lone LF stays), at most 254 characters.
    static QString CleanName(const QString &name);

private:
    MemoSession &m_session;
    QString T;
};

} // namespace qx
