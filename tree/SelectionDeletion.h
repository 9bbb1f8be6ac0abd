// Deleting the elements selected in the folder list: one summary question, then all of them
// into the user's recycle bin or for good, in one transaction.
#pragma once

#include "TreeAction.h"

#include <QList>
#include <QString>

namespace qx {

class SelectionDeletion final : private RefreshingTreeAction
{
public:
    // A selected row of the list: the element's id and type code; group headings are left out
    // by the list or passed with isGroup set.
    struct Row
    {
        QString id;
        int typ = 0;
        bool isGroup = false;
    };

    using RefreshingTreeAction::RefreshingTreeAction;

    // shiftHeld: the Shift key is down now, the elements are deleted for good.
    void SelRowsDelete(const QList<Row> &rows, bool shiftHeld);

    // The lines of the summary below the question, one per kind that occurs.
    struct Counts
    {
        int folders = 0;
        int textMemos = 0;
        int calcMemos = 0;
        int pdfMemos = 0;
        int codeMemos = 0;
        int total() const { return folders + textMemos + calcMemos + pdfMemos + codeMemos; }
    };
    static QString Summary(const Counts &counts);

private:
    static void showRefusal();
};

} // namespace qx
