// The subset step's copy (CREATEVYP3's table work) over a generated
// collection with ticks selecting about half of it: documents copied per
// second, and in the same run one plain read and write of the same records'
// bytes (document record, twin record and picture memo), and their ratio.
//
//   create_subset_bench [documents (100000)] [folder ($TMPDIR or /tmp)]
//
// Even documents take a first IPC code of issues 1 to 10 (the ticked ones),
// odd ones a code of section H; every fourth document has a 4 KB picture.
// base.db1 is 57,654 bytes a record: 100,000 documents take 5.8 GB, the
// subset and the plain copy 2.9 GB each, one after the other. Everything is
// removed afterwards.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/create/bench_support.h"
#include "collection/files.h"
#include "collection/structures.h"
#include "collection/table_structure.h"
#include "create/core/issue_codes.h"
#include "create/core/issue_subset.h"
#include "platform/table/create.h"
#include "platform/table/table.h"

namespace {

namespace files = collection::files;
using bench::check;
using bench::fail;
using bench::seconds;

std::unique_ptr<table::Table> open(std::string_view file) {
    auto t = table::Table::open(std::string(file));
    if (!t) fail(t.status().message());
    return std::move(*t);
}

// The codes of the ticked issues, 1 to 10, in list order.
std::vector<std::string> tickedCodes() {
    std::vector<std::string> codes;
    for (const auto& row : create::builtInIssueCodeRows())
        if (row.issue <= "010") codes.push_back(row.code);
    return codes;
}

void writeCollection(std::uint32_t documents, const std::vector<std::string>& ticked) {
    check(table::createTable(std::string(files::kDocumentTable),
                             collection::toTableStructure(collection::kDocumentRecord)));
    check(table::createTable(std::string(files::kUpperCaseTable),
                             collection::toTableStructure(collection::kUpperCaseRecord)));
    auto db1 = open(files::kDocumentTable);
    auto db2 = open(files::kUpperCaseTable);
    const char* const others[] = {"H01L", "H02K", "H04N", "H05K", "H03M"};
    const std::string picture(4096, '\x47');
    const std::string abstract(1500, 'w'), upper(1200, '\xD1');
    for (std::uint32_t n = 1; n <= documents; ++n) {
        const std::string number = std::to_string(2100000 + n);
        const std::string ipc =
            (n % 2 == 0 ? ticked[n / 2 % ticked.size()] : std::string(others[n % 5])) + " " +
            std::to_string(n % 30 + 1) + "/00";
        check(db1->append());
        check(db1->setString("F11", number));
        check(db1->setString("F19", "RU"));
        check(db1->setString("F51", "[7] " + ipc + "; A01B 1/00"));
        check(db1->setString("F51_1", ipc));
        check(db1->setString("F54", "title of " + number));
        check(db1->setString("F57", abstract));
        check(db1->setString("EN57", abstract));
        if (n % 4 == 0) {
            check(db1->setString("TYPE_DRAW", "gif"));
            check(db1->setMemo("DRAW", picture));
        }
        check(db2->append());
        check(db2->setString("F54R", "TITLE OF " + number));
        check(db2->setString("F57R", upper));
    }
}

// Record numbers of the documents the ticks select, found before any timing.
std::vector<std::uint32_t> selected(table::Table& db1, const std::vector<std::string>& codes) {
    std::vector<std::uint32_t> out;
    const int ipc = db1.fieldIndex("F51_1");
    std::string value;
    for (check(db1.goTop()); !db1.eof(); check(db1.skip(1))) {
        check(db1.readRaw(ipc, value));
        for (const auto& code : codes)
            if (value.find(code) != std::string::npos) out.push_back(db1.recNo());
    }
    return out;
}

std::uint32_t be32(const char* p) {
    return std::uint32_t(std::uint8_t(p[0])) << 24 | std::uint32_t(std::uint8_t(p[1])) << 16 |
           std::uint32_t(std::uint8_t(p[2])) << 8 | std::uint32_t(std::uint8_t(p[3]));
}

// Reads each selected record of both tables, and the picture its record
// points at, with plain reads, and appends the bytes to one plain file.
std::uint64_t plainCopy(const std::vector<std::uint32_t>& records, const std::string& target) {
    const int db1 = ::open(std::string(files::kDocumentTable).c_str(), O_RDONLY);
    const int db2 = ::open(std::string(files::kUpperCaseTable).c_str(), O_RDONLY);
    const int fpt = ::open(std::string(files::kDocumentMemo).c_str(), O_RDONLY);
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (db1 < 0 || db2 < 0 || fpt < 0 || out < 0) fail("plain copy: cannot open the files");
    const std::size_t len1 = collection::recordLength(collection::kDocumentRecord);
    const std::size_t len2 = collection::recordLength(collection::kUpperCaseRecord);
    const std::size_t head1 = collection::headerLength(collection::kDocumentRecord);
    const std::size_t head2 = collection::headerLength(collection::kUpperCaseRecord);
    std::string record(len1, ' '), twin(len2, ' '), memo;
    std::uint64_t bytes = 0;
    auto put = [&](const std::string& b) {
        if (::write(out, b.data(), b.size()) != ssize_t(b.size())) fail("plain copy: write");
        bytes += b.size();
    };
    for (std::uint32_t n : records) {
        if (::pread(db1, record.data(), len1, off_t(head1 + (n - 1) * len1)) != ssize_t(len1) ||
            ::pread(db2, twin.data(), len2, off_t(head2 + (n - 1) * len2)) != ssize_t(len2))
            fail("plain copy: short read");
        put(record);
        put(twin);
        const long block = std::strtol(record.substr(len1 - 10).c_str(), nullptr, 10);
        if (block > 0) {
            char header[8];
            if (::pread(fpt, header, 8, off_t(block) * 64) != 8) fail("plain copy: memo");
            memo.resize(be32(header + 4));
            if (::pread(fpt, memo.data(), memo.size(), off_t(block) * 64 + 8) !=
                ssize_t(memo.size()))
                fail("plain copy: memo");
            put(memo);
        }
    }
    ::close(db1);
    ::close(db2);
    ::close(fpt);
    ::close(out);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Run run = bench::enterRunFolder(argc, argv);
    const std::uint32_t documents = run.documents;
    const std::filesystem::path& folder = run.folder;

    const std::vector<std::string> codes = tickedCodes();
    auto start = std::chrono::steady_clock::now();
    writeCollection(documents, codes);
    std::printf("collection: %u documents written in %.1f s in %s\n", documents, seconds(start),
                folder.c_str());

    std::vector<std::uint32_t> records;
    {
        auto db1 = open(files::kDocumentTable);
        records = selected(*db1, codes);
    }
    std::printf("ticks: issues 1 to 10, %zu codes; %zu documents selected\n", codes.size(),
                records.size());

    // Neither pass pays for the other's or the generator's dirty pages.
    ::sync();
    start = std::chrono::steady_clock::now();
    const std::uint64_t bytes = plainCopy(records, "plain.bin");
    const double plain = seconds(start);
    std::filesystem::remove("plain.bin");
    ::sync();

    check(table::createTable(std::string(files::kSubsetDocumentTable),
                             collection::toTableStructure(collection::kDocumentRecord)));
    check(table::createTable(std::string(files::kSubsetUpperCaseTable),
                             collection::toTableStructure(collection::kUpperCaseRecord)));
    double copy = 0;
    {
        auto db1 = open(files::kDocumentTable), db2 = open(files::kUpperCaseTable);
        auto sub1 = open(files::kSubsetDocumentTable), sub2 = open(files::kSubsetUpperCaseTable);
        start = std::chrono::steady_clock::now();
        auto copies = create::copyIssueSubset(*db1, *db2, *sub1, *sub2, codes);
        copy = seconds(start);
        check(copies.status());
        if (*copies != records.size()) fail("the copy selected other documents");
    }

    std::printf("plain read and write of their bytes: %.2f s (%.0f MB)\n", plain,
                double(bytes) / 1e6);
    std::printf("subset copy: %.2f s, %.0f documents/s\n", copy,
                copy > 0 ? records.size() / copy : 0.0);
    std::printf("copy / plain: %.2f\n", plain > 0 ? copy / plain : 0.0);

    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    return 0;
}
