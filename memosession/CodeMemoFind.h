// The find of a code memo on the code editor: its lines and selection as the line find reads
// them, in the text's own positions (the editor counts a character outside the basic plane
// once, a text twice).
#pragma once

#include "CodeLineFind.h"

namespace qx::platform {
class SyntaxEdit;
}

namespace qx {

class CodeMemoFind final : public CodeLineFind
{
public:
    explicit CodeMemoFind(platform::SyntaxEdit &editor);

    // The lines and the selection in the text's own positions, also for the search's match
    // list.
    int lineCount() const override;
    QString lineText(int line) const override;
    void select(Place from, Place to) override;

protected:
    Place selectionStart() const override;
    Place selectionEnd() const override;
    QString selectedText() const override;
    void resetSelection() override;

private:
    Place placeOf(int editorLine, int editorIndex) const;
    int editorIndexOf(Place place) const;

    platform::SyntaxEdit &m_editor;
};

} // namespace qx
