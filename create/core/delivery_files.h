// The files that the builder delivers into its program folder: the end-user
// programs and the card template, written whole from its resources, and the
// fixed dates they are given.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/status.h"

namespace create {

// Creates or replaces the whole file with `bytes`; a program file is then made
// executable. The new file is written beside the old one and renamed into
// place, so a running program's file is replaced too and a failure leaves the
// old file as it was. Part files that a killed delivery left beside it are
// erased first.
os::Status writeDeliveredFile(const std::string& path, std::string_view bytes, bool program);

// SET_TIME's work: the last-write and last-access time, in local time, of
// each of these files that exists in the current folder: "arv3.exe" 16 March
// 2021 00:00:00; "starter.exe", "docview.exe", "arv.exe" and
// "doctemplate.htm" 10 March 2021 00:00:00 (program files under this
// platform's names). A date that cannot be set is passed over.
void setDeliveryDates();

}  // namespace create
