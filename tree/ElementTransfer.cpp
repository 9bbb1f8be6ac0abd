/*
 * Copies an element and its descendants from one session's database to another's, or within the
 * same one. TransferMemos checks the top element, makes room in the destination folder and starts
 * copyOne, which writes one element with its contents and then calls itself for each row
 * childrenOf returns. Reads go through the source connection and writes through the destination's,
 * all inside one destination transaction. The set m_created, shared by these methods, keeps the
 * walk from picking up its own copies.
 */
#include "ElementTransfer.h"

#include "ElementTable.h"

#include <database/ElementRights.h>
#include <database/InTransaction.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <memosession/UserSettingsRow.h>
#include <platform/ado/Command.h>
#include <platform/runtime/ComError.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;

namespace qx {

namespace {

// Elements with a type from this value up have content rows to copy; below it only the element row
// and its children are copied.
constexpr int FirstMemoType = 10;
constexpr int MaxPos = std::numeric_limits<qint16>::max();

// Lets a value that stands for "none" be stored as NULL.
QVariant nullWhen(const QVariant &value, bool isNone)
{
    return isNone ? QVariant() : value;
}

} // namespace

struct ElementTransfer::Element
{
    QString id;
    int pos = 0;
    int typ = 0;
    QString titel;
    QString kinf;
    QVariant clr;
    QVariant tag;
};

ElementTransfer::ElementTransfer(MemoSession &source, MemoSession &destination)
    : m_source(source)
    , m_destination(destination)
{}

QList<ElementTransfer::Element> ElementTransfer::childrenOf(const QString &id)
{
    const QString &S = m_source.MemoTable;
    // The password condition works on each level, and since copyOne descends only into returned
    // rows, everything below a protected child is left out too.
    QString sql
            = u"SELECT ID, Pos, Typ, Titel, KInf, Clr, Tag FROM %1 WHERE MPW IS NULL AND Parent=?"_s
                      .arg(S);
    ElementRights::RightsHolder holder;
    if (m_source.IsSQLDB) {
        holder = {m_source.UserID, UserSettingsRow::ReadUserGroups(m_source)};
        sql += u" AND ID IN ("_s + ElementRights::IDFilter(S, ElementRights::Right::Exp, holder)
               + u")"_s;
    }
    ado::Command children(*m_source.DB, sql + u" ORDER BY Pos, ID"_s);
    // The parent id is bound before the rights holder because its placeholder precedes those of
    // the filter in the SQL text.
    children.Parameters(children.Append(ado::adVarChar, 38)).Value = id;
    if (m_source.IsSQLDB)
        ElementRights::BindHolder(children, holder);
    // The rows are collected completely before any child is copied, so the inserts of the
    // recursion do not run while this result is being read.
    QList<Element> rows;
    for (ado::Recordset rs = children.Execute(); !rs.IsEOF(); rs.MoveNext()) {
        Element e{rs.Value(0).toString(),
                  rs.Value(1).toInt(),
                  rs.Value(2).toInt(),
                  rs.Value(3).toString(),
                  rs.Value(4).toString(),
                  rs.Value(5),
                  rs.Value(6)};
        // A copy made by this run is never copied again (a folder copied into itself).
        if (!m_created.contains(e.id.toUpper()))
            rows.append(e);
    }
    return rows;
}

QString ElementTransfer::copyOne(const Element &e, const QString &newParent, int pos)
{
    const QString newId = MemoSchema::NewGuid();
    // Registered before the insert, so the id is known by the time childrenOf can read the row.
    m_created.insert(newId.toUpper());
    if (progress)
        progress(e.titel);
    ado::Command &insert = *m_destination.Commands.cmdInsertElement;
    // The order must match the parameters of cmdInsertElement, which are filled by index. A colour
    // of -1 and a tag of 0 both mean none and are written as NULL, as is an empty KInf.
    const QVariantList values = {newId,
                                 newParent,
                                 pos,
                                 e.typ,
                                 e.titel,
                                 nullWhen(e.kinf, e.kinf.isEmpty()),
                                 m_destination.UserID,
                                 m_destination.UserID,
                                 nullWhen(e.clr, e.clr.isNull() || e.clr.toInt() == -1),
                                 nullWhen(e.tag, e.tag.isNull() || e.tag.toInt() == 0)};
    for (int i = 0; i < values.size(); ++i)
        insert.Parameters(i).Value = values.at(i);
    insert.Execute();

    if (e.typ >= FirstMemoType) {
        const QString &S = m_source.MemoTable;
        // Tells a missing row from a row holding NULL: no row gives an empty optional and nothing
        // is inserted, while a NULL value is copied as a row with NULL.
        const auto firstValue = [&](const QString &sql) {
            ado::Command read(*m_source.DB, sql.arg(S));
            read.Parameters(read.Append(ado::adVarChar, 38)).Value = e.id;
            ado::Recordset rs = read.Execute();
            return rs.IsEOF() ? std::optional<QVariant>() : std::optional<QVariant>(rs.Value(0));
        };
        // Contents go byte for byte, whatever the memo's kind.
        if (const auto rtf = firstValue(u"SELECT RTF FROM %1_Texte WHERE MemoID=?"_s)) {
            ado::Command &content = *m_destination.Commands.cmdInsertTexte;
            content.Parameters(0).Value = newId;
            content.Parameters(1).Value = *rtf;
            content.Execute();
        }
        if (const auto raw = firstValue(u"SELECT Raw FROM %1_Raw WHERE MemoID=?"_s)) {
            ado::Command &plain = *m_destination.Commands.cmdInsertRaw;
            plain.Parameters(0).Value = newId;
            plain.Parameters(1).Value = *raw;
            plain.Execute();
        }
        // Attachment links point into the file system: only between two files, the first one.
        if (!m_source.IsSQLDB && !m_destination.IsSQLDB) {
            if (const auto path = firstValue(u"SELECT Pfad FROM %1_Links WHERE MemoID=?"_s)) {
                ado::Command link(*m_destination.DB,
                                  u"INSERT INTO %1_Links (ID, MemoID, Pfad) VALUES (?, ?, ?)"_s.arg(
                                          m_destination.MemoTable));
                link.Parameters(link.Append(ado::adVarChar, 38)).Value = MemoSchema::NewGuid();
                link.Parameters(link.Append(ado::adVarChar, 38)).Value = newId;
                link.Parameters(link.Append(ado::adLongVarWChar, -1)).Value = *path;
                link.Execute();
            }
        }
    }
    // The children hang below the new id and keep their own positions, which need no room since
    // their parent is new.
    for (const Element &child : childrenOf(e.id))
        copyOne(child, newId, child.pos);
    return newId;
}

QString ElementTransfer::TransferMemos(const QString &sourceId,
                                       const QString &destinationFolder,
                                       const QString &before)
{
    ado::Command top(*m_source.DB,
                     u"SELECT ID, Pos, Typ, Titel, KInf, Clr, Tag, MPW FROM %1 WHERE ID=?"_s.arg(
                             m_source.MemoTable));
    top.Parameters(top.Append(ado::adVarChar, 38)).Value = sourceId;
    ado::Recordset rs = top.Execute();
    if (rs.IsEOF())
        throw platform::ComError(3021, u"The element to copy is gone."_s);
    // A copy would carry no password: a protected element is not copied.
    if (!rs.Value(7).isNull())
        throw platform::ComError(5, u"The element is protected by a memo password."_s);
    // The position stays 0 here because copyOne takes the top element's position as a separate
    // argument.
    const Element e{rs.Value(0).toString(),
                    0,
                    rs.Value(2).toInt(),
                    rs.Value(3).toString(),
                    rs.Value(4).toString(),
                    rs.Value(5),
                    rs.Value(6)};
    // Each run starts with an empty set, so copies made by an earlier run can be copied like other
    // elements.
    m_created.clear();
    QString newId;
    inTransaction(*m_destination.DB, [&] {
        // Room from the last child up to the one the copy goes before (all of them when it
        // goes first): each one place down.
        const ElementTable table(*m_destination.DB, m_destination.MemoTable);
        // At 32767 the shift by one would leave the 16-bit range, so the folder is first
        // renumbered from 1. An empty folder counts as 0.
        if (table.maxPos(destinationFolder).value_or(0) >= MaxPos)
            table.renumber(destinationFolder);
        int pos = 0;
        // Going from the last child upwards, each child moves to a place already vacated. With A,
        // B, C at 1, 2, 3 and before naming B, C goes to 4 and B to 3, the loop stops, and the
        // copy gets 2. Without before, A moves to 2 as well and the copy gets 1. In an empty
        // folder the copy gets 0.
        for (const auto &[id, oldPos] : table.positions(destinationFolder, /*descending*/ true)) {
            table.setPos(id, oldPos + 1);
            pos = oldPos;
            if (!before.isEmpty() && id.compare(before, Qt::CaseInsensitive) == 0)
                break;
        }
        // An error anywhere in the recursion leaves this block, so the shifted positions are
        // undone together with the copied rows.
        newId = copyOne(e, destinationFolder, pos);
    });
    return newId;
}

} // namespace qx
