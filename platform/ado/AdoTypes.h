// The ADO constants the program uses: parameter data types, states and provider error numbers.
#pragma once

namespace qx::platform::ado {

// Parameter and field data types, numbered as ADO numbers them.
enum DataType : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adDouble = 5,
    adDate = 7,
    adBoolean = 11,
    adTinyInt = 16,
    adBigInt = 20,
    adGUID = 72,
    adVarChar = 200,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

enum ObjectState : int { adStateClosed = 0, adStateOpen = 1 };

// Cursor settings of a recordset. Our recordsets are always static client-side snapshots; the
// values are accepted so that callers keep the arguments the program passes.
enum CursorLocation : int { adUseServer = 2, adUseClient = 3 };
enum CursorType : int {
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3
};
enum LockType : int {
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4
};

enum class Provider { SQLite, PostgreSQL };

// Error numbers the program branches on (HRESULTs as signed 32-bit numbers).
inline constexpr int E_FAIL = int(0x80004005);
inline constexpr int DB_E_ERRORSINCOMMAND = int(0x80040E14);    // syntax and other statement errors
inline constexpr int DB_E_NOTABLE = int(0x80040E37);            // no such table or column
inline constexpr int DB_E_INTEGRITYVIOLATION = int(0x80040E2F); // NOT NULL, CHECK, foreign key
inline constexpr int DB_SEC_E_AUTH_FAILED = int(0x80040E4D);    // login refused
inline constexpr int DB_E_ERRORSOCCURRED = int(0x80040E21);   // a value does not fit its parameter
inline constexpr int DB_E_PARAMNOTOPTIONAL = int(0x80040E10); // a parameter has no value
inline constexpr int DB_E_ABORTLIMITREACHED = int(0x80040E31); // a statement ran past its time limit
// The program's own number: the database file is damaged (SQLite's "malformed").
inline constexpr int DB_E_DAMAGEDFILE = int(0x80040E97);
inline constexpr int adErrItemNotFound = int(0x800A0CC1);     // field or parameter name unknown
inline constexpr int adErrNoCurrentRecord = int(0x800A0BCD);  // BOF or EOF
inline constexpr int adErrObjectClosed = int(0x800A0E78);     // connection or recordset closed
inline constexpr int adErrDataConversion = int(0x800A0D5D);   // value of the wrong type

} // namespace qx::platform::ado
