// The document as the view's Text and RawText properties hand it over.
#include "HtmlEngine.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qx::html {

namespace {

// Applied in this order, each to every occurrence, with case.
const std::pair<QString, QString> &replacement(int row)
{
    // Tabs turn into blanks before the double-blank rows, each of which roughly halves a run: 8
    // blanks become 4, 2, then 1, while 9 become 5, 3, then 2.
    static const std::pair<QString, QString> table[] = {
            {u"&lt;"_s, u"&#060;"_s},
            {u"&gt;"_s, u"&#062;"_s},
            {u"&quot;"_s, u"&#034;"_s},
            {u"&copy;"_s, u"&#169;"_s},
            {u"&deg;"_s, u"&#176;"_s},
            {u"&amp;"_s, u"&#038;"_s},
            {u"&middot;"_s, u"&#183;"_s},
            {u"&agrave;"_s, u"&#224;"_s},
            {u"&aacute;"_s, u"&#225;"_s},
            {u"&egrave;"_s, u"&#232;"_s},
            {u"&eacute;"_s, u"&#233;"_s},
            {u"&euml;"_s, u"&#235;"_s},
            {u"&auml;"_s, u"\u00e4"_s},
            {u"&ouml;"_s, u"\u00f6"_s},
            {u"&uuml;"_s, u"\u00fc"_s},
            {u"&Auml;"_s, u"\u00c4"_s},
            {u"&Ouml;"_s, u"\u00d6"_s},
            {u"&Uuml;"_s, u"\u00dc"_s},
            {u"\t"_s, u" "_s},
            {u"  "_s, u" "_s},
            {u"  "_s, u" "_s},
            {u"  "_s, u" "_s},
    };
    return table[row];
}
// Must equal the number of rows in the table, which is indexed unchecked.
constexpr int ReplacementRows = 22;

} // namespace

void HtmlEngine::setText(const QString &value)
{
    QString text = value;
    // Looked for without its closing bracket, so a BODY with attributes counts. BODY goes on
    // first, which leaves HTML outermost.
    if (!text.toUpper().contains(u"<BODY"_s))
        text = u"<BODY>"_s + text + u"</BODY>"_s;
    if (!text.toUpper().contains(u"<HTML>"_s))
        text = u"<HTML>"_s + text + u"</HTML>"_s;
    for (int row = 0; row < ReplacementRows; ++row)
        text.replace(replacement(row).first, replacement(row).second);
    // Stored before the notice, so a listener that reads Text() gets the new text; the records are
    // still the old ones until parse().
    mstrText = text;
    if (PropertyChanged)
        PropertyChanged(u"Text"_s);
    parse();
}

void HtmlEngine::parse()
{
    m_currentBackColor = BackColor;
    mTokenize();
    m_bodyIndex = 0;
    m_backgroundSource.clear();
    mClassifyElements();
    // Closing records come before the anchors and the tree, since an insertion moves up the
    // records after it and both of those hold indexes.
    mAddMissingEndTags();
    mCollectAnchors();
    mBuildHierarchy();
    if (Refresh)
        Refresh();
}

QString HtmlEngine::RawText() const
{
    // Undoes only the wrapping and the breaks: a reference replaced by setText stays replaced, so
    // "&lt;" comes back as "&#060;".
    QString raw = mstrText;
    for (const QString &frame : {u"</HTML>"_s, u"<HTML>"_s, u"</BODY>"_s, u"<BODY>"_s})
        raw.remove(frame, Qt::CaseInsensitive);
    raw.replace(u"<BR>"_s, u"\r\n"_s, Qt::CaseInsensitive);
    return raw;
}

void HtmlEngine::setRawText(const QString &value)
{
    setText(QString(value).replace(u"\r\n"_s, u"<BR>"_s));
}

QString HtmlEngine::DocumentTitle() const
{
    for (qsizetype i = 0; i + 1 < m_elements.size(); ++i) {
        // A title that cannot be decoded gives an empty string, not "Unknown".
        if (m_elements[i].lngTagCode == Title)
            return mstrDecodeText(m_elements[i + 1].strText).value_or(QString());
    }
    return u"Unknown"_s;
}

} // namespace qx::html
