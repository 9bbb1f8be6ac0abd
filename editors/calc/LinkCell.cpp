/*
 * Converts between the formula text of a link cell and its target and title, and sorts targets
 * into kinds by their spelling alone, without looking at the disk or the network. Read and Formula
 * are counterparts that share the fixed layout of the url formula.
 */
#include "LinkCell.h"

#include <core/LinkOpening.h>
#include <platform/grid/formula/Formula.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

const QString MailPrefix = u"mailto:"_s;
// url(" : the target begins after these five characters.
constexpr qsizetype TargetStart = 5;

} // namespace

bool LinkCell::IsLinkFormula(const QString &formula)
{
    return platform::grid::Formula::isLinkText(formula);
}

std::optional<LinkCell> LinkCell::Read(const QString &formula)
{
    if (!IsLinkFormula(formula))
        return std::nullopt;
    LinkCell link;
    // In url("a.txt","Doc") the target starts at 5 and its closing quote is at 10, so 5 characters
    // are taken. Without a closing quote the length -1 takes the rest.
    const qsizetype targetEnd = formula.indexOf(u'"', TargetStart);
    link.target = formula.mid(TargetStart, targetEnd < 0 ? -1 : targetEnd - TargetStart);
    link.title = platform::grid::Formula::linkTitle(formula);
    return link;
}

QString LinkCell::Formula(const QString &target, const QString &title)
{
    return u"url(\""_s + target + u"\",\""_s + title + u"\")"_s;
}

LinkCell::Kind LinkCell::KindOf(const QString &target)
{
    const QString lower = target.toLower();
    if (lower.startsWith(u"http://"_s) || lower.startsWith(u"https://"_s)
        || lower.startsWith(u"www."_s) || lower.startsWith(u"ftp."_s))
        return Kind::Web;
    const bool plainAddress = !target.contains(u'/') && !target.contains(u'\\')
                              && !target.contains(u':') && target.contains(u'@')
                              && target.contains(u'.');
    if (plainAddress || lower.startsWith(MailPrefix))
        return Kind::EMail;
    if (target.startsWith(u"L|"_s))
        return Kind::MemoLink;
    return Kind::FileOrFolder;
}

QString LinkCell::MailAddress(const QString &target)
{
    QString address = target;
    address.remove(MailPrefix, Qt::CaseInsensitive);
    return MailPrefix + address;
}

bool LinkCell::IsRelativePath(const QString &target)
{
    return LinkOpening::IsRelativePath(target);
}

} // namespace qx
