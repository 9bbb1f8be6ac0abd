// A memo file of its own with one text memo that has no content yet, for the tests of what
// becomes of the memo's changes when the session that edits it expires.
#pragma once

#include <database/MemoSchema.h>

#include <support/MemoDatabaseFixture.h>

#include <QDir>
#include <QFileInfo>

namespace qx::test {

class OneMemoFile
{
public:
    static inline const QString Memo = QStringLiteral("{ACACACAC-0000-4000-8000-000000000001}");

    explicit OneMemoFile(const QString &title)
    {
        insertTextMemo(m_file.conn(),
                       MemoSchema::FamilyBaseName(0),
                       Memo,
                       MemoSchema::RootID,
                       title,
                       QDateTime(QDate(2024, 9, 1), QTime(10, 0, 0)),
                       QStringLiteral("{ACACACAC-0000-4000-8000-0000000000FF}"));
    }

    QString path() const { return m_file.path(); }
    platform::ado::Connection &conn() { return m_file.conn(); }
    // The caption the program gives the file's memo window.
    QString caption() const { return QFileInfo(path()).completeBaseName(); }

    QString storedText()
    {
        return storedPlainText(m_file.conn(), MemoSchema::FamilyBaseName(0), Memo).trimmed();
    }
    // The recovery files beside the database, with their paths.
    QStringList recoveryFiles() const
    {
        const QDir folder = QFileInfo(path()).dir();
        QStringList paths;
        for (const QString &name : folder.entryList({QStringLiteral("* (recovered *).html")}, QDir::Files))
            paths.append(folder.filePath(name));
        return paths;
    }

private:
    TempMemoFile m_file;
};

} // namespace qx::test
