/*
 * Reads folder contents from the database and turns them into records of the list view. The Read
 * functions put their own condition behind the shared select text and send it through one helper,
 * which binds the values and returns an open recordset. AddRecords then walks that recordset once,
 * makes a record of each row and returns the counts that the two text functions put into words.
 * Three orders must agree: the select list, the field numbers in AddRecords, and the column
 * positions in which it adds the items.
 */
#include "FolderListRows.h"

#include "TreePictures.h"

#include <database/ADOZeugs.h>
#include <database/MemoSchema.h>
#include <memosession/MemoContent.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/icons/Icons.h>
#include <platform/reportlist/ReportColumn.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/VBFormat.h>

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace qx::FolderListRows {

namespace MC = MemoContent;
using platform::ado::Command;
using platform::ado::Recordset;

namespace {

// The select list and joins all three statements share; a user row that is gone gives
// "<Unknown>" on a server and an empty name in a file.
QString selectFrom(const QString &t, bool isSQL)
{
    const QString creator = isSQL ? u"COALESCE(BenF.Fullname,'<Unknown>')"_s : u"BenF.Fullname"_s;
    const QString editor = isSQL ? u"COALESCE(Benutzer.Fullname,'<Unknown>')"_s
                                 : u"Benutzer.Fullname"_s;
    // Both joins go to Benutzer, so the second needs the alias BenF to tell the creator from the
    // last editor. As outer joins they keep a memo whose user row is gone. A field added or moved
    // here must move in AddRecords too, which reads by position.
    return u"SELECT %1.ID, %1.Typ, %1.Titel, %1.FirstEdit,%2, %1.LastEdit,%3"
           u" FROM (%1 LEFT OUTER JOIN Benutzer ON (%1.LastUsr=Benutzer.ID))"
           u" LEFT OUTER JOIN Benutzer AS BenF ON (%1.FirstUsr=BenF.ID)"_s.arg(t, creator, editor);
}

// The values fill the question marks in their order in the text, each bound as a GUID; a value of
// another type can't go through here.
Recordset run(platform::ado::Connection &db, const QString &sql, const QStringList &values)
{
    Command cmd(db, sql);
    for (const QString &v : values)
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = v;
    return cmd.Execute();
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// toInt leaves ok false for text that is no number, and the range check keeps the cast within the
// enumerators: "4" gives DateModified, "0", "7" and "x" give None.
Grouping GroupingOfKey(const QString &key)
{
    bool ok = false;
    const int n = key.toInt(&ok);
    return ok && n >= 1 && n <= 6 ? Grouping(n) : Grouping::None;
}

QString TypeName(int type)
{
    return MC::ListTypeName(type);
}

void CreateColumns(platform::ReportList &list, int dateWidth)
{
    // The hidden column keeps the ID at item 0 of each record, so that column and item positions
    // stay the same.
    platform::ReportColumn *id = list.addColumn(ColID, u"ID"_s, 0, false);
    id->setVisible(false);
    id->setShowInFieldChooser(false);
    platform::ReportColumn *type = list.addColumn(ColType, QString(), 20, false);
    type->setHeaderIcon(TypeHeaderIcon);
    list.addColumn(ColTitle, u"Title"_s, 100, true)->setAutoSize(true);
    list.addColumn(ColCreated, u"Date Created"_s, dateWidth, false);
    list.addColumn(ColCreator, u"Created by"_s, 110, false);
    list.addColumn(ColModified, u"Date Modified"_s, dateWidth, false);
    list.addColumn(ColEditor, u"Modified by"_s, 110, false);
    // A PDF memo (18) has no picture of its own: its type cell stays blank.
    for (int code : {int(MC::FolderType), int(MC::TextMemo), int(MC::CalcMemo), int(MC::CodeMemo)})
        list.setIcon(code, TreePictures::picture(code));
    platform::Icons::mapToTheme(u"Type"_s, u"emblem-documents-symbolic"_s);
    // Header picture and type pictures share one set of numbers, so no element type may get the
    // code 5.
    list.setIcon(TypeHeaderIcon, platform::Icons::picture(u"Type"_s));
}

void FitDateColumns(platform::ReportList &list, int least)
{
    const int width = list.timeColumnWidth(least);
    for (int position : {int(ColCreated), int(ColModified)}) {
        if (platform::ReportColumn *column = list.column(position))
            column->setWidth(width);
    }
}

Recordset ReadChildren(platform::ado::Connection &db,
                       const QString &memoTable,
                       bool isSQL,
                       const QString &folderId)
{
    return run(db, selectFrom(memoTable, isSQL) + u" WHERE Parent=? ORDER BY Pos"_s, {folderId});
}

Recordset ReadRecycleBin(platform::ado::Connection &db,
                         const QString &memoTable,
                         bool isSQL,
                         const QString &userId)
{
    // The order of the values follows the question marks: first the user in Del, then the bin's ID
    // as parent. The arg call fills only the condition, as selectFrom's text is complete already.
    const QString sql = selectFrom(memoTable, isSQL)
                        + u" WHERE %1.Del=? AND %1.Parent=? ORDER BY %1.Pos"_s.arg(memoTable);
    return run(db, sql, {userId, MemoSchema::TrashID});
}

Recordset ReadElements(platform::ado::Connection &db,
                       const QString &memoTable,
                       bool isSQL,
                       const QStringList &ids)
{
    // The ids are checked to be GUIDs, so each is safe as a literal; a list of thousands of
    // group members stays one statement, below every parameter limit.
    QStringList literals;
    for (const QString &id : ids) {
        if (MemoSchema::IsGuidText(id))
            literals << u"'"_s + ADOZeugs::DoubleApostrophes(id) + u"'"_s;
    }
    // With no usable id the condition becomes IN(NULL), which matches no row; empty brackets would
    // be a syntax error. The caller gets an empty recordset either way.
    if (literals.isEmpty())
        literals << u"NULL"_s;
    // Rows come by Pos, not in the order of the ids, and an id given twice still gives one row.
    const QString sql = selectFrom(memoTable, isSQL)
                        + u" WHERE %1.ID IN(%2) ORDER BY Pos"_s.arg(memoTable, literals.join(u','));
    return run(db, sql, {});
}

bool ElementExists(platform::ado::Connection &db, const QString &memoTable, const QString &id)
{
    return !run(db, u"SELECT ID FROM %1 WHERE ID=?"_s.arg(memoTable), {id}).IsEOF();
}

QStringList IdsOfList(const QString &subIds)
{
    QStringList ids;
    // The text is split before the apostrophes go, so an id can't contain a comma. From "'A',
    // 'B',," come A and B; order and duplicates stay.
    for (QString part : subIds.split(u',', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        // The length check keeps a single apostrophe, which both starts and ends the part, from
        // counting as a quoted pair.
        if (part.size() >= 2 && part.startsWith(u'\'') && part.endsWith(u'\''))
            part = part.mid(1, part.size() - 2);
        if (!part.isEmpty())
            ids << part;
    }
    return ids;
}

Counts AddRecords(platform::ReportList &list, Recordset &rs, Grouping grouping)
{
    // Positions in selectFrom's select list, not list columns, though both run from 0 to 6.
    enum Field { ID, Typ, Titel, FirstEdit, Creator, LastEdit, Editor };
    Counts counts;
    // Starts at the recordset's current row and leaves it at the end, so a second call with the
    // same recordset adds nothing.
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const int type = rs.Value(Typ).toInt();
        platform::ReportRecord &record = list.addRecord();
        record.addItem(textOf(rs.Value(ID)));
        platform::ReportItem &typeItem = record.addItem(QString::number(type));
        // The cell shows only the type's picture.
        typeItem.setCaption(QString());
        typeItem.setIcon(type);
        typeItem.setToolTip(u"Type"_s);
        const QVariant created = rs.Value(FirstEdit);
        const QVariant modified = rs.Value(LastEdit);
        switch (grouping) {
        case Grouping::None:
            break;
        case Grouping::Type:
            typeItem.setGroupCaption(TypeName(type));
            break;
        case Grouping::DateCreated:
        case Grouping::DateModified: {
            const QVariant &when = grouping == Grouping::DateCreated ? created : modified;
            // The caption holds the day without the time, so 9:05 and 17:30 of one day read alike.
            // The full value goes along as order key, because as text 10/1 would come before 9/1.
            typeItem.setGroupCaption(when.isNull()
                                             ? QString()
                                             : platform::vb::Format(when.toDateTime(),
                                                                    u"Short Date"_s));
            typeItem.setGroupOrderKey(when);
            break;
        }
        case Grouping::Creator:
            typeItem.setGroupCaption(textOf(rs.Value(Creator)));
            break;
        case Grouping::Editor:
            typeItem.setGroupCaption(textOf(rs.Value(Editor)));
            break;
        }
        // From here the items must follow the Column enumeration, from ColTitle on.
        record.addItem(textOf(rs.Value(Titel)));
        record.addItem(created);
        record.addItem(textOf(rs.Value(Creator)));
        record.addItem(modified);
        record.addItem(textOf(rs.Value(Editor)));
        if (type == MC::FolderType)
            ++counts.folders;
        else
            ++counts.memos;
    }
    return counts;
}

QString FolderCountText(const Counts &counts)
{
    return u"Folder: "_s + QString::number(counts.folders);
}

QString MemoCountText(const Counts &counts)
{
    return u"Memos: "_s + QString::number(counts.memos);
}

} // namespace qx::FolderListRows
