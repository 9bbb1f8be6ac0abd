// The mail commands "SendMemoAsMail…": the current element of a memo window sent by e-mail in
// the format the key names ("MSG", "TXT", "DOC", "RTF", "PDF", "XLS", "QXO", "QXL"), as the
// message text or as an attached file. A folder's memos go through the folder content window.
#pragma once

#include <core/Hook.h>

#include <QString>

namespace qx::platform {
class TextControl;
}

namespace qx {

class frmMemo;

namespace MemoMailSending {

// The folder content window in send mode, for a folder (or a PDF memo) and every key but
// "SendMemoAsMailQXL".
inline Hook<void(frmMemo &memo, const QString &key)> FolderMailWindow{
        "MemoMailSending::FolderMailWindow"};

// The router's entry for the eight keys.
void Run(frmMemo *memo, const QString &key);

// Global.SendMemoAsMail: TX holds the memo (the window's editor, NameFromTitle true: the
// attachment is named after the title; or an assembled document: "Document"). True when the
// mail was handed over.
bool SendMemoAsMail(frmMemo &memo,
                    const QString &format,
                    platform::TextControl &TX,
                    bool NameFromTitle);
bool SendGridMemoAsMail(frmMemo &memo, const QString &format);
bool SendCodeMemoAsMail(frmMemo &memo, const QString &format);

// The folder content window's Send: its assembled document in format, attached as "Document".
bool SendAssembledDocument(frmMemo &memo, const QString &format, platform::TextControl &document);

} // namespace MemoMailSending
} // namespace qx
