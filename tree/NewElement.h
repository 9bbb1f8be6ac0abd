// Creates a folder or memo next to the current element (or first in the current folder).
#pragma once

#include "TreeAction.h"

#include <QString>

namespace qx {

class NewElement final : private HistoryTreeAction
{
public:
    using HistoryTreeAction::HistoryTreeAction;

    // WasNeu: "NeuOrdner", "Grid", "PDF", "Code" (any letter case), anything else a text memo.
    // An empty VorgabeTitel gives the kind's default title; an empty sNewGUID gets a new id.
    // Kennung: tag number, 0 none. TreeRedrawAfterInsert: draw, focus and start the label edit
    // (false leaves drawing off for callers that create several elements).
    bool NeuesItem(const QString &WasNeu,
                   const QString &VorgabeTitel,
                   QString &sNewGUID,
                   bool MemoVisible,
                   bool TreeRedrawAfterInsert,
                   qint16 Kennung);

    // The element type code of a kind.
    static int TypeCode(const QString &WasNeu);

    // The id of the element made last, until forgotten: the folder list that first shows it
    // selects it.
    const QString &newestElement() const { return m_newest; }
    void forgetNewestElement() { m_newest.clear(); }

private:
    QString m_newest;
};

} // namespace qx
