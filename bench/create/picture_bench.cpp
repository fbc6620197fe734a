// The picture steps' work over a generated collection, without windows: the
// renaming of the export tool's numbered files from exchange.idx and the
// loading of the named pictures into base.db1, in files per second, beside a
// plain copy of the same files in the same run, and their ratios.
//
//   create_picture_bench [documents (100000)] [folder ($TMPDIR or /tmp)]
//
// base.db1 is 57,654 bytes a record (100,000 documents take 5.8 GB); each
// document gets one small picture (2 to 6 KB holding 0x00 and 0x1A bytes).
// Everything is removed afterwards.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "collection/files.h"
#include "collection/structures.h"
#include "collection/table_structure.h"
#include "create/core/picture_loading.h"
#include "create/core/picture_renaming.h"
#include "create/core/text_routines.h"
#include "platform/os/files.h"
#include "platform/os/folder_index.h"
#include "platform/table/create.h"
#include "platform/table/table.h"

namespace {

namespace fs = std::filesystem;

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "create_picture_bench: %s\n", what.c_str());
    std::exit(1);
}

void check(const table::Status& s) {
    if (!s) fail(s.message());
}

void check(const os::Status& s) {
    if (!s) fail(s.message());
}

std::string number(std::uint32_t n) {
    return std::to_string(2000000 + n);
}

// The collection, the export tool's files and their list, as after an export.
void writeFolder(std::uint32_t documents) {
    check(table::createTable(std::string(collection::files::kDocumentTable),
                             collection::toTableStructure(collection::kDocumentRecord)));
    auto db1 = table::Table::open(std::string(collection::files::kDocumentTable));
    if (!db1) fail(db1.status().message());
    // Whole records of blanks with F19 and F11 filled, one write each.
    std::size_t length = 1, f19 = 0, f11 = 0;
    for (const table::FieldDef& f : (*db1)->structure()) {
        if (f.name == "F19") f19 = length;
        if (f.name == "F11") f11 = length;
        length += static_cast<std::size_t>(f.width);
    }
    std::string record(length, ' ');
    record.replace(f19, 2, "RU");
    std::mt19937 rng(8101);
    std::string list;
    for (std::uint32_t n = 1; n <= documents; ++n) {
        record.replace(f11, number(n).size(), number(n));
        check((*db1)->appendRecord(record, table::CountWrite::Later));
        std::string picture(2048 + rng() % 4096, '\0');
        for (char& c : picture) c = static_cast<char>(rng() % 64 == 0 ? 0x1A : rng() % 256);
        // Written plainly: a new name through the os layer would read the
        // growing folder each time to find it in another case.
        std::ofstream("draw" + std::to_string(n), std::ios::binary) << picture;
        std::string line = "RU " + create::TOP_ZERO(number(n), 12) + "\\draw" + std::to_string(n);
        line.resize(77, ' ');
        list += line + "\r\n";
    }
    check((*db1)->writeCount());
    check(os::writeFile(create::kExportList, list));
}

// Copies every numbered file once, into a folder of its own.
double plainCopy(std::uint32_t documents) {
    fs::create_directory("copy");
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t n = 1; n <= documents; ++n) {
        const std::string name = "draw" + std::to_string(n);
        fs::copy_file(name, "copy/" + name);
    }
    const double took = seconds(start);
    fs::remove_all("copy");
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint32_t documents =
        argc > 1 ? std::uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder = fs::path(argc > 2 ? argv[2] : (tmp && *tmp ? tmp : "/tmp")) /
                            ("create_picture_bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);

    auto start = std::chrono::steady_clock::now();
    writeFolder(documents);
    std::printf("folder: %u documents and pictures written in %.1f s in %s\n", documents,
                seconds(start), folder.c_str());

    const double copy = plainCopy(documents);

    start = std::chrono::steady_clock::now();
    auto index = os::FolderIndex::read("");
    if (!index) fail(index.status.message());
    const auto renamed = create::renameFromExportList(create::readExportList(), index.value, {});
    const double rename = seconds(start);
    if (renamed.duplicates || renamed.skipped || index.value.find("draw1"))
        fail("the renaming left export names");

    start = std::chrono::steady_clock::now();
    index = os::FolderIndex::read("");
    if (!index) fail(index.status.message());
    auto db1 = table::Table::open(std::string(collection::files::kDocumentTable));
    if (!db1) fail(db1.status().message());
    const auto loaded = create::loadPictures(**db1, index.value, {});
    if (!loaded) fail(loaded.status().message());
    check((*db1)->commit());
    const double load = seconds(start);
    if (loaded->added != long(documents)) fail("not every picture was loaded");

    auto rate = [&](double s) { return s > 0 ? documents / s : 0.0; };
    std::printf("plain copy: %.2f s, %.0f files/s\n", copy, rate(copy));
    std::printf("renaming: %.2f s, %.0f files/s\n", rename, rate(rename));
    std::printf("loading: %.2f s, %.0f files/s\n", load, rate(load));
    std::printf("ratio renaming / copy: %.2f loading / copy: %.2f\n",
                copy > 0 ? rename / copy : 0.0, copy > 0 ? load / copy : 0.0);

    db1->reset();
    fs::current_path("/");
    fs::remove_all(folder);
    return 0;
}
