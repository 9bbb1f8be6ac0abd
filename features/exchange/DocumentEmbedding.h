// Outside documents read for the text control: plain text and HTML as they are, RTF and Word
// through LibreOffice as HTML with its pictures (the text control reads no RTF or Word); and
// their insertion at the caret of an open text memo.
#pragma once

#include <QByteArray>
#include <QString>

namespace qx::platform {
class TextControl;
}

namespace qx::DocumentEmbedding {

// Documents past this are refused before anything reads them.
inline constexpr qint64 MaxDocumentBytes = qint64(256) * 1024 * 1024;

struct Loaded
{
    QByteArray Bytes;
    int Format = 1; // the text control's load format
    QString Error;  // empty when loaded; a message for the user
};

// Whether a plain text fits a memo once the editor has gone on in a new paragraph past the
// longest one it keeps: Qt would lay out a text of more paragraphs or characters for minutes,
// and the memo could never be stored.
bool FitsAMemo(const QString &text);

// The file by the text control's load format of its kind: 1 plain text, 4 HTML, 5 RTF, 9 Word,
// 13 Word 2007.
Loaded Read(const QString &path, int loadFormat);
// Dropped RTF as the text control reads it.
Loaded FromRtf(const QByteArray &rtf);

// Inserts the document at the caret as a paste of the own format does: read into a control of
// its own first. False when it could not be read or the memo cannot hold it.
bool InsertAtCaret(platform::TextControl &editor, const Loaded &document);

} // namespace qx::DocumentEmbedding
