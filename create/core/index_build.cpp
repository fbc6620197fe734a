/*
 * Defines the eleven index files and builds one of them by walking a table from record 1. Each
 * record's trimmed field text is added to a new file named with ".new". Every add must return the
 * table's own record number. The first mismatch, a held target or a failed close stops the build
 * through a once-only failure callback. Only a whole build is moved over the target; otherwise the
 * old file stays. A static initializer connects the index engine to the table's deleted-record
 * hiding switch.
 */
#include "create/core/index_build.h"

#include <string>

#include "collection/files.h"
#include "create/core/scan_support.h"
#include "hsx/hsx.h"
#include "platform/os/files.h"
#include "platform/table/hiding.h"

namespace create {

namespace files = collection::files;

const std::array<IndexDef, 11> kIndexDefs = {{
    {files::kIndexF11, 1, "F11", 1, "F11"},
    {files::kIndexF13, 1, "F13", 1, "F13"},
    {files::kIndexF19, 1, "F19", 1, "F19"},
    {files::kIndexF51, 1, "F51", 1, "F51"},
    {files::kIndexF511, 1, "F51_1", 1, "F511"},
    {files::kIndexEN54, 1, "EN54", 3, "F54en"},
    {files::kIndexEN57, 1, "EN57", 3, "F57en"},
    {files::kIndexF71, 2, "F71R", 3, "F71"},
    {files::kIndexF72, 2, "F72R", 3, "F72"},
    {files::kIndexF54, 2, "F54R", 3, "F54"},
    {files::kIndexF57, 2, "F57R", 3, "F57"},
}};

namespace {

constexpr int kBufferKb = 10;
constexpr bool kCaseFolding = true;
constexpr int kFilter = 2;
constexpr int kExclusiveReadWrite = 1;

// The index engine's candidate walk honours the table engine's hiding switch.
[[maybe_unused]] const bool hidingWired = (hsx::setDeletedHiding(&table::deletedHidden), true);

}  // namespace

std::string buildingFileOf(std::string_view file) {
    return std::string(file) + ".new";
}

table::Result<IndexBuilt> buildIndex(const IndexDef& def, table::Table& t,
                                     const IndexHooks& hooks) {
    const int field = t.fieldIndex(def.field);
    if (field < 0)
        return table::Status::error(table::StatusCode::InvalidArgument,
                                    t.path() + ": no field " + std::string(def.field));
    const std::string file(def.file);
    const std::string building = buildingFileOf(def.file);
    t.goTo(1);
    bool failed = false;
    // The failed flag keeps addFailed to a single call, whatever later step also fails.
    const auto fail = [&] {
        if (!failed && hooks.addFailed) hooks.addFailed(t.recNo());
        failed = true;
    };
    // An index another program holds is left as it is, as is a folder of its
    // name.
    int h = -1;
    if (os::fileInUse(file) || os::folderExists(file)) {
        fail();
    } else {
        // The file is created, closed and reopened; if it cannot be created, as with a folder of
        // the ".new" name, the first add does not return 1 and the build fails at record 1.
        hsx::HS_CLOSE(hsx::HS_CREATE(building, kBufferKb, def.keySize, kCaseFolding, kFilter));
        h = hsx::HS_OPEN(building, kBufferKb, kExclusiveReadWrite);
    }
    MessageCadence cadence;
    std::string value;
    IndexBuilt built;
    // failure converts to false on a table error; that ends the walk and is returned below instead
    // of a result.
    table::Status failure;
    while (!failed && !t.eof()) {
        // The text comes from the record the table stands on when adding.
        if (failure = t.readRaw(field, value); !failure) break;
        const int nrec = hsx::HS_ADD(h, trimBlanks(value));
        // With deleted records hidden, skip from record 2 lands on 4 while the index numbers that
        // add 3, so the build stops at record 4 after two adds.
        if (nrec < 1 || std::uint32_t(nrec) != t.recNo()) {
            fail();
            break;
        }
        ++built.added;
        if (failure = t.skip(1); !failure) break;
        if (cadence.afterRecord() && hooks.pump) hooks.pump();
    }
    if (failure && hooks.beforeClose) hooks.beforeClose();
    // Only what is written out in full takes the old file's place.
    if (hsx::HS_CLOSE(h) != 1 && failure) fail();
    if (!failed && failure && !os::replaceFile(building, file)) fail();
    // After a successful replace no ".new" file is left; otherwise the file is erased and the
    // outcome of that is ignored.
    if (failed || !failure) (void)os::eraseFile(building);
    if (!failure) return failure;
    built.whole = !failed;
    return built;
}

}  // namespace create
