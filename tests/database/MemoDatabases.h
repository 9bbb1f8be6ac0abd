// A memo database of either kind for tests that must behave alike on both: the template file
// copy, or a catalogue entry of a fresh server database.
#pragma once

#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <platform/ado/Command.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <memory>
#include <string>

namespace qx::test {

enum class MemoDatabaseKind { File, Server };

// Gives tests one view of both kinds through conn(), table() and isSQL(). After a successful SetUp
// exactly one of the two owning pointers is set, and it closes the lifetime of the database with
// the fixture.
class EitherMemoDatabase : public testing::TestWithParam<MemoDatabaseKind>
{
protected:
    void SetUp() override
    {
        if (GetParam() == MemoDatabaseKind::File) {
            m_file = std::make_unique<TempMemoFile>();
            return;
        }
        QX_REQUIRE_PG(pg);
        m_server = std::make_unique<TempServerDatabase>(pg);
        admin::CatalogueSpec entry;
        entry.title = QStringLiteral("Prüfung");
        // The returned ID selects the family of tables that table() names.
        aktDBID = admin::ServerAdmin(m_server->conn()).AddCatalogueEntry(entry);
    }

    bool isSQL() const { return GetParam() == MemoDatabaseKind::Server; }
    // Valid only after a successful SetUp: before that both pointers are null and the server
    // branch would dereference one.
    platform::ado::Connection &conn() { return m_file ? m_file->conn() : m_server->conn(); }
    // The memo window's MemoTable.
    QString table() const { return MemoSchema::FamilyBaseName(isSQL() ? aktDBID : 0); }

    // Stays 0 for a memo file.
    int aktDBID = 0;
    std::unique_ptr<TempMemoFile> m_file;
    std::unique_ptr<TempServerDatabase> m_server;
};

// Supplies the last part of the test name, which googletest restricts to letters, digits and
// underscores.
inline std::string memoDatabaseKindName(const testing::TestParamInfo<MemoDatabaseKind> &info)
{
    return info.param == MemoDatabaseKind::File ? "File" : "Server";
}

// The names start with :: so that the macro also works inside other namespaces.
#define QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(suite) \
    INSTANTIATE_TEST_SUITE_P(Both, \
                             suite, \
                             testing::Values(::qx::test::MemoDatabaseKind::File, \
                                             ::qx::test::MemoDatabaseKind::Server), \
                             ::qx::test::memoDatabaseKindName)

} // namespace qx::test
