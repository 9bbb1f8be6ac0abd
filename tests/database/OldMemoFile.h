// Memo files for the opening and upgrade tests: a copy of the template taken back to an older
// build by undoing, newest first, what each build added.
#pragma once

#include <platform/ado/Connection.h>

#include <QString>
#include <QTemporaryDir>

namespace qx::test {

class OldMemoFile
{
public:
    // build 199 to 203; any other number only changes Konfig.Build (204: a newer file).
    explicit OldMemoFile(int build, const QString &fileName = QStringLiteral("Notizen ä.qxr"));

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    // A fresh connection to the file.
    std::unique_ptr<platform::ado::Connection> open() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Takes the file open on conn back from the current build to build.
void DowngradeMemoFile(platform::ado::Connection &conn, int build);

} // namespace qx::test
