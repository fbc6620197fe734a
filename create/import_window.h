// The SQL Server import: the window Win1 from which the operator connects to a
// database, imports one table's rows into the staging table sp1.dbf by the
// profile of the database name, and disconnects. Button_a02 runs IMPORT_11.
#pragma once

#include <string>

#include "create/core/import_profiles.h"

namespace create {

// Opens the staging table in work area 1 (MAINBASE), switches on deleted-record
// hiding for the rest of the run, refuses interactive closing of every window
// while Win1 is open, and shows Win1 (a child window; returns at once). When
// Win1 is already open it is brought to the front instead. A settings file
// that cannot be read gives a stop box and opens nothing; a missing or locked
// sp1.dbf goes to the error handler.
void IMPORT_11();

// Window actions of Win1.
void CONNECTDATABASE();
void TABLE_BROWSE1();
void DISCONNECTDATABASE();
void SHOWBUTTONS(bool connected);
void TO_DCD2();

// Disconnects when connected, then closes all tables. Offered by no control.
void TO_DCD();

// The rows of the result set open in the driver's area 2, from its current
// row on, appended to the staging table MAINBASE by the profile, with the
// progress protocol after every row. Stops when either is closed meanwhile.
// Returns the driver's text when reading stopped on a failure, else empty. A
// column the profile copies without a test that the rows lack goes to the
// error handler before anything is appended.
std::string importRows(ImportProfile profile);

// Whether Win1 is open. While it is, no other step may start: its window
// could not be closed (interactive closing is off) and Win1 would take no
// input beneath a modal one.
bool importWindowOpen();

// The connected flag of the import (false before the first connect).
bool LCDB();

// The wait after a disconnection from the slow server: 60 s, or the
// milliseconds of CREATE_TEST_DISCONNECT_WAIT_MS when that is set (tests).
int disconnectWaitMs();

}  // namespace create
