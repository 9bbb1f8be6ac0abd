// The find of a text memo on the text editor: forward from the top or after the selection,
// backward before it, the found text selected.
#pragma once

#include "MemoFind.h"

namespace qx::platform {
class TextControl;
}

namespace qx {

class TextMemoFind final : public IMemoFind
{
public:
    explicit TextMemoFind(platform::TextControl &editor);

    bool find(const QString &text, FindMode mode) override;
    bool selectionMatches(const QString &text) const override;
    void removeSelection() override;
    // Also scrolls the text back to its top, when something was selected.
    void dropSelection() override;
    std::optional<QString> selectionForBox() override;

private:
    platform::TextControl &m_editor;
};

} // namespace qx
