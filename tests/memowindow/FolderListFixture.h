// The folder "Projekte" of ten elements in a memo database of either kind, for the tests of
// the list view's rows.
#pragma once

#include "MemoSessionFixture.h"

#include <support/ProjectsFolder.h>

namespace qx::test {

class FolderListFixture : public MemoSessionTest
{
protected:
    using Element = ProjectsFolder::Element;
    static inline const QString &Anna = ProjectsFolder::Anna;
    static inline const QString &Bert = ProjectsFolder::Bert;
    static QDateTime at(int month, int day, int hour) { return ProjectsFolder::at(month, day, hour); }

    void SetUp() override
    {
        MemoSessionTest::SetUp();
        if (IsSkipped())
            return;
        ProjectsFolder::addUsers(conn());
    }
    QString addProjects(QHash<QString, QString> *ids = nullptr)
    {
        return ProjectsFolder::add(conn(), table(), ids);
    }
    void insert(const QString &id, const QString &parent, const Element &e)
    {
        ProjectsFolder::insert(conn(), table(), id, parent, e);
    }

    // The name a row of a gone user shows.
    QString goneName() const { return isSQL() ? QStringLiteral("<Unknown>") : QString(); }
};

} // namespace qx::test
