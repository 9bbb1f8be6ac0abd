/*
 * Turns a piece of text into a web address and hands it to the desktop to open. WebSearch drives
 * the steps: the text is cleaned, its length checked, the address built from the service's setting
 * and the encoded words, and then opened. A failure at one of these steps ends in a message
 * instead.
 */
#include "GlobalWebSearch.h"
#include "GlobalCompanions.h"
#include "GlobalMessages.h"
#include "GlobalSettings.h"
#include "GlobalText.h"
#include "MSubclass.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

constexpr int MaxSearchLength = 200;
constexpr int ExclamationOk = 48;

struct Service
{
    const char16_t *kind;
    const char16_t *setting;
    const char16_t *address;
};

// keep-in-sync: web-search-kinds (the callers pass the command keys)
constexpr Service Services[] = {
        {u"WikiSuche", u"WikiSucheURL", u"https://en.wikipedia.org/wiki/"},
        {u"GoogleSuche", u"GoogleSucheURL", u"https://www.google.com/search?q="},
        // Any other kind: the online thesaurus.
        {u"", u"WoertbSucheURL", u"https://www.thesaurus.com/browse/"},
};

// The last entry is the fallback, so new services belong in front of it.
const Service &serviceOf(const QString &kind)
{
    for (const Service &service : Services) {
        if (kind == QStringView(service.kind))
            return service;
    }
    return Services[std::size(Services) - 1];
}

} // namespace

QString WebSearchText(const QString &text)
{
    QString cleaned = text;
    cleaned.replace(u"\r\n"_s, u"+"_s);
    cleaned.remove(u'&');
    cleaned.replace(u'\r', u'+');
    cleaned.replace(u'\n', u'+');
    cleaned.replace(u' ', u'+');
    // Runs after the other replacements, because they create the runs of "+": "salt & pepper"
    // loses its "&", becomes "salt++pepper" and then "salt+pepper". A "+" left at either end has
    // code 43, so TrimLowChars takes it off a text of over two characters.
    while (cleaned.contains(u"++"_s))
        cleaned.replace(u"++"_s, u"+"_s);
    return TrimLowChars(cleaned);
}

QString WebSearchService(const QString &kind)
{
    const Service &service = serviceOf(kind);
    // The built-in address is the default for a setting that is not stored.
    return ReadSetting(QString::fromUtf16(service.setting), QString::fromUtf16(service.address))
            .toString()
            .trimmed();
}

QString WebSearchAddress(const QString &cleaned, const QString &kind)
{
    const QString address = WebSearchService(kind);
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // The address goes to the desktop: only a web address, never a program or a file.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    QStringList words;
    // Splitting at "+" first keeps the joining signs out of the encoding, which would turn them
    // into "%2B". "café+noir" becomes "caf%C3%A9+noir". The result is appended directly, so the
    // setting has to end where the search term begins.
    for (const QString &word : cleaned.split(u'+'))
        words.append(QString::fromLatin1(QUrl::toPercentEncoding(word)));
    return address + words.join(u'+');
}

void WebSearch(const QString &text, const QString &kind)
{
    MSubclass::Hourglass(true);
    const QString cleaned = WebSearchText(text);
    // Counts the cleaned text before percent-encoding, so an accented letter counts as one
    // character and the finished address can be longer than 200.
    if (cleaned.size() > MaxSearchLength) {
        MSubclass::Hourglass(false);
        ShowMsg(u"You can search for max. 200 characters."_s,
                ExclamationOk,
                u"Your search text is too long: "_s + QString::number(cleaned.size())
                        + u" character."_s);
        return;
    }
    if (cleaned.isEmpty()) {
        MSubclass::Hourglass(false);
        ShowMsg(u"Invalid Search Word."_s, ExclamationOk, u"Your search text is not valid."_s);
        return;
    }
    const QString address = WebSearchAddress(cleaned, kind);
    // The hourglass is switched off on each way out before a message or the browser appears.
    MSubclass::Hourglass(false);
    if (address.isEmpty()) {
        ShowMsg(u"The address of this web service is no web address:\r\r"_s + WebSearchService(kind),
                ExclamationOk,
                u"Your search cannot be opened."_s);
        return;
    }
    ShellOpen(address, {}, u"Open"_s);
}

} // namespace qx::Global
