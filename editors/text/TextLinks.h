// The links of a text memo: which link commands fit the link at the caret, what a click on a
// link opens, the tooltip over a link, and inserting, copying and removing a link. A link is a
// field of kind 1 whose data is its target: "mailto:" and an address, "L|" and a memo link,
// a web address, or a file or folder path (relative ones against the database's folder).
#pragma once

#include <core/LinkTexts.h>

#include <QString>

namespace qx {

class TextMemoHost;
class TextEditorEvents;
class TextToolbarState;

class TextLinks final
{
public:
    // Colours of link text: web, e-mail, file and folder links, and memo links.
    static constexpr int LinkColor = LinkTexts::LinkColor;
    static constexpr int MemoLinkColor = LinkTexts::MemoLinkColor;
    // The setting that fields made as links carry.
    static constexpr int LinkFieldSetting = 171;

    // The link commands that fit a target, as the menu "Links" shows them.
    struct Commands
    {
        bool found = false; // the target is a link at all
        bool LinkCopy = false;
        bool LinkDelete = false;
        bool LinkEMail = true;
        bool LinkURL = true;
        bool LinkFolder = true;
        bool LinkFile = true;
        bool LinkQXkit = true;
        bool Preview = false;
        friend bool operator==(const Commands &, const Commands &) = default;
    };
    // onField: the caret stands on a field, whose data is target.
    static Commands Classify(bool onField, const QString &target);

    // What the tooltip over a link shows.
    struct Tip
    {
        QString title;
        QString text;
    };
    // aktDBID is the id of the window's memo database: memo links into it are local.
    static Tip TipFor(const QString &target, const QString &aktDBID);

    TextLinks(TextMemoHost &host, TextToolbarState &toolbar, TextEditorEvents &events);

    // frmMDI.IsLinkOnCursorPos: makes the field at the caret current, shows the link
    // commands that fit it and hides the others; true when a link stands there.
    bool IsLinkOnCursorPos();
    // The user clicked a link with the target.
    void LinkActivated(const QString &target);
    // The mouse is over the field: its tooltip and the hand cursor (cursorKind 4).
    void FieldMouseOver(int fieldId, int &cursorKind);
    // Every mouse move over the editor: the tooltip goes at the second position after it came.
    void MouseMoved(int x, int y);

    // frmMemo.LinkInsert: the link dialog's OK. sTyp is the link command that opened it.
    void LinkInsert(const QString &sTyp, const QString &sLink, QString sBez, bool IsMemoLink);
    // Replaces the text of the link at the caret, or inserts a new link at the selection.
    void TextLinkInsert(const QString &sTyp, const QString &sLink, const QString &sBez, int Colour);
    // Puts the target of the current field on the clipboard: the bare address of a mail link,
    // a relative file or folder path made absolute.
    void LinkCopy();
    // Removes the current field's link, keeping its text. IsDialogAufruf: the user's command
    // (one undo step and the toolbar refresh); false inside the typing auto-format.
    void LinkDelete(bool IsDialogAufruf);

private:
    void openFileOrFolder(const QString &target);

    TextMemoHost &m_host;
    TextToolbarState &m_toolbar;
    TextEditorEvents &m_events;
    // Where the mouse was when the tooltip came: "x_y", empty without a tooltip.
    QString m_tipPosition;
};

} // namespace qx
