// The schema upgrade of memo files below the current build. Every step of one upgrade runs in
// one transaction: a failure leaves the file exactly as it was, with its old build, and the
// caller reads the build again to learn the outcome.
#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace qx::platform::ado {
class Connection;
}

namespace qx {

class clsWartung final
{
public:
    // Upgrades the file open on oDB from AktBuild to the current build; shows why when it
    // cannot. Returns true on success. The connection has its foreign keys on again afterwards.
    bool Init(platform::ado::Connection &oDB, int AktBuild);

private:
    struct StepFailed;

    void step200();
    void step201();
    void step203();
    void run(const QString &sql);
    void addColumn(const QString &table, const QString &column, const QString &type);
    void dropColumn(const QString &table, const QString &column);
    bool hasColumn(const QString &table, const QString &column);
    void SetColumnDefaults(const QString &table, const QList<std::pair<QString, QString>> &defaults);
    void CreateRelation(const QString &keyName, const QString &relatedTable, const QString &relatedColumn,
                        const QString &table, const QString &column);
    void checkForeignKeys(const QString &table);

    platform::ado::Connection *m_db = nullptr;
    QString m_stepTitle;
};

} // namespace qx
