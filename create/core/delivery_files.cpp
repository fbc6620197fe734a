/*
 * Writes the files the builder delivers and sets fixed timestamps on some of them. Each write
 * replaces the whole file from the given bytes, and only files flagged as programs are then made
 * executable.
 */
#include "create/core/delivery_files.h"

#include "platform/os/file_names.h"
#include "platform/os/file_time.h"
#include "platform/os/file_writing.h"
#include "platform/os/files.h"

namespace create {

os::Status writeDeliveredFile(const std::string& path, std::string_view bytes, bool program) {
    // Part files left beside `path` are erased before the new write starts; this call's result is
    // not checked.
    os::eraseLeftParts(path);
    if (os::Status s = os::writeFile(path, std::string(bytes)); !s) return s;
    // A failure here is reported after the new bytes are already in the file.
    return program ? os::makeExecutable(path) : os::Status::success();
}

void setDeliveryDates() {
    constexpr os::LocalDateTime k16March{2021, 3, 16, 0, 0, 0};
    constexpr os::LocalDateTime k10March{2021, 3, 10, 0, 0, 0};
    const struct {
        std::string name;
        os::LocalDateTime when;
    } dates[] = {
        {os::programFileName("arv3.exe"), k16March},
        {os::programFileName("starter.exe"), k10March},
        {os::programFileName("docview.exe"), k10March},
        {os::programFileName("arv.exe"), k10March},
        {"doctemplate.htm", k10March},
    };
    // A file that does not exist is skipped. The result of setFileTime is discarded, so one file
    // that fails does not stop the others.
    for (const auto& d : dates)
        if (os::fileExists(d.name)) (void)os::setFileTime(d.name, d.when);
}

}  // namespace create
