// The mouse on the cells of a calculation memo: a click opens a link cell's target (or, while
// the formula entry picks cell references, writes the selected block into it), moving shows a
// cell's comment or a link's target as a balloon tip with the pointer that fits, and the right
// button opens the link menu over a link cell and the cells' menu elsewhere.
#pragma once

#include <QString>

namespace qx {

class CalcMemoEditor;

class CellMouse final
{
public:
    explicit CellMouse(CalcMemoEditor &editor);

    // The tip of a link target: its text and title. aktDBID is the id of the memo's database:
    // memo links into it are local.
    struct Tip
    {
        QString text;
        QString title;
        friend bool operator==(const Tip &, const Tip &) = default;
    };
    static Tip LinkTip(const QString &target, const QString &aktDBID);
    // A cell's note "author:" CR LF "comment": line breaks removed, cut at the first ":" only.
    // A note without ":" is all comment, by nobody.
    struct Comment
    {
        QString author;
        QString text;
        friend bool operator==(const Comment &, const Comment &) = default;
    };
    static Comment ReadComment(const QString &note);

    // The grid's events, with its coordinates in twips.
    void Click(int Col, int Row);
    void MouseMove(double X, double Y);
    void RightClick(int Col, int Row, int MouseX, int MouseY);
    // frmMDI.IsLinkOnCursorPos for a calculation memo: points the grid at the active cell, shows
    // the link commands that fit its link and hides the others; true when the cell is a link.
    bool IsLinkOnCursorPos();

private:
    void openLink(const QString &target);
    void showComment(int Col, int Row, const Comment &comment);
    void showPointerAndLinkTip(const QString &formula);
    void setMainToolVisible(const QString &key, bool visible);

    CalcMemoEditor &m_editor;
};

} // namespace qx
