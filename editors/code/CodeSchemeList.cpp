/*
 * Keeps one fixed table of captions and scheme keys and answers lookups in it by linear search. An
 * index found by key or by caption is a position in that table, because Captions() copies the
 * captions out in table order.
 */
#include "CodeSchemeList.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::CodeSchemeList {

const QList<Entry> &Entries()
{
    static const QList<Entry> entries{
            {u"<Keine>"_s, QString()},
            {u"Basic"_s, u"bas"_s},
            {u"C++"_s, u"cpp"_s},
            {u"HTML"_s, u"htm"_s},
            {u"INI"_s, u"ini"_s},
            {u"JScript"_s, u"js"_s},
            {u"Lua"_s, u"lua"_s},
            {u"Pascal"_s, u"pas"_s},
            {u"Python"_s, u"py"_s},
            {u"SQL"_s, u"sql"_s},
            {u"VBScript"_s, u"vbs"_s},
            {u"XML"_s, u"xml"_s},
    };
    return entries;
}

QStringList Captions()
{
    QStringList captions;
    for (const Entry &e : Entries())
        captions.append(e.Caption);
    return captions;
}

int IndexOfKey(const QString &key)
{
    // An empty key matches the first entry, whose key is empty too, and gives 0, not -1. "CPP"
    // gives 2.
    const QList<Entry> &entries = Entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).Key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IndexOfCaption(const QString &caption)
{
    // Unlike the key lookup this one minds case: "basic" gives -1.
    return int(Captions().indexOf(caption));
}

QString EditorSchemeKey(const QString &key)
{
    return key.isEmpty() ? QString() : u"."_s + key;
}

} // namespace qx::CodeSchemeList
