/*
 * Makes titles fit for file names and keeps the paths of one run distinct by numbering those that
 * are already taken.
 */
#include "ExportNames.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::ExportNames {

QString ReplaceNameChars(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == u'/' || c == u':' || c == u'?' || c == u'<' || c == u'>' || c == u'\\'
            || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return out;
}

QString FileTitle(const QString &title)
{
    qsizetype end = title.size();
    while (end > 0 && title.at(end - 1) == u'.')
        --end;
    return end == 0 ? u"x"_s : ReplaceNameChars(title.left(end));
}

QString UsedNames::Claim(const QString &relativePath, const QString &extension)
{
    const auto key = [&](const QString &path) {
        return (path + u'.' + extension).toCaseFolded();
    };
    // Many memos of one title would otherwise try every number taken before.
    const QString base = key(relativePath);
    // Three claims of "a" give "a", "a (2)" and "a (3)"; the third starts at 3 because the second
    // stored it. The loop still tests each candidate, since a memo may itself be titled "a (2)".
    int &next = m_nextNumber[base];
    QString path = relativePath;
    for (int n = std::max(next, 2); m_used.contains(key(path)); ++n) {
        path = relativePath + u" ("_s + QString::number(n) + u')';
        next = n + 1;
    }
    m_used.insert(key(path));
    return path;
}

} // namespace qx::ExportNames
