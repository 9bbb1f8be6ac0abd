/*
 * Words the warning for a query the parser rejected and runs a sound one, both from the fields the
 * compiler filled in.
 */
#include "CompiledQuery.h"

#include <platform/ado/Connection.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

bool CompiledQuery::needsWarning() const
{
    return failure == QueryParser::Failure::Incomplete
           || failure == QueryParser::Failure::TokenLimit;
}

QString CompiledQuery::FailureMessage() const
{
    // Past this check only Incomplete and TokenLimit remain, so the choice below has two cases,
    // which differ just in the closing mark.
    if (!needsWarning())
        return {};
    // Single carriage returns, as the message box breaks lines.
    return u"The search term "_s
           + (failure == QueryParser::Failure::TokenLimit ? u"did not complete successfully!"_s
                                                          : u"did not complete successfully."_s)
           + u"\r\rPlease check the search term or use the\rsearch wizard and repeat your search."_s;
}

QString CompiledQuery::FailureTitle()
{
    return u"Error in the search term!"_s;
}

platform::ado::Recordset CompiledQuery::Execute(platform::ado::Connection &conn) const
{
    platform::ado::Command command(conn, Statement);
    // Appended in vector order, which must stay that of the "?" marks, as the values are matched
    // by position.
    for (const platform::ado::Parameter &p : Parameters)
        command.Parameters(command.Append(p.Type, p.Size, p.Name)).Value = p.Value;
    return command.Execute();
}

} // namespace qx
