/*
 * Writes attachment links into a memo family's link table and converts between a link and its one
 * stored text. New links pass through StoredValue with an empty comment before they are inserted.
 * StoredValue and ReadStoredValue are a pair: the writer's choice between plain text and JSON
 * rests on how the reader splits and recognises a value, so the two must be changed together.
 */
#include "AttachmentLinks.h"

#include "MemoSession.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <database/InTransaction.h>
#include <database/MemoSchema.h>
#include <platform/ado/AdoTypes.h>
#include <platform/ado/Command.h>
#include <platform/runtime/ComError.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace qx::AttachmentLinks {

namespace ado = platform::ado;

void AddFileLinks(MemoSession &session, const QString &memoId, const QStringList &paths)
{
    if (!session.DB)
        throw platform::ComError(91, u"Object variable or With block variable not set"_s,
                                 u"AttachmentLinks"_s);
    // The family name is spliced into the statement and the id comes from the tree: only our
    // own forms pass.
    if (!MemoSchema::IsFamilyBaseName(session.MemoTable) || !MemoSchema::IsGuidText(memoId))
        throw platform::ComError(ado::DB_E_NOTABLE, u"Unknown memo table or element."_s,
                                 u"AttachmentLinks"_s);
    // Comes after the checks, so a bad table or memo id is refused even with no paths; an empty
    // list then starts no transaction.
    if (paths.isEmpty())
        return;
    ado::Command insert(*session.DB,
                        u"INSERT INTO %1_Links (ID,MemoID,Pfad) VALUES (?,?,?)"_s.arg(
                                session.MemoTable));
    // The placeholders are filled by position, so the parameters must be appended in the column
    // order ID, MemoID, Pfad. The memo id is set once and holds for all rows; the other two change
    // with each row.
    const int id = insert.Append(ado::adVarChar, 38);
    const int memo = insert.Append(ado::adVarChar, 38);
    const int path = insert.Append(ado::adLongVarWChar, -1);
    insert.Parameters(memo).Value = memoId;
    const QString folder = FileHandling::PathFromPathAndFileName(session.DBPfad);
    inTransaction(*session.DB, [&] {
        for (const QString &file : paths) {
            insert.Parameters(id).Value = MemoSchema::NewGuid();
            insert.Parameters(path).Value = StoredValue(
                    Global::RelatPath ? FileHandling::MakeRelativePath(file, folder) : file, {});
            insert.Execute();
        }
    });
}

namespace {

const QString PathKey = u"path"_s;
const QString CommentKey = u"comment"_s;

bool needsJson(const QString &path, const QString &comment)
{
    // These are the cases the plain form could not give back: a "|" in either part would shift the
    // split, and a leading "{" makes the reader try JSON first. A "{" further along the path does
    // no harm.
    return path.contains(u'|') || path.startsWith(u'{') || comment.contains(u'|');
}

} // namespace

QString StoredValue(const QString &path, const QString &comment)
{
    if (needsJson(path, comment)) {
        QJsonObject object{{PathKey, path}};
        if (!comment.isEmpty())
            object.insert(CommentKey, comment);
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    // For example "a.txt" with the comment "draft" becomes "a.txt|draft", and without a comment
    // just "a.txt".
    return comment.isEmpty() ? path : path + u'|' + comment;
}

StoredLink ReadStoredValue(const QString &value)
{
    if (value.startsWith(u'{')) {
        const QJsonDocument document = QJsonDocument::fromJson(value.toUtf8());
        const QJsonObject object = document.object();
        // A leading "{" alone does not prove JSON. A plain "{old}.txt|note" fails to parse and
        // goes on to the split below, giving the path "{old}.txt" and the comment "note".
        if (document.isObject() && object.value(PathKey).isString()) {
            const QString comment = object.value(CommentKey).toString();
            return {object.value(PathKey).toString(), comment, !comment.isEmpty()};
        }
    }
    const QStringList parts = value.split(u'|');
    // Exactly one "|" separates path and comment; "a.txt|" therefore reads as having a comment,
    // though an empty one.
    if (parts.size() == 2)
        return {parts.first(), parts.at(1), true};
    // With more separators only the first part is kept: "a|b|c" gives the path "a". An empty value
    // still splits into one empty part, so first() has something to return.
    return {parts.first(), {}, false};
}

} // namespace qx::AttachmentLinks
