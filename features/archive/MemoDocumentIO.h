// Writing the current memo of a memo window into a memo document and importing one into it as
// a new memo: the user's side of MemoDocument (questions, messages, the duplicate rule).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace qx {

struct MemoSession;

// What the import and export need of the memo window they act on.
class MemoDocumentWindow
{
public:
    virtual ~MemoDocumentWindow() = default;
    virtual MemoSession &session() = 0;
    // The current element's content as a memo document carries it.
    virtual QByteArray documentContent() = 0;
    virtual bool hasUnsavedChanges() = 0;
    // Saves the open memo without asking; false when it is still unsaved.
    virtual bool saveOpenMemo() = 0;
    // Selects the element in the tree (the main window restored); the selected node's text.
    virtual QString selectExisting(const QString &elementId) = 0;
    // Makes the new memo after the current element, fills and stores it; false when none was
    // made.
    virtual bool newMemoFromContent(int type,
                                    const QByteArray &content,
                                    const QString &title,
                                    const QString &elementId)
            = 0;
};

namespace MemoDocumentIO {

// The seams of the user's answers; unset, the program's own dialogs ask.
struct Questions
{
    std::function<std::optional<QString>()> password;    // masked; null for Cancel
    std::function<bool(const QString &title)> duplicate; // Yes
};

// Writes the window's current memo to sFileName; false after reporting why nothing was written.
bool MemoFileSave(MemoDocumentWindow &window, const QString &sFileName);

// Imports sFile as a new memo; true when one was made.
bool MemoFileOpen(MemoDocumentWindow &window, const QString &sFile, const Questions &ask = {});

} // namespace MemoDocumentIO
} // namespace qx
