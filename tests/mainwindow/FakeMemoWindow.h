// A memo window for the main window's tests: plain state that the commands read, and a record
// of what they asked of it.
#pragma once

#include "FakeEditorStates.h"

#include <mainwindow/IMemoWindow.h>

#include <QDropEvent>
#include <QHash>
#include <QPoint>
#include <QStringList>

namespace qx::test {

// Queries return the public fields as they stand. Commands change a field, append to calls, or do
// both, so a test checks an effect either by reading the field back or by comparing the list.
class FakeMemoWindow final : public IMemoWindow
{
public:
    QString dbPfad;
    QString dbId;
    bool isSql = false;
    // Held without ownership, like the other pointers here; the test keeps the target alive for as
    // long as the window may be asked for it.
    platform::ado::Connection *db = nullptr;
    bool visible = true;
    int type = 10;
    bool canEdit = true;
    bool canExport = true;
    bool picking = false;
    QString activeControl = QStringLiteral("rtfText");
    bool labelEdited = false;
    bool cellEdited = false;
    bool caretInTable = false;
    bool folderListVisible = false;
    QStringList favourites;
    int historyPointer = 3;
    int navigationTab = 0;

    bool noAccess = false;
    bool allowUpdateToolbar = true;
    platform::CommandBars *dockFormat = nullptr;
    int controlChars = -1; // -1 never set
    bool codeReadOnly = false;
    bool textEditorEnabled = true;
    QPoint codeCaret;
    int drops = 0;
    IMemoFind *find = nullptr;
    bool canRead = true;
    QString startElement;
    CurrentNodeFacts node;
    bool attachmentPaneClosed = true;
    // These four stay null until a test supplies a state, and the getters then pass null on to the
    // caller.
    FakeTextState *text = nullptr;
    FakeCodeState *code = nullptr;
    FakeGridState *grid = nullptr;
    FakeAttachmentPane *attachments = nullptr;

    // What was asked, in order ("focusTree", "Jump2Node 2", ...).
    QStringList calls;

    QString DBPfad() const override { return dbPfad; }
    QString aktDBID() const override { return dbId; }
    bool IsSQLDB() const override { return isSql; }
    platform::ado::Connection *DB() override { return db; }
    bool isVisible() const override { return visible; }
    int elementType() const override { return type; }
    bool rEdit() const override { return canEdit; }
    bool rExp() const override { return canExport; }
    bool isPickingCellReferences() const override { return picking; }
    // The flag drops before the entry is written, so the next isPickingCellReferences() answers
    // false, as after a real end of picking.
    void endCellReferencePicking() override
    {
        picking = false;
        calls << QStringLiteral("endCellReferencePicking");
    }
    QString activeControlName() const override { return activeControl; }
    bool isTreeLabelEdited() const override { return labelEdited; }
    void focusTree() override { calls << QStringLiteral("focusTree"); }
    void focusEditor() override { calls << QStringLiteral("focusEditor"); }
    bool isGridCellEdited() const override { return cellEdited; }
    bool isCaretInTable() const override { return caretInTable; }
    void insertTab() override { calls << QStringLiteral("insertTab"); }
    // The bool is formatted as a number: true gives "overwrite 1", false "overwrite 0".
    void setOverwriteMode(bool overwrite) override
    {
        calls << QStringLiteral("overwrite %1").arg(overwrite);
    }
    bool isFolderListVisible() const override { return folderListVisible; }
    void selectFolderListDataRows() override
    {
        calls << QStringLiteral("selectFolderListDataRows");
    }
    QStringList fontFavourites() const override { return favourites; }
    // Replaces the whole list and leaves no entry in calls; a test reads favourites instead.
    void setFontFavourites(const QStringList &fonts) override { favourites = fonts; }
    int NodeHistoriePointer() const override { return historyPointer; }
    // Only recorded: historyPointer keeps its value, so a second command still starts from the
    // same position.
    void Jump2Node(int position) override { calls << QStringLiteral("Jump2Node %1").arg(position); }
    int selectedNavigationTab() const override { return navigationTab; }
    // Also moves the selection, so selectedNavigationTab() answers 0 from here on.
    void ShowTreeTab() override
    {
        navigationTab = 0;
        calls << QStringLiteral("ShowTreeTab");
    }
    bool isNoAccessShown() const override { return noAccess; }
    bool AllowUpdateToolbar() const override { return allowUpdateToolbar; }
    platform::CommandBars *DockFormat() override { return dockFormat; }
    // Writes 1 or 0, which keeps "switched off" distinct from "not called".
    void setShowControlChars(bool show) override { controlChars = show ? 1 : 0; }
    bool isCodeEditorReadOnly() const override { return codeReadOnly; }
    void setTextEditorEnabled(bool enabled) override { textEditorEnabled = enabled; }
    // Tells whether the caret really moved. It starts at (0, 0), so a first call with that point
    // returns false, while (5, 7) returns true once and false when repeated. Nothing is added to
    // calls.
    bool moveCodeCaretTo(const QPoint &pos) override
    {
        if (pos == codeCaret)
            return false;
        codeCaret = pos;
        return true;
    }
    IMemoFind *memoFind() override { return find; }
    // The term follows one blank, so an empty term still leaves an entry, ending in that blank.
    void SucheAnHitlist(const QString &Suchbegriff) override
    {
        calls << QStringLiteral("SucheAnHitlist ") + Suchbegriff;
    }
    bool rRead() const override { return canRead; }
    QString MerkeLastDataKey() const override { return startElement; }
    CurrentNodeFacts currentNode() const override { return node; }
    bool isAttachmentPaneClosed() const override { return attachmentPaneClosed; }
    TextMenuState *textMenuState() override { return text; }
    CodeMenuState *codeMenuState() override { return code; }
    GridMenuState *gridMenuState() override { return grid; }
    AttachmentMenuState *attachmentMenuState() override { return attachments; }
    // Stands in for a handled drop: the event comes back accepted with the copy action, which the
    // sender can read from it. A shift of 4 is recorded as "OLEDragDropAllround 4".
    void OLEDragDropAllround(QDropEvent &event, int shift) override
    {
        ++drops;
        calls << QStringLiteral("OLEDragDropAllround %1").arg(shift);
        event.setDropAction(Qt::CopyAction);
        event.accept();
    }
};

// Access to a list of fake windows, the first one current unless told otherwise.
struct FakeMemoWindows
{
    QList<FakeMemoWindow *> windows;
    FakeMemoWindow *currentWindow = nullptr;
    // A lookup of its own: a window in the windows list is found by key only if it is entered here
    // as well.
    QHash<QString, FakeMemoWindow *> byDocument;

    // The four functions capture this and read the fields on each call, so later changes to the
    // lists are seen, and this object must stay in place and outlive the access. The one that sets
    // the current window casts down unchecked, so it must be given a FakeMemoWindow.
    MemoWindowAccess access()
    {
        return {[this]() -> IMemoWindow * { return currentWindow; },
                [this] {
                    // Copied element by element, because a QList of derived pointers does not
                    // convert to a QList of base pointers. The caller gets a snapshot in the same
                    // order.
                    QList<IMemoWindow *> list;
                    for (FakeMemoWindow *w : windows)
                        list << w;
                    return list;
                },
                [this](IMemoWindow &w) { currentWindow = static_cast<FakeMemoWindow *>(&w); },
                [this](const QString &key) -> IMemoWindow * {
                    // An unknown key yields a null pointer, the default value of the hash's
                    // pointer type.
                    return byDocument.value(key);
                }};
    }
};

} // namespace qx::test
