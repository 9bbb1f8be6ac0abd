// What the templates panel and its dialogs reach of the memo window that owns them: the
// current element and its editors, the rights, the new memo from a template and the pane that
// holds the panel. The memo window's set-up implements it; tests fill in a fake.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class TemplatesPanelHost
{
public:
    virtual ~TemplatesPanelHost() = default;

    // The type code of the current element (2 a folder, 10 and above a memo), 0 without one.
    virtual int currentType() = 0;
    // The memo window's edit right.
    virtual bool mayEdit() = 0;
    // The document lock of the open text memo is on.
    virtual bool documentLocked() = 0;
    // The open text memo's editor has a selection of at least one character.
    virtual bool hasTextSelection() = 0;
    // The open memo's content in its template layout: the text editor's own format (only the
    // selection when asked), the grid's file or the code template.
    virtual QByteArray templateContent(bool selectionOnly) = 0;
    // Inserts a text template (the text editor's own format) at the caret of the open text
    // memo; false when the editor refused it.
    virtual bool insertTextDocument(const QByteArray &document) = 0;
    // Replaces the selection of the open text or code memo with plain text.
    virtual void insertPlainText(const QString &text) = 0;
    // A new memo after the current element from a template file; true once it is made.
    virtual bool newMemoFromTemplate(int type, const QString &path) = 0;
    virtual void setSidePaneTitle(const QString &title) = 0;
    // The picture of a memo type as the tree shows it.
    virtual QIcon typePicture(int type) = 0;
    // The owner of the modal dialogs (the main window), or null.
    virtual QWidget *dialogOwner() = 0;
};

} // namespace qx
