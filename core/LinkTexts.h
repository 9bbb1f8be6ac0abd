// What the link commands of text and calculation memos share: the file dialog's filter of a
// file link, what a selected text pre-fills in the Create Link dialog, the title of a noted memo
// link entry, the target that a link of a kind is stored with, the colours of link text and
// what copying a link puts on the clipboard.
#pragma once

#include <QString>

namespace qx::LinkTexts {

// Colours of link text: web, e-mail, file and folder links, and memo links.
inline constexpr int LinkColor = 0xFF0123;
inline constexpr int MemoLinkColor = 0x6417;

inline const QString MailPrefix = QStringLiteral("mailto:");

// The filter of the file dialog of "LinkFile": descriptions and patterns, each followed by a
// NUL character.
QString FileLinkFilter();

// A text that reads as a web address ("www.", "http:", "https:"), or with emailToo one with an
// "@" after its first character, is taken as the link's address as well as its title.
bool IsTypedTarget(const QString &text, bool emailToo);

// The title of a noted memo link entry: its caption from two characters after the first ":";
// empty without one.
QString MemoLinkEntryTitle(const QString &caption);

// The target that a link of the kind (a link command key) is stored with: "mailto:" before an
// e-mail address, a separator after a folder that does not end with one, any other as typed.
QString StoredTarget(const QString &kind, const QString &address);

// What copying a link puts on the clipboard: the bare address of a mail link, a relative file
// or folder path made absolute against the memo database's folder. A relative path that cannot
// be resolved is copied as it is, and the user is told so.
enum class CopyKind { Mail, FileOrFolder, Other };
QString CopyText(const QString &target, CopyKind kind);
// CopyText's result onto the clipboard, replacing whatever it held.
void CopyToClipboard(const QString &target, CopyKind kind);

} // namespace qx::LinkTexts
