// The main window's side of the memo links pane (docking pane 1): made and placed by the first
// noted link of a run, inserting a noted link into the current memo, following one.
#pragma once

#include <QString>

namespace qx {

class frmMDI;
class frmMemo;
class sidMMLinks;

namespace MemoLinksPane {

// frmMDI.ReserveMemoLink: notes one link in the pane, made and placed on the first note.
void ReserveMemoLink(frmMDI &mdi,
                     const QString &sTitel,
                     const QString &ZielArt,
                     const QString &sLink);

// The pane's form; null before the first note.
sidMMLinks *Form(const frmMDI &mdi);

// Inserts a noted link into the current element of memo through the Create Link dialog. False
// (after the warning) for an element that takes no memo links, a grid without a current cell
// or a memo the user may not edit; false too when the dialog was cancelled.
bool InsertInto(frmMemo *memo, const QString &sLink, const QString &sTitel);

// The keyboard back to the text editor or grid of memo's current element.
void FocusTarget(frmMemo *memo);

} // namespace MemoLinksPane

} // namespace qx
