#include "create/core/utf8_copy.h"

#include "platform/text/codepage.h"

namespace create {
namespace {

using table::Status;
using table::StatusCode;

constexpr std::string_view kUnchanged[] = {
    "F01", "F11",  "F13",  "F19",   "F21",  "F22",  "F30",  "F40",  "F51",   "F52",   "F98",
    "F99", "EN54", "EN57", "LANG4", "DE54", "DE57", "FR54", "FR57", "L4_54", "L4_57",
};

// (source in the staging table, upper-case field of the twin)
constexpr std::pair<std::string_view, std::string_view> kUpper[] = {
    {"F54", "F54R"}, {"F57", "F57R"}, {"F71", "F71R"}, {"F72", "F72R"}};

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view trimBoth(std::string_view s) {
    s = trimRight(s);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

}  // namespace

std::string utf8FieldValue(std::string_view cp1251, std::size_t width) {
    const std::string utf8 = text::cp1251ToUtf8(trimRight(cp1251));
    return std::string(text::cutUtf8(utf8, width));
}

table::Result<DocumentCopier> DocumentCopier::make(const table::Table& staging,
                                                   const table::Table& documents,
                                                   const table::Table& upper, bool convertNames) {
    DocumentCopier c;
    auto pair = [](const table::Table& from, std::string_view fromName, const table::Table& to,
                   std::string_view toName, Pair& out) -> Status {
        out.from = from.fieldIndex(fromName);
        out.to = to.fieldIndex(toName);
        if (out.from < 0 || out.to < 0)
            return Status::error(StatusCode::InvalidArgument,
                                 "no field " + std::string(out.from < 0 ? fromName : toName) +
                                     " in " + (out.from < 0 ? from.path() : to.path()));
        out.width = static_cast<std::size_t>(to.structure()[out.to].width);
        return Status::ok();
    };
    auto add = [&](std::string_view name, Treatment treatment) -> Status {
        DocumentField f{.treatment = treatment};
        if (Status s = pair(staging, name, documents, name, f.pair); !s) return s;
        c.documentFields_.push_back(f);
        return Status::ok();
    };
    for (const auto name : kUnchanged)
        if (Status s = add(name, Treatment::Unchanged); !s) return s;
    if (Status s = add("F51_1", Treatment::Trimmed); !s) return s;
    for (const auto name : {"F54", "F57"})
        if (Status s = add(name, Treatment::Utf8); !s) return s;
    for (const auto name : {"F71", "F72"})
        if (Status s = add(name, convertNames ? Treatment::Utf8 : Treatment::Unchanged); !s)
            return s;
    for (const auto& [from, to] : kUpper) {
        Pair p;
        if (Status s = pair(staging, from, upper, to, p); !s) return s;
        c.upperFields_.push_back(p);
    }
    return c;
}

table::Status DocumentCopier::copy(const table::Table& staging, table::Table& documents,
                                   table::Table& upper) {
    if (Status s = documents.append(); !s) return s;
    for (const auto& f : documentFields_) {
        if (Status s = staging.readRaw(f.pair.from, raw_); !s) return s;
        std::string_view value = raw_;
        switch (f.treatment) {
            case Treatment::Unchanged:
                break;
            case Treatment::Trimmed:
                value = trimBoth(value);
                break;
            case Treatment::Utf8:
                converted_ = utf8FieldValue(value, f.pair.width);
                value = converted_;
                break;
        }
        if (Status s = documents.writeString(f.pair.to, value); !s) return s;
    }
    if (Status s = upper.append(); !s) return s;
    for (const auto& p : upperFields_) {
        if (Status s = staging.readRaw(p.from, raw_); !s) return s;
        std::string_view value = trimRight(raw_);
        if (value.size() > p.width) value = value.substr(0, p.width);
        converted_ = text::upper1251(value);
        if (Status s = upper.writeString(p.to, converted_); !s) return s;
    }
    return Status::ok();
}

}  // namespace create
