#include "MatchList.h"

#include "MatchEditors.h"

#include <platform/runtime/VBFormat.h>

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx {

QString MatchEntry::codeTag() const
{
    return u"%1|%2|%3"_s.arg(line).arg(start).arg(length);
}

QString MatchEntry::gridTag() const
{
    return u"%1|%2"_s.arg(line).arg(column);
}

namespace MatchList {

namespace {

constexpr QChar NoBreakSpace(0x00A0);
constexpr int BeforeLength = 44;    // characters in front of a match that the snippet may show
constexpr int AfterLength = 99;     // characters behind it
constexpr int ShortPart = 3;        // a part of a word this short gets the word before it ...
constexpr int LongWordLength = 25;  // ... unless that word is this long or longer

// The part of the word in front of the match; when it is shorter than three characters, the
// word before it too, as long as that one is short enough to read.
QString partBefore(const QString &textBefore)
{
    const QStringList pieces = (u' ' + textBefore.right(BeforeLength)).split(u' ');
    QString part = pieces.last();
    const QString &previous = pieces.at(pieces.size() - 2);
    if (part.size() < ShortPart && previous.size() < LongWordLength)
        part = previous + u' ' + part;
    return part;
}

// The rest of the word in which the match ends and the three pieces after it.
QStringList partAfter(const QString &textAfter)
{
    return (textAfter.left(AfterLength) + u"   "_s).split(u' ').mid(0, 4);
}

} // namespace

QStringList SearchWords(const QString &boxText, const QString &marker, const QStringList &hitWords)
{
    if (boxText == marker)
        return hitWords;
    return boxText.split(u"¿|~"_s);
}

std::vector<MatchEntry> InText(const QString &plainText, const QStringList &words)
{
    std::vector<MatchEntry> entries;
    // Line ends read as blanks; positions stay those of the editor.
    QString text = plainText;
    text.replace(u'\n', u' ');
    for (const QString &word : words) {
        const int length = int(word.size());
        if (length == 0)
            continue;
        for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(word, at + length, Qt::CaseInsensitive)) {
            MatchEntry &e = entries.emplace_back();
            e.sortKey = at;
            e.start = int(at);
            e.length = length;
            const QStringList after = partAfter(text.mid(at + length));
            QString found = text.mid(at, length);
            found.replace(u' ', NoBreakSpace);
            e.snippet.append(partBefore(text.left(at)));
            e.snippet.append(found, /*bold*/ true);
            e.snippet.append(after.join(NoBreakSpace));
        }
    }
    return entries;
}

std::vector<MatchEntry> InCode(const CodeMatchEditor &editor, const QStringList &words)
{
    std::vector<MatchEntry> entries;
    const int lines = editor.lineCount();
    for (const QString &word : words) {
        const int length = int(word.size());
        if (length == 0)
            continue;
        for (int line = 1; line <= lines; ++line) {
            const QString text = editor.lineText(line);
            // Each column once: occurrences may overlap.
            for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
                MatchEntry &e = entries.emplace_back();
                e.sortKey = PlaceKey(line, int(at) + 1);
                e.start = int(at);
                e.length = length;
                e.line = line;
                e.snippet.append(partBefore(text.left(at)));
                e.snippet.append(text.mid(at, length), /*bold*/ true);
                e.snippet.append(partAfter(text.mid(at + length)).join(u' '));
            }
        }
    }
    return entries;
}

std::vector<MatchEntry> InGrid(GridMatchEditor &grid, const QStringList &words)
{
    std::vector<MatchEntry> entries;
    grid.setRepaint(false);
    const auto repaint = qScopeGuard([&grid] { grid.setRepaint(true); });
    const int rows = grid.lastRow();
    const int columns = grid.lastColumn();
    for (const QString &word : words) {
        const int length = int(word.size());
        if (length == 0)
            continue;
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= columns; ++column) {
                const QString cell = grid.cellText(column, row);
                qsizetype at = cell.indexOf(word, 0, Qt::CaseInsensitive);
                if (at < 0)
                    continue;
                MatchEntry &e = entries.emplace_back();
                e.sortKey = PlaceKey(row, column);
                e.length = length;
                e.line = row;
                e.column = column;
                e.snippet.append(u'$' + grid.columnName(column) + u'$' + QString::number(row)
                                 + u": "_s);
                // Every occurrence in the cell in bold.
                qsizetype done = 0;
                for (; at >= 0; at = cell.indexOf(word, done, Qt::CaseInsensitive)) {
                    e.snippet.append(cell.mid(done, at - done));
                    e.snippet.append(cell.mid(at, length), /*bold*/ true);
                    done = at + length;
                }
                e.snippet.append(cell.mid(done));
            }
        }
    }
    return entries;
}

QString CountText(int count)
{
    return u"  "_s + platform::vb::Format(double(count), u"#,##0"_s);
}

qint64 PlaceKey(int line, int column)
{
    return (qint64(line) << 32) | quint32(column);
}

} // namespace MatchList
} // namespace qx
