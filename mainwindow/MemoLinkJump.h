// Following a memo link ("L|" type letter and database path "|database id|element id|position|"):
// the memo window of the link's database is found among the open ones or the database is
// opened, the element is selected in its tree and the link's position (the anchor of a text
// memo, a cell block of a calculation memo) is shown. The one place where memo links are followed: link clicks in text
// memos and link cells, the start argument and the second start's hand-off come here.
#pragma once

#include "IMemoWindow.h"

#include <QString>

#include <functional>
#include <optional>

namespace qx {

class frmMDI;

class MemoLinkJump final
{
public:
    // Links in memo content, or handed over from outside: the command line, a link file, a
    // second start. A link from outside opens a memo database that is neither open nor in the
    // recent list only after the user agreed.
    enum class Origin { MemoContent, Outside };

    // What a jump reaches of the main window and of a memo window.
    struct Services
    {
        MemoWindowAccess windows;
        std::function<bool(const QString &path)> fileExists;
        std::function<bool(const QString &path)> isRecentDatabase;
        std::function<void(const QString &path)> openFile;         // frmMDI.OeffneMemo
        std::function<void(const QString &databaseId)> openServer; // OpenSQLMemoDB, not from MRU
        std::function<void(bool enabled)> setCommandBarsEnabled;
        std::function<void()> unloadSplash;
        std::function<void(IMemoWindow &memo, bool enabled)> setWindowEnabled;
        // frmMemo.MemoChange of the window's current element; false: the user stayed.
        std::function<bool(IMemoWindow &memo)> memoChange;
        // Selects and opens the element while the window knows a search runs; true when found.
        std::function<bool(IMemoWindow &memo, const QString &elementId)> selectElement;
        // Shows the link's position in the element just opened.
        std::function<void(IMemoWindow &memo, const QString &position)> showPosition;
    };

    // The parts of a link, by their fields.
    struct Link
    {
        QString databasePath;
        QString databaseId;
        QString elementId;
        QString position; // empty or "<PipeEnd>" when the link has none
        static Link Read(const QString &memoLink);
    };

    // A calculation memo's position "sheet_row_col_row2_col2"; nothing when it is not one.
    struct CellBlock
    {
        int sheet = 1;
        int row = 1;
        int col = 1;
        int row2 = 1;
        int col2 = 1;
        friend bool operator==(const CellBlock &, const CellBlock &) = default;
    };
    static std::optional<CellBlock> ReadCellBlock(const QString &position);

    explicit MemoLinkJump(Services services);

    // frmMDI.Jump2Bookmark.
    void Jump2Bookmark(const QString &ZielGUID, Origin origin = Origin::MemoContent);

    // The services over the real main window and its memo windows.
    static Services ForMainWindow(frmMDI &mdi);

private:
    IMemoWindow *findWindow(const Link &link) const;
    // declined: the user did not want the database opened.
    IMemoWindow *openDatabase(const Link &link, Origin origin, bool &declined);
    void jumpIn(IMemoWindow &memo, const Link &link);

    Services m_services;
};

} // namespace qx
