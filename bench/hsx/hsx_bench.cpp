// Index build and search speed over a million title-like texts: HS_ADD
// throughput, and the candidate walk (HS_OPEN with mode 3, HS_SET, HS_NEXT to
// the end, HS_CLOSE) against one in-memory pass over the same signature bytes,
// for 16, 32 and 64-byte signatures. A walk's figure is its best of three
// rounds; the first search of a file, which reads its signatures into memory,
// is shown apart. Usage: hsx_bench [records] [folder]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "hsx/hsx.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Upper-case code page 1251 words built from syllables, as the Russian fields
// are indexed from their upper-case copies; a few digits and punctuation.
class TitleGenerator {
  public:
    explicit TitleGenerator(std::uint64_t seed) : rng_(seed) {}

    std::string next() {
        std::size_t length = 40 + pick(161);  // 40..200 bytes
        std::string text;
        while (text.size() < length) {
            if (!text.empty()) text += pick(12) == 0 ? ", " : " ";
            if (pick(25) == 0) {
                text += std::to_string(pick(10000));
                continue;
            }
            std::size_t syllables = 1 + pick(4);
            for (std::size_t s = 0; s < syllables; ++s) {
                if (pick(4) != 0) text += consonants_[pick(consonants_.size())];
                text += vowels_[pick(vowels_.size())];
                if (pick(3) == 0) text += consonants_[pick(consonants_.size())];
            }
        }
        text.resize(length);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

  private:
    std::size_t pick(std::size_t n) { return std::size_t(rng_() % n); }

    std::mt19937_64 rng_;
    // Capitals of code page 1251, the frequent ones more than once.
    const std::string vowels_ = "\xC0\xC0\xC5\xC5\xC8\xCE\xCE\xCE\xD3\xDB\xDF\xDE\xDD";
    const std::string consonants_ =
        "\xC1\xC2\xC3\xC4\xC6\xC7\xCA\xCB\xCB\xCC\xCD\xCD\xCF\xD0\xD0\xD1\xD1\xD2\xD2"
        "\xD4\xD5\xD6\xD7\xD8\xD9\xDC";
};

struct Corpus {
    std::string bytes;
    std::vector<std::uint32_t> starts;  // starts.size() == count + 1
    std::string_view text(std::size_t i) const {
        return std::string_view(bytes).substr(starts[i], starts[i + 1] - starts[i]);
    }
    std::size_t count() const { return starts.size() - 1; }
};

Corpus generate(std::size_t count) {
    TitleGenerator gen(20261215);
    Corpus c;
    c.bytes.reserve(count * 125);
    for (std::size_t i = 0; i < count; ++i) {
        c.starts.push_back(std::uint32_t(c.bytes.size()));
        c.bytes += gen.next();
    }
    c.starts.push_back(std::uint32_t(c.bytes.size()));
    return c;
}

void recache(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> chunk(1 << 20);
    while (::read(fd, chunk.data(), chunk.size()) > 0) {
    }
    ::close(fd);
}

// One pass over the signatures in memory: OR of every 64-bit word.
double baselineSeconds(const std::vector<std::uint64_t>& words) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        std::uint64_t acc = 0;
        for (std::uint64_t w : words) acc |= w;
        double t = secondsSince(start);
        asm volatile("" : : "r"(acc));
        best = std::min(best, t);
    }
    return best;
}

struct Scan {
    double seconds;
    long candidates;
    double first;  // seconds of the first round
};

Scan search(const std::string& file, std::string_view text) {
    Scan best{1e9, 0, 0};
    for (int round = 0; round < 3; ++round) {
        auto start = Clock::now();
        int h = hsx::HS_OPEN(file, 10, 3);
        long found = 0;
        if (hsx::HS_SET(h, text) == 1)
            while (hsx::HS_NEXT(h) > 0) ++found;
        hsx::HS_CLOSE(h);
        double t = secondsSince(start);
        if (round == 0) best.first = t;
        if (t < best.seconds) best = {t, found, best.first};
    }
    return best;
}

void run(const Corpus& corpus, int keySize, const std::filesystem::path& folder) {
    unsigned size = 8u << keySize;
    std::string file = (folder / ("bench" + std::to_string(size) + ".hsx")).string();
    std::size_t n = corpus.count();

    auto start = Clock::now();
    hsx::HS_CLOSE(hsx::HS_CREATE(file, 10, keySize, true, 2));
    int h = hsx::HS_OPEN(file, 10, 1);
    for (std::size_t i = 0; i < n; ++i) {
        if (hsx::HS_ADD(h, corpus.text(i)) != int(i + 1)) {
            std::printf("HS_ADD failed at %zu\n", i + 1);
            return;
        }
    }
    hsx::HS_CLOSE(h);
    double addSeconds = secondsSince(start);
    std::printf("\n%u-byte signatures, %zu records, %.1f MB\n", size, n, n * size / 1e6);
    std::printf("  HS_ADD: %.0f texts/s (%.2f s, create to close)\n", n / addSeconds, addSeconds);

    // A search program meets the file in the page cache as reading it from disk
    // left it, not as the builder's small writes did; drop and reread it so.
    // Then keep its bytes for the memory pass.
    recache(file);
    std::vector<std::uint64_t> words(n * size / 8);
    {
        std::ifstream in(file, std::ios::binary);
        in.seekg(512);
        in.read(reinterpret_cast<char*>(words.data()), std::streamsize(words.size() * 8));
    }
    double base = baselineSeconds(words);
    std::printf("  memory pass (OR of all words): %.2f ms, %.2f ns per signature\n", base * 1e3,
                base * 1e9 / n);

    std::printf("  %6s %10s %10s %12s %8s\n", "query", "ms", "ns/sig", "candidates", "ratio");
    std::mt19937 rng(size);
    bool first = true;
    for (std::size_t length : {2, 3, 5, 8, 12, 20, 30}) {
        for (int q = 0; q < 2; ++q) {
            std::string_view source;
            do source = corpus.text(rng() % n);
            while (source.size() < length);
            std::string_view text = source.substr(rng() % (source.size() - length + 1), length);
            Scan s = search(file, text);
            std::printf("  %6zu %10.2f %10.2f %12ld %8.2f\n", length, s.seconds * 1e3,
                        s.seconds * 1e9 / n, s.candidates, s.seconds / base);
            if (first)
                std::printf("  first search of the file (reads it into memory): %.2f ms, %.2f\n",
                            s.first * 1e3, s.first / base);
            first = false;
        }
    }
    std::filesystem::remove(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    auto start = Clock::now();
    Corpus corpus = generate(count);
    std::printf("generated %zu titles, %.1f MB of text, mean %.0f bytes, in %.2f s\n", count,
                corpus.bytes.size() / 1e6, double(corpus.bytes.size()) / double(count),
                secondsSince(start));
    for (int keySize : {1, 2, 3}) run(corpus, keySize, folder);
    return 0;
}
