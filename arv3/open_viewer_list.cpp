#include "arv3/open_viewer_list.h"

#include "arv3/core/trim.h"
#include "arv3/viewer_title.h"

namespace arv3 {
namespace {

constexpr std::string_view kName = "NAME";

}  // namespace

table::Status listViewer(table::Table& DOCSPISOK, const std::string& argument) {
    const std::string listed(trimRight(std::string_view(argument).substr(0, kListedTitleWidth)));
    for (std::uint32_t n = 1; n <= DOCSPISOK.recordCount(); ++n) {
        DOCSPISOK.goTo(n);
        auto name = DOCSPISOK.getTrimmed(kName);
        if (!name) return name.status();
        if (*name == listed) return table::Status::ok();
    }
    if (auto st = DOCSPISOK.append(); !st) return st;
    return DOCSPISOK.setString(kName, argument);
}

table::Result<std::vector<std::string>> listedViewers(table::Table& DOCSPISOK) {
    table::Table& t = DOCSPISOK;
    std::vector<std::string> names;
    for (std::uint32_t n = 1; n <= t.recordCount(); ++n) {
        t.goTo(n);
        auto name = t.getString(kName);
        if (!name) return name.status();
        names.push_back(trimBoth(*name));
    }
    return names;
}

table::Status emptyViewerList(table::Table& DOCSPISOK) {
    return DOCSPISOK.zap();
}

}  // namespace arv3
