// frmMDI.SetBookmark: the memo link of the current element of a memo window, with the place in
// it (a text anchor, a cell block), delivered as a desktop shortcut or as a link file.
#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace qx::platform {
class CommandTool;
}

namespace qx {

class frmMemo;

namespace MemoLinkMaking {

// Aufgabe1OderTermin2OderLink5: how a file link is delivered.
enum Delivery : quint8 { Shortcut = 0, OutlookTask = 1, OutlookAppointment = 2, MailFile = 5 };

struct MadeLink
{
    QString link;
    QChar letter;
    QString ZielArt;
    QString title; // cleaned as a file name
};

// The link of the memo window's current element. Without IsNode a text memo gets an anchor at
// the caret (kept off both ends of the text) and is saved; nothing when that save failed (it
// reported why) or there is no current element.
std::optional<MadeLink> Build(frmMemo &memo, bool IsNode, bool MakeFileLink);

// The link file "Quillbox <kind word>.qxkit" in the temp folder; its path, or nothing after
// telling the user that it could not be written.
std::optional<QString> WriteLinkFile(const MadeLink &made);

// frmMDI.SetBookmark. True when the link was delivered (the shortcut saved, the link file
// written).
bool SetBookmark(frmMemo *memo, bool IsNode, bool MakeFileLink, quint8 Aufgabe1OderTermin2OderLink5);

// The memo link commands of the main window: "SetBookmarkAsFile" (the element) and
// "SetBookmarkAsFileKtx" (with the place in it) make a shortcut; the memo links pane and
// Outlook items are still to come.
void Command(frmMemo *memo, platform::CommandTool &tool);

} // namespace MemoLinkMaking

} // namespace qx
