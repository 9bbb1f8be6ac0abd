// A settings store over one INI file: read with a default, write, delete keys or sections,
// list sections and keys.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace qx {

class cIniSettings final
{
public:
    // The INI file; a name without a folder lives in the user's configuration folder.
    QString Path() const { return m_Path; }
    void setPath(const QString &path) { m_Path = path; }

    // The stored text, at most 254 characters; a missing key or an empty value gives Default.
    // Default is also remembered for later list reads.
    QString GetSetting(const QString &Section, const QString &Key, const QString &Default = {});
    // Writes the text without its zero characters; a missing file or section is created.
    bool SaveSetting(const QString &Section, const QString &Key, const QString &Setting);
    // Removes Key, or with an empty Key the whole section.
    bool DeleteSetting(const QString &Section, const QString &Key = {});
    // Rows of (key, raw value) for every key of Section, or an empty QVariant when none:
    // a QVariantList of two-element QVariantLists, element (i, 0) the key, (i, 1) the value.
    QVariant GetAllSettings(const QString &Section);
    // The section names in file order (QStringList), or an empty QVariant when none.
    QVariant GetAllSections();

private:
    bool Succeeded() const { return LastResult != 0; }
    QString ReadValue();
    void WriteValue(const QString &text);
    QStringList ListKeys();
    QStringList ListSections();

    QString m_Path = QStringLiteral("TWS.ini");
    QString CurSection;
    QString CurKey;
    QString CurDefault;
    int LastResult = 0;
};

} // namespace qx
