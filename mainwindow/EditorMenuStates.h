// The menu states of the editors that memo windows have now: the rich-text editor and the code
// editor, read through their controls.
#pragma once

#include "EditorMenuState.h"

#include <QPointer>

namespace qx::platform {
class SyntaxEdit;
class TextControl;
} // namespace qx::platform

namespace qx {

class TextControlMenuState final : public TextMenuState
{
public:
    explicit TextControlMenuState(platform::TextControl *editor);

    bool isShown() const override;
    int selLength() const override;
    QString selText() const override;
    int editMode() const override;
    // The control keeps no kind of its steps: there is one or none.
    int nextUndoAction() const override;
    int nextRedoAction() const override;
    bool canChangeTableAttributes() const override;
    bool canInsertTable() const override;
    bool isInTable() const override;
    bool canInsertTableRow() const override;
    bool canInsertTableColumn() const override;
    bool canDeleteTableRows() const override;
    bool canDeleteTableColumns() const override;

private:
    QPointer<platform::TextControl> m_editor;
};

class SyntaxEditMenuState final : public CodeMenuState
{
public:
    explicit SyntaxEditMenuState(platform::SyntaxEdit *editor);

    bool isSelectionEmpty() const override;
    QString selText() const override;

private:
    QPointer<platform::SyntaxEdit> m_editor;
};

} // namespace qx
