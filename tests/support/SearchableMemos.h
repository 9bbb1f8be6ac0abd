// Elements with text for the tests of the search: element rows as the tree makes them, and for
// text memos the content and plain-text rows as the memo storage saves them (so that a hit
// opens with its text). Other memo kinds get their plain-text row only.
#pragma once

#include <QDateTime>
#include <QString>

namespace qx::platform::ado {
class Connection;
}

namespace qx::test::SearchableMemos {

struct Element
{
    QString title;
    int type = 10;
    QString text;      // the memo's text; none for a folder
    QDateTime created; // also its last change
};

// Adds the element below parent at position pos in the file's memo table; returns its id.
QString add(platform::ado::Connection &db, const QString &parent, int pos, const Element &element);

} // namespace qx::test::SearchableMemos
