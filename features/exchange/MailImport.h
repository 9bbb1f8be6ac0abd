// Dropped e-mails into the memo window: each one a new text memo after the current element,
// or the first one into the open text memo at the drop point.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qx {

class MailImportHost;

namespace MailImport {

// The most mails one drop brings in; more are refused as a whole.
inline constexpr int MaxMails = 200;

// The name an attachment is saved under: the base name of what the mail calls it, cleaned of
// the characters file names cannot hold; "" when nothing usable is left.
QString AttachmentFileName(const QString &name);

// InsertAtPoint: only the first mail, into the open text memo at (X, Y), twips of the editor,
// left changed for the user to save. Otherwise every mail becomes a new text memo, saved.
void ImportOutlookMails(
        MailImportHost &host, const QList<QByteArray> &mails, float X, float Y, bool InsertAtPoint);

} // namespace MailImport
} // namespace qx
