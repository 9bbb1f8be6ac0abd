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
    QString aktDBID;       // the file's identity (Konfig.DBID)
    bool IsNewFile = false;   // never opened before: its elements still need their first stamps
};

} // namespace qx
