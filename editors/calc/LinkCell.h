// A link cell of a calculation memo: a cell whose formula is url("target","title"). Reading the
// two texts back and telling which kind of target a link points to, for the link commands, the
// click on a link, its tip and the context menu.
#pragma once

#include <QString>

#include <optional>

namespace qx {

struct LinkCell
{
    enum class Kind { Web, EMail, MemoLink, FileOrFolder };

    QString target;
    QString title;

    // True when the formula, in any letter case, begins with "url(".
    static bool IsLinkFormula(const QString &formula);
    // The target and title of a link formula; nothing for any other formula. A formula cut short
    // gives what it holds: the target or the title up to the end when its closing quote is
    // missing.
    static std::optional<LinkCell> Read(const QString &formula);
    // The formula that a link cell holds for the target and title.
    static QString Formula(const QString &target, const QString &title);

    // The kind of a target, tested in this order: web ("http://", "https://", "www.", "ftp."),
    // e-mail (begins with "mailto:", or holds "@" and "." but no "/", "\" or ":"), memo link
    // ("L|"), anything else a file or folder.
    static Kind KindOf(const QString &target);
    // An e-mail target as an address to open: every "mailto:" removed, then one put in front.
    static QString MailAddress(const QString &target);
    // A file or folder target without a drive, scheme or leading separator: relative to the
    // memo database's folder.
    static bool IsRelativePath(const QString &target);
};

} // namespace qx
