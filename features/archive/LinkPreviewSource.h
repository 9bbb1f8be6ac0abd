// What the link preview shows for a memo link: the target element's content, read (never
// written) from the memo database of an open memo window, from another memo database file
// opened read-only for the one load, or from a server memo database over the central
// connection, or the notice why there is nothing to show. The rights that opening the element
// would need are checked the same way: no read right or a memo password gives no content.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qx {

struct MemoSession;

struct LinkPreview
{
    // keep-in-sync: link-preview-notices (frmLinkToolTip's notice table)
    enum class Notice { None, Wait, IsPW, QXDelted, DBDelted, NotAFile, Error, NoSQLConnect };
    enum class Kind { Text, Calc, Code, Other };

    Notice notice = Notice::None; // None: the content below
    QString noticeText; // NotAFile: the sentence naming the database and what it is instead
    // What "Wait" stands for here: a database that could not be opened (reported by the
    // opening) leaves the waiting notice, as there is nothing else to say.
    Kind kind = Kind::Other;
    QByteArray content; // a text or calculation memo's stored document
    QString code;       // a code memo's text after its settings header
    QString position;   // the link's position field
};

namespace LinkPreviewSource {

// The kind of target by the link's type letter ("L|M", "L|T", "L|C").
LinkPreview::Kind KindOf(const QString &link);

// Loads the target of link. openSessions are the sessions of the open memo windows in document
// order: the first whose aktDBID is the link's database id is read on its own connection.
LinkPreview Load(const QString &link, const QList<MemoSession *> &openSessions);

// A code memo's stored text without the settings header: the part after its first "¿".
QString CodeText(const QString &stored);

} // namespace LinkPreviewSource

} // namespace qx
