// The hot keys as the hot-key list shows them: one row per key of the memo database (the
// current user's or global) with the path of the element it opens, and the program's own keys.
#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace qx {

struct MemoSession;

namespace platform {
class CommandTool;
}

struct HotkeyListRow
{
    QString keyText; // "   " and the key combination
    QString path;    // "Root\Folder\Title"
    int type = 0;    // the element's type code
};

class HotkeyListRows
{
public:
    // Deeper than this a Parent chain is taken for broken.
    static constexpr int MaxDepth = 256;

    // readable: whether the user may read an element; null reads every element.
    using Readable = std::function<bool(const QString &elementId)>;

    // Raises when the memo table's name is no plain name or the query fails. A broken Parent
    // chain (a cycle or too deep) is reported as "HotkeyParents" and its path stays as far as
    // it was built.
    static QList<HotkeyListRow> Read(MemoSession &session, const Readable &readable);
    // The reader of the session's rights: every element of a memo file, on a server those with
    // the read right.
    static Readable ReadRightOf(MemoSession &session);
    // The program's own keys: one row per shortcut of each tool, the tool's caption under the
    // program's name in place of the element's path, and no type.
    static QList<HotkeyListRow> ProgramKeys(const QList<platform::CommandTool *> &tools);
};

} // namespace qx
