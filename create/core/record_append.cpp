#include "create/core/record_append.h"

#include <algorithm>
#include <array>

namespace create {
namespace {

constexpr std::array<std::string_view, 29> kDocumentFields = {
    "F01",  "F19",   "F11",   "F13",   "F40", "F21",  "F22",  "F30",       "F51",  "F51_1",
    "F52",  "F54",   "F57",   "F71",   "F72", "EN54", "EN57", "DE54",      "DE57", "FR54",
    "FR57", "LANG4", "L4_54", "L4_57", "F98", "F99",  "D",    "TYPE_DRAW", "DRAW"};
constexpr std::array<std::string_view, 4> kUpperCaseFields = {"F71R", "F72R", "F54R", "F57R"};

table::Status invalid(const std::string& text) {
    return table::Status::error(table::StatusCode::InvalidArgument, text);
}

}  // namespace

const std::span<const std::string_view> kMergedDocumentFields = kDocumentFields;
const std::span<const std::string_view> kMergedUpperCaseFields = kUpperCaseFields;

table::Result<RecordAppender> RecordAppender::make(const table::Table& source,
                                                   const table::Table& target,
                                                   std::span<const std::string_view> fields) {
    RecordAppender a;
    const table::Structure& to = target.structure();
    std::vector<std::size_t> offsets;
    std::size_t length = 1;
    for (const table::FieldDef& f : to) {
        offsets.push_back(length);
        length += std::size_t(f.width);
    }
    a.blank_.assign(length, ' ');
    for (std::string_view name : fields) {
        Field f{.from = source.fieldIndex(name), .to = target.fieldIndex(name)};
        if (f.from < 0 || f.to < 0)
            return invalid((f.from < 0 ? source.path() : target.path()) + ": no field " +
                           std::string(name));
        const table::FieldDef& def = to[std::size_t(f.to)];
        if (source.structure()[std::size_t(f.from)].type != def.type)
            return invalid(target.path() + ": field " + std::string(name) + " of another type");
        f.offset = offsets[std::size_t(f.to)];
        f.width = std::size_t(def.width);
        f.memo = def.type == table::FieldType::Memo;
        a.fields_.push_back(f);
    }
    return a;
}

table::Status RecordAppender::append(const table::Table& source, table::Table& target) {
    const auto deleted = source.deleted();
    if (!deleted) return deleted.status();
    record_ = blank_;
    record_[0] = *deleted ? '*' : ' ';
    for (const Field& f : fields_) {
        if (f.memo) continue;
        if (const table::Status s = source.readRaw(f.from, value_); !s) return s;
        value_.resize(f.width, ' ');
        std::copy(value_.begin(), value_.end(), record_.begin() + std::ptrdiff_t(f.offset));
    }
    if (const table::Status s = target.appendRecord(record_, table::CountWrite::Later); !s)
        return s;
    for (const Field& f : fields_) {
        if (!f.memo) continue;
        if (const table::Status s = source.readMemo(f.from, value_); !s) return s;
        if (value_.empty()) continue;
        if (const table::Status s = target.writeMemo(f.to, value_); !s) return s;
    }
    return target.writeCount();
}

}  // namespace create
