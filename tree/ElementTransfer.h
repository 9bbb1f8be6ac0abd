// Copies an element with everything below it into a folder of the same or another memo
// database under new ids.
#pragma once

#include <QSet>
#include <QString>

#include <functional>

namespace qx {

struct MemoSession;

class ElementTransfer final
{
public:
    // source: the session whose connection is read; destination: the one written, which may be
    // the same session or another one on the same database.
    ElementTransfer(MemoSession &source, MemoSession &destination);

    // Copies the element sourceId into destinationFolder and returns the copy's id. The copy
    // goes first into the folder, or, when before names one of its children, takes that
    // child's place (the children from there on move one place down); its descendants keep
    // their positions. Children with a memo password are left out with all below them, and on a
    // server those without the source user's export right. The element rows, contents and
    // plain texts (between two files also the first attachment link) are written in one
    // transaction of the destination: a failure leaves no part of the copy behind, and is
    // raised.
    QString TransferMemos(const QString &sourceId,
                          const QString &destinationFolder,
                          const QString &before = {});

    // Called once per copied element with its title, for the progress shown in the status bar.
    std::function<void(const QString &titel)> progress;

private:
    struct Element;
    QString copyOne(const Element &element, const QString &newParent, int pos);
    QList<Element> childrenOf(const QString &id);

    MemoSession &m_source;
    MemoSession &m_destination;
    QSet<QString> m_created; // the ids this copy made, never read as source rows
};

} // namespace qx
