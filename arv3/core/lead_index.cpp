/*
 * Turns hsx::checkIndex's verdict on the lead field's index file into a stop box, worded in
 * Russian and converted to code page 1251, or into nothing when the index is whole.
 */
#include "arv3/core/lead_index.h"

#include <string>

#include "hsx/whole.h"
#include "platform/text/codepage.h"

namespace arv3 {

std::optional<SearchBox> leadIndexBox(SearchField lead, const SearchCriteria& criteria,
                                      const SearchContext& context) {
    if (context.tables.documents == nullptr) return std::nullopt;
    const std::string file(leadIndexFile(lead, criteria));
    const std::uint32_t records = context.tables.documents->recordCount();
    // check.count holds the index's own document count, which the OtherCount message sets beside
    // the table's record count.
    const hsx::IndexCheck check = hsx::checkIndex(context.BASEDIR + file, records);

    std::string what;
    switch (check.fit) {
        case hsx::IndexFit::Whole:
            return std::nullopt;
        case hsx::IndexFit::Missing:
            what = "Не найден индексный файл " + file + ".";
            break;
        case hsx::IndexFit::Unreadable:
            what = "Не удается прочитать индексный файл " + file + ".";
            break;
        case hsx::IndexFit::Cut:
            what = "Индексный файл " + file + " поврежден: он построен не до конца.";
            break;
        case hsx::IndexFit::OtherCount:
            what = "Индексный файл " + file + " не соответствует базе данных: в индексе " +
                   std::to_string(check.count) + " документов, в базе " + std::to_string(records) +
                   ".";
            break;
    }
    // Every case but Whole reaches here with `what` set, and the common tail adds that a search by
    // this field is impossible.
    return SearchBox{"STOP_ICO", text::utf8ToCp1251("Ошибка"),
                     text::utf8ToCp1251(what + " Поиск по этому полю невозможен. Обратитесь к "
                                               "разработчику."),
                     false};
}

}  // namespace arv3
