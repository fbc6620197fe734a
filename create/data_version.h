// The data version steps: showing and stamping NV of config.set and of the
// base.set of the program folder and of its immediate sub-folders.
#pragma once

#include <functional>
#include <string>

namespace table {
class Table;
}

namespace create {

// The folder code of the program folder's own collection.
inline constexpr const char* kOwnFolderCode = "/-/";

struct VersionTables {
    // config.set of the current folder, open exclusively in work area 1 as
    // TMP1BASE; every table is closed afterwards.
    std::function<void(table::Table&)> settings;
    // Each base.set reached, open exclusively in work area 10 as TMP2BASE and
    // closed afterwards: the current folder's first (code kOwnFolderCode), then
    // those of the immediate sub-folders that are not hidden, in descending
    // name order (code: the sub-folder's name). A sub-folder that cannot be
    // entered is passed over.
    std::function<void(table::Table&, const std::string& folderCode)> header;
};

// Walks the current folder as VersionTables says. A table that exists but
// cannot be opened ends the builder through the error handler.
void walkVersionTables(const VersionTables& handlers);

// A data version as shown: width 5, two decimals, no leading blanks ("1.56").
std::string formatVersion(double version);

// Handler of Button_b15: shows the versions found in Win_sel, or "Данных не
// обнаружено!" when there is no base.set; raises Win_sel when it is open.
void SEE_VRS();

// Handler of Button_b16: writes the data version into NV of config.set and of
// every base.set the walk reaches. Asks nothing and checks nothing of a
// collection but the marks of a step that did not finish (unfinishedStep):
// such a collection is not stamped, and after the walk one stop box names
// each such folder, why and what to do.
void SET_VRS();

}  // namespace create
