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

// frmMDI.CreateOutlookItem: a task or an appointment for the desktop's calendar, titled with
// the element's title and carrying the link file Kind + ".qxkit" of the temp folder. True when
// a calendar program took it; else the user was told why.
bool CreateOutlookItem(frmMemo &memo, bool IsTask, const QString &Kind);

// The memo link commands of the main window: "SetBookmark" (the element) and "SetBookmarkKtx"
// (with the place in it) note the link in the memo links pane, "SetBookmarkAsFile" and
// "SetBookmarkAsFileKtx" make a shortcut, "OLAufg" and "OLTerm" a calendar task or appointment.
void Command(frmMemo *memo, platform::CommandTool &tool);

} // namespace MemoLinkMaking

} // namespace qx
