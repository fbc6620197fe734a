#include "create/core/collection_marks.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "collection/files.h"
#include "create/core/document_pair.h"
#include "platform/os/files.h"
#include "platform/text/codepage.h"

namespace create {
namespace {

namespace files = collection::files;
using table::Status;
using table::StatusCode;

constexpr std::string_view kFirst = "first", kSecond = "second", kBetween = "between",
                           kCopy = "copy", kCut = "cut";

struct Mark {
    std::string_view stage;
    std::uint32_t documents = 0, upper = 0;
};

Status fromOs(const os::Status& s) {
    return s ? Status::ok() : Status::error(StatusCode::IoError, s.message());
}

Status writeMark(std::string_view file, std::string_view stage, std::uint32_t documents,
                 std::uint32_t upper) {
    return fromOs(os::writeFileSynced(std::string(file), std::string(stage) + "\n" +
                                                             std::to_string(documents) + "\n" +
                                                             std::to_string(upper) + "\n"));
}

Status removeMark(std::string_view file) {
    if (!os::fileExists(std::string(file))) return Status::ok();
    return fromOs(os::eraseFileSynced(std::string(file)));
}

std::optional<std::uint32_t> count(std::string_view digits) {
    std::uint32_t n = 0;
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

enum class Found { None, Mark, Damaged };

// The mark `file` of one of `stages`, read whole; Damaged when it cannot be
// read or is not of the form its writer gives it.
Found readMark(std::string_view file, std::initializer_list<std::string_view> stages, Mark& m) {
    if (!os::fileExists(std::string(file))) return Found::None;
    const auto bytes = os::readSmallFile(std::string(file), 64);
    if (!bytes) return Found::Damaged;
    std::vector<std::string_view> lines;
    std::string_view rest = bytes.value;
    for (auto nl = rest.find('\n'); nl != std::string_view::npos; nl = rest.find('\n')) {
        lines.push_back(rest.substr(0, nl));
        rest.remove_prefix(nl + 1);
    }
    if (!rest.empty() || lines.size() != 3) return Found::Damaged;
    const auto documents = count(lines[1]), upper = count(lines[2]);
    if (!documents || !upper) return Found::Damaged;
    for (std::string_view stage : stages) {
        if (lines[0] != stage) continue;
        // Between the merges base.db1 is ahead, or there would be no journal.
        if (stage == kBetween && *documents <= *upper) return Found::Damaged;
        m = {stage, *documents, *upper};
        return Found::Mark;
    }
    return Found::Damaged;
}

std::string counts(std::uint32_t documents, std::uint32_t upper) {
    return "\r\nbase.db1: " + std::to_string(documents) + ", base.db2: " + std::to_string(upper) +
           ".";
}

std::string cp(const std::string& utf8) {
    return text::utf8ToCp1251(utf8);
}

std::string damagedText(std::string_view file) {
    return cp("Файл " + std::string(file) + " повреждён. Ничего не изменено.");
}

std::string unfitText(std::string_view file, const Mark& m, const table::Table& documents,
                      const table::Table& upper) {
    const std::string name(file);
    return cp("Файл " + name + " не соответствует базе данных. Ничего не изменено.\r\n" + name +
              ": " + std::to_string(m.documents) + ", " + std::to_string(m.upper) +
              "; base.db1: " + std::to_string(documents.recordCount()) +
              ", base.db2: " + std::to_string(upper.recordCount()) + ".");
}

// Cuts both tables back to the mark's counts and commits them.
Status rollBack(const Mark& m, table::Table& documents, table::Table& upper) {
    for (auto [t, n] : {std::pair{&documents, m.documents}, std::pair{&upper, m.upper}}) {
        if (t->recordCount() > n)
            if (Status s = t->truncate(n); !s) return s;
        if (Status s = t->commit(); !s) return s;
    }
    return Status::ok();
}

// The tables as the marked step can have left them: the first merge appends
// to base.db1 alone, the second to base.db2 alone, the copy to both with the
// document first. Tables put back by hand since are not cut to a mark that
// does not describe them.
bool fits(const Mark& m, const table::Table& documents, const table::Table& upper) {
    const std::uint32_t d = documents.recordCount(), u = upper.recordCount();
    if (d < m.documents || u < m.upper) return false;
    if (m.stage == kFirst) return u == m.upper;
    if (m.stage == kSecond) return d == m.documents;
    const std::uint32_t copied = u - m.upper;
    return d - m.documents == copied || d - m.documents == copied + 1;
}

}  // namespace

Status startMerge(bool first, std::uint32_t documents, std::uint32_t upper) {
    return writeMark(files::kMergeJournal, first ? kFirst : kSecond, documents, upper);
}

Status finishMerge(std::uint32_t documents, std::uint32_t upper) {
    if (documents > upper) return writeMark(files::kMergeJournal, kBetween, documents, upper);
    return removeMark(files::kMergeJournal);
}

Status startCopy(std::uint32_t documents, std::uint32_t upper) {
    return writeMark(files::kCopyMark, kCopy, documents, upper);
}

Status finishCopy() {
    return removeMark(files::kCopyMark);
}

Status startSubsetCut() {
    return writeMark(files::kSubsetMark, kCut, 0, 0);
}

Status finishSubsetCut() {
    return removeMark(files::kSubsetMark);
}

Status dropPairMarks() {
    const Status journal = removeMark(files::kMergeJournal);
    const Status copy = removeMark(files::kCopyMark);
    return journal ? copy : journal;
}

bool copyUnfinished() {
    return os::fileExists(std::string(files::kCopyMark));
}

bool subsetCutUnfinished() {
    return os::fileExists(std::string(files::kSubsetMark));
}

std::string copyUnfinishedText() {
    return cp(
        "Перекодировка в utf8 не завершена: в base.db1 и base.db2 только часть записей sp1.dbf. "
        "Запустите перекодировку заново.");
}

std::string subsetCutUnfinishedText() {
    return cp(
        "Выборка по выпускам не завершена: в base2.db1 и base2.db2 только часть выборки. "
        "Запустите выборку заново.");
}

table::Result<PairReadiness> readyCollectionPair(table::Table& documents, table::Table& upper,
                                                 PairStep step) {
    PairReadiness r;
    Mark journal;
    Found merge = readMark(files::kMergeJournal, {kFirst, kSecond, kBetween}, journal);
    if (merge == Found::Damaged) {
        r.refusal = damagedText(files::kMergeJournal);
        return r;
    }
    if (merge == Found::Mark && journal.stage != kBetween) {
        if (!fits(journal, documents, upper)) {
            r.refusal = unfitText(files::kMergeJournal, journal, documents, upper);
            return r;
        }
        if (Status s = rollBack(journal, documents, upper); !s) return s;
        const bool first = journal.stage == kFirst;
        if (Status s = first ? removeMark(files::kMergeJournal)
                             : finishMerge(journal.documents, journal.upper);
            !s)
            return s;
        r.restored = cp(std::string("Объединение баз - ") + (first ? "1" : "2") +
                        " было прервано. Добавленные записи удалены." +
                        counts(journal.documents, journal.upper));
        merge = !first && journal.documents > journal.upper ? Found::Mark : Found::None;
        journal.stage = kBetween;
    }
    Mark copy;
    const Found copied = readMark(files::kCopyMark, {kCopy}, copy);
    if (copied == Found::Damaged) {
        r.refusal = damagedText(files::kCopyMark);
        return r;
    }
    if (copied == Found::Mark) {
        if (step != PairStep::Copy) {
            r.refusal = copyUnfinishedText();
            return r;
        }
        if (!fits(copy, documents, upper)) {
            r.refusal = unfitText(files::kCopyMark, copy, documents, upper);
            return r;
        }
        if (Status s = rollBack(copy, documents, upper); !s) return s;
        if (Status s = finishCopy(); !s) return s;
        if (!r.restored.empty()) r.restored += "\r\n";
        r.restored +=
            cp("Перекодировка в utf8 была прервана. Добавленные записи удалены, перекодировка "
               "начнётся сначала." +
               counts(copy.documents, copy.upper));
    }
    if (merge == Found::Mark) {
        if (step != PairStep::SecondMerge) {
            r.refusal = cp("Объединение баз - 2 не выполнено: base.db1 ждёт записей base2.db2." +
                           counts(documents.recordCount(), upper.recordCount()));
        } else if (documents.recordCount() != journal.documents ||
                   upper.recordCount() != journal.upper) {
            r.refusal = unfitText(files::kMergeJournal, journal, documents, upper);
        } else {
            r.awaitedTwins = journal.documents - journal.upper;
        }
        return r;
    }
    if (auto mismatch = pairMismatch(documents, upper)) r.refusal = *mismatch;
    return r;
}

std::optional<std::string> unfinishedStep() {
    Mark m;
    switch (readMark(files::kMergeJournal, {kFirst, kSecond, kBetween}, m)) {
        case Found::Damaged:
            return damagedText(files::kMergeJournal);
        case Found::Mark:
            return cp(m.stage == kFirst ? "Объединение баз - 1 было прервано."
                      : m.stage == kSecond ? "Объединение баз - 2 было прервано."
                                           : "Объединение баз - 2 не выполнено.");
        case Found::None:
            break;
    }
    if (copyUnfinished()) return copyUnfinishedText();
    return std::nullopt;
}

}  // namespace create
