/*
 * Compares a given password with the one stored in a memo database and turns a failing check into
 * an error report and false. The overload without a connection asks CurrentMemoDatabaseHook for
 * the current one and hands it on to the other, where check() reads the stored value and
 * DatabasePassword::Matches decides. Errors travel as ComError to the single catch there, which
 * fills the shared Err object before it calls ErrorReport.
 */
#include "GlobalDBPassword.h"
#include "DatabasePassword.h"

#include <core/GlobalMessages.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace ado = platform::ado;

namespace {

constexpr int ObjectVariableNotSet = 91;

[[noreturn]] void raiseNoObject()
{
    throw platform::ComError(ObjectVariableNotSet,
                             u"Object variable or With block variable not set"_s,
                             u"Global.CheckDBPassword"_s);
}

// isSQL picks both the place and the kind of comparison: DBList.PWD by catalogue number, or
// Konfig.PassProt, for which aktDBID is ignored.
bool check(ado::Connection *db, int aktDBID, const QString &pwd, bool isSQL)
{
    if (!db)
        raiseNoObject();
    ado::Recordset rs;
    if (isSQL) {
        // The catalogue number is bound, never pasted into the statement.
        ado::Command select(*db, u"SELECT PWD FROM DBList WHERE ID=?"_s);
        select.Append(ado::adInteger);
        select.Parameters(0).Value = aktDBID;
        rs = select.Execute();
    } else {
        rs = db->Execute(u"SELECT PassProt FROM Konfig"_s);
    }
    const QVariant stored = rs.Fields(0).Value; // raises at EOF: no row
    return DatabasePassword::Matches(stored,
                                     pwd,
                                     isSQL ? DatabasePassword::Store::Server
                                           : DatabasePassword::Store::File);
}

} // namespace

QString CheckDBPasswordFailureContext(int number)
{
    return number == ObjectVariableNotSet ? u"The database could not be opened."_s
                                          : u"Error during password verification."_s;
}

bool CheckDBPassword(ado::Connection *db, int aktDBID, const QString &pwd, bool isSQL)
{
    try {
        return check(db, aktDBID, pwd, isSQL);
    } catch (const platform::ComError &e) {
        platform::ErrObject &err = platform::Err();
        err.Number = e.Number;
        err.Description = e.Description;
        err.Source = e.Source;
        err.Line = int(e.Where.line());
        // The context depends on the error, so this trap is written out instead of Trap().
        ErrorReport(CheckDBPasswordFailureContext(e.Number));
        return false;
    }
}

bool CheckDBPassword(const QString &pwd, bool isSQL)
{
    // A missing hook and a hook that returns nothing end alike: the null connection makes check()
    // raise error 91, which selects the text "The database could not be opened."
    std::optional<CurrentMemoDatabase> current;
    if (CurrentMemoDatabaseHook)
        current = CurrentMemoDatabaseHook();
    return CheckDBPassword(current ? current->DB : nullptr,
                           current ? current->aktDBID : 0,
                           pwd,
                           isSQL);
}

} // namespace qx::Global
