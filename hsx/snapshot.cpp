#include "hsx/snapshot.h"

#include <new>
#include <string>

#include "hsx/errors.h"
#include "hsx/format.h"
#include "hsx/index.h"

namespace hsx {

int Snapshot::load(std::string_view name) {
    count_ = 0;
    signatures_.clear();
    constexpr int kExclusiveReadOnly = 3;
    Index index;
    int r = index.open(std::string(name), 0, kExclusiveReadOnly);
    if (r < 0) return r;
    try {
        r = index.readAll(signatures_);
    } catch (const std::bad_alloc&) {
        r = HS_ERR_MEMORY;
    }
    index.close();
    if (r < 0) {
        signatures_.clear();
        return r;
    }
    rule_ = index.rule();
    count_ = index.count();
    return 0;
}

Query Snapshot::query(std::string_view text) const {
    std::uint8_t sig[kMaxSignature];
    buildSignature(rule_, text, sig);
    return makeQuery(sig, rule_.size);
}

}  // namespace hsx
