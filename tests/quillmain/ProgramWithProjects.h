// The real program on a fresh memo file whose root holds the folder "Projekte" of ten
// elements, and the helpers that drive its memo window like a user.
#pragma once

#include <database/MemoSchema.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <tree/MemoTree.h>

#include <support/ProjectsFolder.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <memory>

namespace qx::test {

class ProgramWithProjects : public testing::Test
{
protected:
    void SetUp() override
    {
        program = std::make_unique<RunningProgram>();
        // After the first opening, which stamps every row of a new file with its user and time.
        ProjectsFolder::addUsers(program->database());
        projects = ProjectsFolder::add(program->database(), table(), &ids);
        memo = &program->memoWindow();
        main = &program->mainWindow();
        // The root, current since the start, is read again with the new folder.
        memo->memoTree().EditTree(QStringLiteral("Refresh"));
    }
    void TearDown() override { program.reset(); }

    static QString table() { return QStringLiteral("Memos"); }
    MsgBoxAnswers &answers() { return program->answers(); }
    QString status(const QString &pane) const { return program->statusPane(pane); }
    void clickNode(const QString &id) { program->clickNode(id); }
    // A value of the database; null without a row.
    QVariant value(const QString &sql, const QString &id)
    {
        platform::ado::Command cmd(program->database(), sql);
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = id;
        const platform::ado::Recordset rs = cmd.Execute();
        return rs.IsEOF() ? QVariant() : rs.Value(0);
    }
    void run(const QString &sql, const QString &id)
    {
        platform::ado::Command cmd(program->database(), sql);
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = id;
        cmd.Execute();
    }

    std::unique_ptr<RunningProgram> program;
    QString projects;
    QHash<QString, QString> ids;
    frmMemo *memo = nullptr;
    frmMDI *main = nullptr;
};

} // namespace qx::test
