// A memo file that passed every check of its opening: what its memo window is made with.
#pragma once

#include <platform/ado/Connection.h>

#include <QString>

#include <memory>

namespace qx {

struct OpenedMemoFile
{
    std::unique_ptr<platform::ado::Connection> DB;
    QString DBPfad;        // the path as it was given
    QString Caption;       // the file name without folder and ".qxr"
    int ServerDatum = 0;   // today as a day number: a file has no clock of its own
    QString aktDBID;       // the file's identity (Konfig.DBID), made for a new file
    // Never opened before: the identity is written and the elements get their first stamps
    // once the memo window's set-up succeeded.
    bool IsNewFile = false;
    bool RaiseBuild = false; // build 202: written as the current build after the set-up
    // Why the file can only be read (empty: it can be written). Then nothing is written.
    QString ReadOnlyReason;
};

} // namespace qx
