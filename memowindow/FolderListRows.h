// The rows of the memo window's list view: its columns, the statements of its three fillers,
// the records built from their results with the captions of the grouping choice, and the
// folder and memo counts of the status panes. No window: the filler routines of frmMemo run
// these on the window's session and list.
#pragma once

#include <QString>
#include <QStringList>

namespace qx::platform {
class ReportList;
namespace ado {
class Connection;
class Recordset;
} // namespace ado
} // namespace qx::platform

namespace qx::FolderListRows {

// keep-in-sync: folder-list-columns (item positions of a record, column positions)
enum Column : int {
    ColID = 0,
    ColType = 1,
    ColTitle = 2,
    ColCreated = 3,
    ColCreator = 4,
    ColModified = 5,
    ColEditor = 6,
};
// The picture of the type column's header, beside the type codes' pictures.
constexpr int TypeHeaderIcon = 5;

// The grouping choice of "cboGrpTyp", by the key of its entries ("1" to "6").
// keep-in-sync: folder-list-groupings
enum class Grouping { None = 1, Type, DateCreated, DateModified, Creator, Editor };
Grouping GroupingOfKey(const QString &key); // any other key: None

// 10 "Text Memo", 2 "Folder", 21 "Code Memo", any other code "Calculation Memo".
QString TypeName(int type);

// The seven columns and the element pictures; dateWidth is the width of the two date columns.
void CreateColumns(platform::ReportList &list, int dateWidth);
// Widens both date columns to show every date and time unshortened in the list's font now;
// never below least.
void FitDateColumns(platform::ReportList &list, int least);

// Rows of type 2 count as folders, all others as memos. 64 bits: a folder may hold more than
// the status panes' original 16-bit counts.
struct Counts
{
    qint64 folders = 0;
    qint64 memos = 0;
};

// The fillers' statements. Values go in as parameters; the table is the session's MemoTable.
platform::ado::Recordset ReadChildren(platform::ado::Connection &db,
                                      const QString &memoTable,
                                      bool isSQL,
                                      const QString &folderId);
platform::ado::Recordset ReadRecycleBin(platform::ado::Connection &db,
                                        const QString &memoTable,
                                        bool isSQL,
                                        const QString &userId);
// Only ids in GUID form are asked for; the others are left out.
platform::ado::Recordset ReadElements(platform::ado::Connection &db,
                                      const QString &memoTable,
                                      bool isSQL,
                                      const QStringList &ids);
bool ElementExists(platform::ado::Connection &db, const QString &memoTable, const QString &id);

// The ids of a text of apostrophe-quoted ids joined by commas ('A','B'), as the side panels
// hand them over.
QStringList IdsOfList(const QString &subIds);

// One record per row, in the result's order, with the grouping's captions on the type item.
Counts AddRecords(platform::ReportList &list, platform::ado::Recordset &rs, Grouping grouping);

// The texts of the status panes "StatZe" and "StatSp".
QString FolderCountText(const Counts &counts);
QString MemoCountText(const Counts &counts);

} // namespace qx::FolderListRows
