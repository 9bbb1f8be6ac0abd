// What a click on a link opens, the same for a link in a text memo and a link cell: web and
// mail addresses go to the desktop, memo links are followed after the memo may be left, file
// and folder targets are resolved against the data folder and opened by the shell layer, which
// asks before it starts a program or script.
#pragma once

#include <QString>

#include <functional>

namespace qx::LinkOpening {

// "www." and "ftp." addresses get their scheme; the desktop opens addresses with one only.
void OpenWebAddress(const QString &target);
// The mail address of a target with every "mailto:" removed. Only the address is handed on:
// header fields after a "?" (a subject, a body, an attachment) are left out, since a link in
// memo content could otherwise attach local files to a new mail.
QString MailAddressOf(const QString &target);
void OpenMailAddress(const QString &target);
// Asks memoChange whether the current memo may be left (it saves or asks first) and follows the
// link when it may. False when the user stayed.
bool FollowMemoLink(const QString &target, const std::function<bool()> &memoChange);
// A relative target (no drive or scheme, no leading separator) is made absolute against the data
// folder; when that fails the user is told and nothing opens (false).
bool IsRelativePath(const QString &target);
bool OpenFileOrFolder(const QString &target);
// A memo link to a text, calculation or code memo: the link preview can show it.
bool CanPreview(const QString &target);

} // namespace qx::LinkOpening
