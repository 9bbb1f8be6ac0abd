// The elements that carry a tag, as the tags panel's tag view lists them.
#pragma once

#include <QList>
#include <QString>

namespace qx {

struct MemoSession;

namespace TagMatches {

struct Match
{
    QString id;
    QString title;
    int type = 0;
    int tag = 0;
};

// The elements outside the recycle bin whose tag is tag, or with tag 0 any tag (a Tag above
// 24: the pictures below are the tree's own). On a server database only the elements that the
// session's user may read. In no particular order: the list sorts and groups them. Raises on a
// database failure.
QList<Match> Read(MemoSession &session, int tag);

} // namespace TagMatches
} // namespace qx
