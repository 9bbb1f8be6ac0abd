// The text editor's find.
#include "TextControl.h"

#include <QTextDocument>

namespace qx::platform {

int TextControl::find(const QString &text, int start, int flags)
{
    if (text.isEmpty())
        return -1;
    QTextDocument::FindFlags options;
    if (flags & FindBackwards)
        options |= QTextDocument::FindBackward;
    // Without case sensitivity the document compares case-insensitively, in Unicode.
    const QTextCursor hit = start < 0
                                    ? document()->find(text, textCursor(), options)
                                    : document()->find(text, std::min(start, textLength()), options);
    if (hit.isNull())
        return -1;
    setTextCursor(hit);
    return hit.selectionStart();
}

} // namespace qx::platform
