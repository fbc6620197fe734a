#include "create/core/collection_marks.h"

#include <string_view>

#include "collection/files.h"
#include "create/core/document_pair.h"
#include "create/core/mark_file.h"
#include "platform/os/files.h"
#include "platform/text/codepage.h"

namespace create {
namespace {

namespace files = collection::files;
using table::Status;
using table::StatusCode;

constexpr std::string_view kFirst = "first", kSecond = "second", kBetween = "between",
                           kCopy = "copy", kCut = "cut";

// A journal lists the runs the first merge passes over: room for a source
// passing over every other record of a few million.
constexpr std::size_t kMarkLimit = 64u << 20;

Status fromOs(const os::Status& s) {
    return s ? Status::ok() : Status::error(StatusCode::IoError, s.message());
}

Status writeMark(std::string_view file, const MarkFile& m) {
    return fromOs(os::writeFileSynced(std::string(file), encodeMark(m)));
}

MarkFile journal(std::string_view stage, std::uint32_t documents, std::uint32_t upper,
                 const std::optional<MergeTake>& take) {
    MarkFile m{.stage = std::string(stage), .documents = documents, .upper = upper};
    if (take) {
        m.source = take->records;
        m.passed = take->passed;
    }
    return m;
}

Status removeMark(std::string_view file) {
    if (!os::fileExists(std::string(file))) return Status::ok();
    return fromOs(os::eraseFileSynced(std::string(file)));
}

bool isMerge(std::string_view stage) {
    return stage == kFirst || stage == kSecond || stage == kBetween;
}

// The first merge's take, when the journal names it.
std::optional<MergeTake> takeOfJournal(const MarkFile& m) {
    if (!m.source || !m.passed) return std::nullopt;
    return MergeTake{*m.source, *m.passed};
}

// Whether the counts are ones the mark's step can have started from, and its
// lines those its writer gives it.
bool possible(const MarkFile& m) {
    if (isMerge(m.stage)) {
        if (m.source.has_value() != m.passed.has_value()) return false;
        const auto take = takeOfJournal(m);
        if (take && !take->wellFormed()) return false;
        // The first merge starts from a pair in step.
        if (m.stage == kFirst) return m.documents == m.upper && (take || !m.checked);
        // Between the merges base.db1 is ahead by what the first took.
        if (m.documents <= m.upper) return false;
        return !take || m.documents - m.upper == take->taken();
    }
    if (m.stage == kCopy)
        return m.documents == m.upper && !m.passed && (m.source.has_value() || !m.checked);
    return false;
}

enum class Found { None, Mark, Damaged };

// The mark `file`, of a stage it may hold; Damaged when it cannot be read,
// fails its check or names what its step cannot have written.
Found readMark(std::string_view file, MarkFile& out) {
    if (!os::fileExists(std::string(file))) return Found::None;
    const auto bytes = os::readSmallFile(std::string(file), kMarkLimit);
    if (!bytes) return Found::Damaged;
    auto m = decodeMark(bytes.value);
    if (!m || (file == files::kMergeJournal) != isMerge(m->stage) || !possible(*m))
        return Found::Damaged;
    out = std::move(*m);
    return Found::Mark;
}

std::string counts(std::uint32_t documents, std::uint32_t upper) {
    return "\r\nbase.db1: " + std::to_string(documents) + ", base.db2: " + std::to_string(upper) +
           ".";
}

std::string cp(const std::string& utf8) {
    return text::utf8ToCp1251(utf8);
}

std::string markHelp(std::string_view file) {
    return "Если записи base.db1 и base.db2 верны, удалите файл " + std::string(file) +
           "; иначе восстановите базу из копии.";
}

std::string damagedText(std::string_view file) {
    return cp("Файл " + std::string(file) + " поврежден. Ничего не изменено.\r\n" + markHelp(file));
}

std::string unfitText(std::string_view file, const MarkFile& m, const table::Table& documents,
                      const table::Table& upper) {
    const std::string name(file);
    return cp("Файл " + name + " не соответствует базе данных. Ничего не изменено.\r\n" + name +
              ": " + std::to_string(m.documents) + ", " + std::to_string(m.upper) +
              "; base.db1: " + std::to_string(documents.recordCount()) +
              ", base.db2: " + std::to_string(upper.recordCount()) + ".\r\n" + markHelp(file));
}

// Cuts both tables back to the mark's counts and commits them.
Status rollBack(const MarkFile& m, table::Table& documents, table::Table& upper) {
    for (auto [t, n] : {std::pair{&documents, m.documents}, std::pair{&upper, m.upper}}) {
        if (t->recordCount() > n)
            if (Status s = t->truncate(n); !s) return s;
        if (Status s = t->commit(); !s) return s;
    }
    return Status::ok();
}

// The tables as the marked step can have left them: the first merge appends
// to base.db1 alone, the second to base.db2 alone and no further than
// base.db1, the copy to both with the document first; none appends more than
// its source holds. Tables put back by hand since are not cut to a mark that
// does not describe them.
bool fits(const MarkFile& m, const table::Table& documents, const table::Table& upper) {
    const std::uint32_t d = documents.recordCount(), u = upper.recordCount();
    if (d < m.documents || u < m.upper) return false;
    const std::uint32_t added = d - m.documents;
    if (m.stage == kFirst) {
        const auto take = takeOfJournal(m);
        return u == m.upper && (!take || added <= take->taken());
    }
    if (m.stage == kSecond) return d == m.documents && u <= m.documents;
    const std::uint32_t copied = u - m.upper;
    return (added == copied || added == copied + 1) && (!m.source || added <= *m.source);
}

}  // namespace

Status startFirstMerge(std::uint32_t documents, std::uint32_t upper, const MergeTake& take) {
    return writeMark(files::kMergeJournal, journal(kFirst, documents, upper, take));
}

Status startSecondMerge(std::uint32_t documents, std::uint32_t upper, const MergeTake& take) {
    return writeMark(files::kMergeJournal, journal(kSecond, documents, upper, take));
}

Status finishMerge(std::uint32_t documents, std::uint32_t upper,
                   const std::optional<MergeTake>& take) {
    if (documents > upper)
        return writeMark(files::kMergeJournal, journal(kBetween, documents, upper, take));
    return removeMark(files::kMergeJournal);
}

Status startCopy(std::uint32_t documents, std::uint32_t upper, std::uint32_t source) {
    return writeMark(
        files::kCopyMark,
        {.stage = std::string(kCopy), .documents = documents, .upper = upper, .source = source});
}

Status finishCopy() {
    return removeMark(files::kCopyMark);
}

Status startSubsetCut() {
    return writeMark(files::kSubsetMark, {.stage = std::string(kCut)});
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
    MarkFile merge;
    Found merged = readMark(files::kMergeJournal, merge);
    if (merged == Found::Damaged) {
        r.refusal = damagedText(files::kMergeJournal);
        return r;
    }
    if (merged == Found::Mark && merge.stage != kBetween) {
        if (!fits(merge, documents, upper)) {
            r.refusal = unfitText(files::kMergeJournal, merge, documents, upper);
            return r;
        }
        if (Status s = rollBack(merge, documents, upper); !s) return s;
        const bool first = merge.stage == kFirst;
        if (Status s = first ? removeMark(files::kMergeJournal)
                             : finishMerge(merge.documents, merge.upper, takeOfJournal(merge));
            !s)
            return s;
        r.restored = cp(std::string("Объединение баз - ") + (first ? "1" : "2") +
                        " было прервано. Добавленные записи удалены." +
                        counts(merge.documents, merge.upper));
        merged = first ? Found::None : Found::Mark;
        merge.stage = kBetween;
    }
    MarkFile copy;
    const Found copied = readMark(files::kCopyMark, copy);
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
               "начнется сначала." +
               counts(copy.documents, copy.upper));
    }
    if (merged == Found::Mark) {
        if (step != PairStep::SecondMerge) {
            r.refusal =
                cp("Объединение баз - 2 не выполнено: base.db1 ждет записей base2.db2. Выполните "
                   "Объединение баз - 2." +
                   counts(documents.recordCount(), upper.recordCount()));
        } else if (documents.recordCount() != merge.documents ||
                   upper.recordCount() != merge.upper) {
            r.refusal = unfitText(files::kMergeJournal, merge, documents, upper);
        } else {
            r.awaitedTwins = merge.documents - merge.upper;
            r.take = takeOfJournal(merge);
        }
        return r;
    }
    if (auto mismatch = pairMismatch(documents, upper)) r.refusal = *mismatch;
    return r;
}

std::optional<std::string> unfinishedStep() {
    for (const std::string_view file : {files::kMergeJournal, files::kCopyMark}) {
        MarkFile m;
        switch (readMark(file, m)) {
            case Found::Damaged:
                return cp("файл " + std::string(file) + " поврежден. " + markHelp(file));
            case Found::Mark:
                return cp(m.stage == kFirst ? "объединение баз - 1 было прервано. Запустите "
                                              "Объединение баз - 1 заново."
                          : m.stage == kSecond ? "объединение баз - 2 было прервано. Запустите "
                                                 "Объединение баз - 2 заново."
                          : m.stage == kBetween
                              ? "объединение баз - 2 не выполнено. Выполните Объединение баз - 2."
                              : "перекодировка в utf8 не завершена. Запустите перекодировку "
                                "заново.");
            case Found::None:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace create
