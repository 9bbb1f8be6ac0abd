// Deleting the elements selected in the folder list: one summary question, then all of them
// into the user's recycle bin or for good, in one transaction.
#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace qx::platform {
class TreeView;
}

namespace qx {

struct MemoSession;
struct MemoTreeHooks;

class SelectionDeletion final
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

    // refresh: the tree command "Refresh", which reads the current folder again.
    SelectionDeletion(MemoSession &session,
                      platform::TreeView &tree,
                      const MemoTreeHooks &hooks,
                      std::function<void()> refresh);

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

    MemoSession &m_session;
    platform::TreeView &m_tree;
    const MemoTreeHooks &m_hooks;
    std::function<void()> m_refresh;
};

} // namespace qx
