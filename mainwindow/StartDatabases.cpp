/*
 * Chooses by the start argument between three ways, namely the autostart list, a jump to a memo
 * link or one file, and reaches settings, files, servers and messages only through the callbacks
 * in Actions.
 */
#include "StartDatabases.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::StartDatabases {

namespace {

constexpr int AutostartEntries = 8;

void openAutostartList(const Actions &a)
{
    for (int i = 1; i <= AutostartEntries; ++i) {
        const QString entry = a.readSetting(u"AStartE"_s + QString::number(i), QString()).toString();
        if (entry.isEmpty())
            return;
        // Of an entry "12|Sales" only "12" goes to openServer. A listed file that is missing is
        // passed over without a message, and the loop goes on.
        if (entry.contains(u'|')) {
            if (a.openServer)
                a.openServer(entry.section(u'|', 0, 0));
        } else if (a.fileExists(entry)) {
            a.openFile(entry);
        }
    }
}

} // namespace

void Open(QString &startArgument, const Actions &a)
{
    const bool isLink = startArgument.startsWith(u"L|"_s);
    if (!isLink && startArgument.right(4).toLower() != u".qxr") {
        openAutostartList(a);
        return;
    }
    if (isLink) {
        if (a.jumpToLink)
            a.jumpToLink(startArgument);
        return;
    }
    const QString path = startArgument;
    // Emptied before openFile, so that text found in it afterwards must have arrived during the
    // opening.
    startArgument.clear();
    if (!a.fileExists(path)) {
        a.reportMissingFile(path);
        return;
    }
    a.openFile(path);
    // A second start may have handed a memo link over while the database was being opened.
    if (!startArgument.isEmpty() && a.jumpToLink)
        a.jumpToLink(startArgument);
}

} // namespace qx::StartDatabases
