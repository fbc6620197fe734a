// The value catalogues: the distinct country codes, kind codes, first IPC codes
// and IPC codes of base.db1, each in a one-field table beside it, rebuilt by
// the step "Создание справочников".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace create {

// Each erases its catalogue file when present and creates it empty; a file that
// cannot be created ends the program through the error handler. The step
// itself writes each catalogue whole under a part name and puts it in place.
void CRCATF19();
void CRCATF13();
void CRCATF511();
void CRCATF51();
void CRCATF71();  // ctf71.set (V71, 200); no step uses it

// Handler of Button_a11: opens base.db1 in work area 1 as MAINBASE and shows
// the operation window; closes every table when it has been closed. When
// base.db2 holds another number of records, the pair check's stop box comes
// instead of the window.
void TO_SMENU();

// The worker: rebuilds the four catalogues from base.db1 of work area 1.
void PROC_TO_MM();

// The IPC codes listed in one F51 text: what follows the first "]" (all of it
// without one), split at every ";", each code trimmed of blanks; empty codes
// included.
std::vector<std::string> splitIpcCodes(std::string_view f51);

}  // namespace create
