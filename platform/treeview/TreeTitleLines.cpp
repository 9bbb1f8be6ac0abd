#include "TreeTitleLines.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>

namespace qx::platform::TreeTitleLines {

namespace {

constexpr QChar Ellipsis(0x2026);

// A line's text without the blanks it was broken after (and a forced break ending it).
QString lineText(const QString &title, const QTextLine &line)
{
    QString text = title.mid(line.textStart(), line.textLength());
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator))
        text.chop(1);
    return text;
}

} // namespace

QString wrapped(const QString &title, const QFont &font, int width, int maxLines)
{
    width = std::max(width, 1);
    maxLines = std::max(maxLines, 1);
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    // Only the lines that can show are laid out, with the first one beyond them.
    layout.beginLayout();
    int lines = 0;
    for (; lines <= maxLines; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
    }
    layout.endLayout();

    const int shown = std::min(lines, maxLines);
    QString result;
    for (int i = 0; i < shown; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (i > 0)
            result += QChar::LineSeparator;
        if (i + 1 == shown && lines > maxLines) {
            // The rest of the title, cut to the width; it ends in an ellipsis also where only
            // a line break kept the rest off this line.
            const QFontMetrics metrics(font);
            const QString rest = title.mid(line.textStart()).simplified();
            QString cut = metrics.elidedText(rest, Qt::ElideRight, width);
            if (!cut.endsWith(Ellipsis))
                cut = metrics.elidedText(cut + Ellipsis, Qt::ElideRight, width);
            result += cut;
        } else {
            result += lineText(title, line);
        }
    }
    return result;
}

} // namespace qx::platform::TreeTitleLines
