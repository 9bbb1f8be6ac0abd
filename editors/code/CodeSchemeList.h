// The twelve entries of the code toolbar's scheme list "cboCodeSyntax": a caption and the
// scheme key that a code memo stores and the code editor receives.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qx::CodeSchemeList {

struct Entry
{
    QString Caption;
    QString Key; // a file extension; empty for the entry without a scheme
};

const QList<Entry> &Entries();
QStringList Captions();
// The entry whose key equals key without regard to case, -1 for none.
int IndexOfKey(const QString &key);
// The entry with this caption, -1 for none.
int IndexOfCaption(const QString &caption);
// The code editor's scheme key for a stored key: "." and the key, empty for an empty key.
QString EditorSchemeKey(const QString &key);

} // namespace qx::CodeSchemeList
