// One document of the chosen memos of a folder: the memos one after another, separated by a
// page break or an empty line, optionally each under a heading box and with a table of
// contents in front, and a "Page x of y" footer.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qx::platform {
class TextControl;
}

namespace qx::FolderAssembly {

// Between the titles of PrintItem::Path.
inline constexpr QChar PathSeparator = u'\u00BF';

// One chosen element; item 0 is the folder the window was opened for.
struct PrintItem
{
    QString Key;
    QString Path;  // the titles from the opened folder down, joined by "¿"
    QString Title; // blanks as non-breaking spaces
    int Page = 0;  // body page, for the table of contents
    bool IsMemo = false;
};

// The list entries of the table-of-contents choice.
enum Contents : int { NoContents = 0, Formal = 1, Classic = 2, Elegant = 3, Simple = 4 };

struct Options
{
    int Contents = NoContents;
    bool PageBreak = true;
};

// The stored bytes of a memo, or nothing for a memo without a content row. May raise.
using ContentReader = std::function<std::optional<QByteArray>(const QString &key)>;
// Told the index of each item as its turn comes.
using Progress = std::function<void(int index)>;

struct Assembled
{
    int ContentsPages = 0; // pages of the table of contents in front of the body
};

// Fills document (cleared first) from items and sets each item's Page. A failure inside ends
// the assembly there and is raised; what was assembled so far stays.
Assembled Prepare(platform::TextControl &document,
                  QList<PrintItem> &items,
                  const Options &options,
                  const ContentReader &read,
                  const Progress &progress = {});

// The contents page numbers: the page of item i as its entry shows it.
inline int ContentsPage(const PrintItem &item, int contentsPages)
{
    return contentsPages + item.Page;
}

// "Page x of y", centred in Arial 10 pt; firstPageApart leaves the first page without one.
void AddPageNumberFooter(platform::TextControl &document, bool firstPageApart);

} // namespace qx::FolderAssembly
