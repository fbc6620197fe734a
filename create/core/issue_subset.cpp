#include "create/core/issue_subset.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace create {
namespace {

using table::Status;
using table::StatusCode;

// The current record of one table as a whole record image of another table
// with the same fields, and that record's memo values beside it.
class RecordCopy {
  public:
    static table::Result<RecordCopy> make(const table::Table& from, const table::Table& to) {
        RecordCopy c;
        std::size_t offset = 1;
        const table::Structure& target = to.structure();
        for (std::size_t i = 0; i < target.size(); ++i) {
            const table::FieldDef& field = target[i];
            const int source = from.fieldIndex(field.name);
            if (source < 0 || from.structure()[source].type != field.type ||
                from.structure()[source].width != field.width) {
                return Status::error(
                    StatusCode::InvalidArgument,
                    to.path() + ": field " + field.name + " differs from " + from.path());
            }
            c.fields_.push_back({source, static_cast<int>(i), offset,
                                 static_cast<std::size_t>(field.width),
                                 field.type == table::FieldType::Memo});
            offset += static_cast<std::size_t>(field.width);
        }
        c.blank_.assign(offset, ' ');
        return c;
    }

    // Takes the current record of `from`; `deleted` gives the image's mark.
    Status read(const table::Table& from, bool deleted) {
        image_ = blank_;
        image_[0] = deleted ? '*' : ' ';
        memos_.clear();
        for (const Field& f : fields_) {
            if (f.memo) {
                std::string value;
                if (Status s = from.readMemo(f.from, value); !s) return s;
                if (!value.empty()) memos_.emplace_back(f.to, std::move(value));
                continue;
            }
            if (Status s = from.readRaw(f.from, raw_); !s) return s;
            std::memcpy(&image_[f.offset], raw_.data(), f.width);
        }
        return Status::ok();
    }

    // Appends the image to `to` with its count left pending, then its memos.
    Status append(table::Table& to) const {
        if (Status s = to.appendRecord(image_, table::CountWrite::Later); !s) return s;
        for (const auto& [field, value] : memos_) {
            if (Status s = to.writeMemo(field, value); !s) return s;
        }
        return Status::ok();
    }

  private:
    struct Field {
        int from;
        int to;
        std::size_t offset;
        std::size_t width;
        bool memo;
    };
    std::vector<Field> fields_;
    std::string blank_, image_, raw_;
    std::vector<std::pair<int, std::string>> memos_;
};

// How many codes of the list occur in the text.
int occurrences(std::string_view text, const std::vector<std::string>& codes) {
    int n = 0;
    for (const std::string& code : codes) {
        if (!code.empty() && text.find(code) != std::string_view::npos) ++n;
    }
    return n;
}

}  // namespace

table::Result<std::uint32_t> copyIssueSubset(table::Table& documents, table::Table& upper,
                                             table::Table& subsetDocuments,
                                             table::Table& subsetUpper,
                                             const std::vector<std::string>& codes) {
    auto document = RecordCopy::make(documents, subsetDocuments);
    if (!document) return document.status();
    auto twin = RecordCopy::make(upper, subsetUpper);
    if (!twin) return twin.status();
    const int ipc = documents.fieldIndex("F51_1");
    if (ipc < 0) {
        return Status::error(StatusCode::InvalidArgument, documents.path() + ": no field F51_1");
    }
    std::uint32_t copies = 0;
    std::string firstIpc;
    Status s = documents.goTop();
    for (; s && !documents.eof(); s = documents.skip(1)) {
        if (Status r = documents.readRaw(ipc, firstIpc); !r) return r;
        const int matches = occurrences(firstIpc, codes);
        if (matches == 0) continue;
        auto deleted = documents.deleted();
        if (!deleted) return deleted.status();
        if (Status r = document->read(documents, *deleted); !r) return r;
        upper.goTo(documents.recNo());
        if (Status r = twin->read(upper, *deleted); !r) return r;
        for (int i = 0; i < matches; ++i) {
            Status r = document->append(subsetDocuments);
            if (r) r = twin->append(subsetUpper);
            if (r) r = subsetDocuments.writeCount();
            if (r) r = subsetUpper.writeCount();
            if (!r) return r;
            ++copies;
        }
    }
    if (!s) return s;
    return copies;
}

}  // namespace create
