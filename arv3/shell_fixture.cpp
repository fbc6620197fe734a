#include "arv3/shell_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "arv3/core/index_fixture.h"
#include "collection/collection_tables.h"
#include "collection/files.h"
#include "collection/settings_tables.h"
#include "collection/structures.h"
#include "collection/table_creation.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace arv3::testing {
namespace {

namespace fs = std::filesystem;
namespace files = collection::files;
using text::cp1251ToUtf8;
using text::upper1251;
using text::utf8ToCp1251;

// Runs `body` with `folder` as the current folder.
template <class F>
void inFolder(const fs::path& folder, F body) {
    const fs::path previous = fs::current_path();
    fs::create_directories(folder);
    fs::current_path(folder);
    body();
    table::WorkAreas::instance().closeAll();
    fs::current_path(previous);
}

table::Table& openTable(std::string_view file) {
    auto& areas = table::WorkAreas::instance();
    const int area = areas.selected() + 1;
    const table::Status st = areas.use(area, std::string(file), file);
    EXPECT_TRUE(st.isOk()) << file << ": " << st.message();
    return *areas.at(area);
}

void expectOk(const table::Status& st, std::string_view what) {
    ASSERT_TRUE(st.isOk()) << what << ": " << st.message();
}

struct Catalogue {
    std::string_view file;
    collection::FieldSpec field;
    std::string FixtureDocument::*source;
};
const Catalogue kCatalogues[] = {
    {files::kCatalogueF19, {"V19", collection::FieldType::Character, 2}, &FixtureDocument::F19},
    {files::kCatalogueF13, {"V13", collection::FieldType::Character, 12}, &FixtureDocument::F13},
    {files::kCatalogueF511,
     {"V51_1", collection::FieldType::Character, 18},
     &FixtureDocument::F51_1},
    {files::kCatalogueF51, {"V51", collection::FieldType::Character, 18}, &FixtureDocument::F51},
};

void writeCatalogue(const Catalogue& c, const std::vector<FixtureDocument>& documents) {
    std::set<std::string> values;
    for (const FixtureDocument& d : documents)
        if (!(d.*c.source).empty()) values.insert(utf8ToCp1251(d.*c.source));
    const collection::FieldSpec fields[] = {c.field};
    expectOk(collection::createEmptyTable(c.file, fields), c.file);
    table::Table& t = openTable(c.file);
    for (const std::string& v : values) {
        expectOk(t.append(), c.file);
        expectOk(t.setString(c.field.name, v), c.file);
    }
}

void writeDocuments(const std::vector<FixtureDocument>& documents) {
    expectOk(collection::CRBASE1(collection::kCollectionKind), "CRBASE1");
    expectOk(collection::CRBASE2(collection::kCollectionKind), "CRBASE2");
    table::Table& main = openTable(files::kDocumentTable);
    table::Table& upper = openTable(files::kUpperCaseTable);
    for (const FixtureDocument& d : documents) {
        expectOk(main.append(), "append");
        expectOk(upper.append(), "append");
        const std::pair<std::string_view, const std::string*> plain[] = {
            {"F11", &d.F11}, {"F19", &d.F19},   {"F13", &d.F13},  {"F51_1", &d.F51_1},
            {"F51", &d.F51}, {"EN54", &d.EN54}, {"EN57", &d.EN57}};
        for (const auto& [field, value] : plain)
            expectOk(main.setString(field, utf8ToCp1251(*value)), field);
        const std::pair<std::string_view, const std::string*> texts[] = {
            {"F54", &d.F54}, {"F57", &d.F57}, {"F71", &d.F71}, {"F72", &d.F72}};
        for (const auto& [field, value] : texts) {
            expectOk(main.setString(field, *value), field);  // stored in UTF-8
            expectOk(upper.setString(std::string(field) + "R", upper1251(utf8ToCp1251(*value))),
                     field);
        }
    }
    arv3::testing::writeIndexes(main, upper);
}

}  // namespace

void writeProgramFolder(const fs::path& folder, const FixtureSettings& s) {
    inFolder(folder, [&] {
        expectOk(collection::CREATESET(), "CREATESET");
        expectOk(collection::CREATEBS(), "CREATEBS");
        expectOk(collection::DOCSET(), "DOCSET");
        table::Table& t = openTable(files::kProgramSettings);
        const collection::NumberValue numbers[] = {
            {"NV", s.NV}, {"STR_MAS", double(s.STR_MAS)}, {"FONT_SIZE", double(s.FONT_SIZE)}};
        expectOk(collection::setNumbers(t, numbers), "config.set");
        const collection::FlagValue flags[] = {{"WINCLOSE", s.WINCLOSE}, {"SC_MPG", s.strict[0]},
                                               {"SC_F72", s.strict[1]},  {"SC_F54", s.strict[2]},
                                               {"SC_F57", s.strict[3]},  {"SC_F54EN", s.strict[4]},
                                               {"SC_F57EN", s.strict[5]}};
        expectOk(collection::setFlags(t, flags), "config.set");
        expectOk(t.setString("IS_BASE", utf8ToCp1251(s.IS_BASE)), "IS_BASE");
    });
}

void writeCollection(const fs::path& folder, const FixtureCollection& c) {
    inFolder(folder, [&] {
        writeDocuments(c.documents);
        table::WorkAreas::instance().closeAll();
        for (const Catalogue& cat : kCatalogues) {
            if (cat.file == files::kCatalogueF13 && !c.withKindCatalogue) continue;
            writeCatalogue(cat, c.documents);
        }
        table::WorkAreas::instance().closeAll();
        expectOk(collection::BASESET(), "BASESET");
        table::Table& h = openTable(files::kCollectionHeader);
        expectOk(h.setNumber("NV", c.NV), "NV");
        expectOk(h.setLogical("L_ISLB", c.L_ISLB), "L_ISLB");
        expectOk(h.setNumber("B_COUNT", double(c.documents.size())), "B_COUNT");
        expectOk(h.setString("NAME", utf8ToCp1251(c.NAME)), "NAME");
        expectOk(h.setString("NAME2", utf8ToCp1251(c.NAME2)), "NAME2");
    });
}

std::vector<FixtureDocument> sampleDocuments() {
    return {
        {"2001001", "RU", "C1", "A61K 31/00", "A61K 31/00", "Способ лечения насморка",
         "Реферат о насморке", "Иванов Иван", "Петров Пётр", "Method of treating", "Abstract"},
        {"2001002", "RU", "C2", "B01D 53/00", "B01D 53/00", "Фильтр для воды",
         "Фильтр очищает воду", "ООО Фильтр", "Сидоров", "Water filter", "Filter abstract"},
        {"100200", "SU", "A1", "A61K 35/00", "A61K 35/00", "Способ лечения кашля",
         "Реферат о кашле", "НИИ Медицины", "Кузнецов", "Method of cough", "Cough"},
        {"2001003", "RU", "U1", "A61K 31/00", "A61K 31/00", "Средство от кашля",
         "Способ лечения ангины", "Смирнов", "Волков", "Cough remedy", "Remedy"},
    };
}

}  // namespace arv3::testing
