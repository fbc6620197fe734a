// The rows of the collection chooser: every collection of the program's data
// version in the program folder and its immediate sub-folders. GUI-free.
#pragma once

#include <string>
#include <vector>

namespace arv3 {

struct CollectionRow {
    std::string name;  // the header's NAME as stored: code page 1251, 100 characters padded
    std::string key;   // "/-/" for the program folder, else the sub-folder's name
};

// The program folder's collection first (when its base.set has data version
// `NVER`), then those of the sub-folders in descending order of their names,
// hidden ones left out. Each base.set is opened exclusively and read-only in
// work area 10 and closed again. A folder without base.set, a
// header of another version, one held open by another program or one that
// cannot be read is not listed. `TEKDIR` ends with a separator.
std::vector<CollectionRow> listCollections(const std::string& TEKDIR, double NVER);

// Number (from 1) of the first row whose key equals `key` exactly; 0 when none.
int rowOfKey(const std::vector<CollectionRow>& rows, const std::string& key);

}  // namespace arv3
