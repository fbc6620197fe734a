#include "create/core/collection_marks.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "collection/files.h"
#include "create/core/document_pair.h"
#include "create/core/mark_file.h"
#include "create/core/own_records.h"
#include "create/core/record_append.h"
#include "create/core/utf8_copy.h"
#include "platform/os/files.h"
#include "platform/text/codepage.h"

namespace create {
namespace {

namespace files = collection::files;
using table::Status;
using table::StatusCode;
using table::Table;

constexpr std::string_view kFirst = "first", kSecond = "second", kBetween = "between",
                           kCopy = "copy", kCut = "cut";

// The steps as their buttons name them.
constexpr std::string_view kFirstMerge = "«Объединение баз - 1»",
                           kSecondMerge = "«Объединение баз - 2»",
                           kCopyStep = "«Перекодировка в UTF8»";

// A journal lists the runs the first merge passes over: room for a source
// passing over every other record of a few million.
constexpr std::size_t kMarkLimit = 64u << 20;

Status fromOs(const os::Status& s) {
    return s ? Status::ok() : Status::error(StatusCode::IoError, s.message());
}

Status writeMark(std::string_view file, const MarkFile& m) {
    return fromOs(os::writeFileSynced(std::string(file), encodeMark(m)));
}

MarkFile withTake(std::string_view stage, std::uint32_t documents, std::uint32_t upper,
                  const std::optional<SourceTake>& take) {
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

// What the step took of its source, when its mark says.
std::optional<SourceTake> takeOfMark(const MarkFile& m) {
    if (!m.source || !m.passed) return std::nullopt;
    return SourceTake{*m.source, *m.passed};
}

// Whether the mark's lines are those its writer gives it and its counts ones
// its step can have started from: the first merge and the copy from a pair in
// step, the second merge from base.db1 ahead by what the first took.
bool possible(const MarkFile& m) {
    if (m.passed && !m.source) return false;
    const auto take = takeOfMark(m);
    if (take && !take->wellFormed()) return false;
    if (m.stage == kCopy) return m.documents == m.upper && (m.source.has_value() || !m.checked);
    if (!isMerge(m.stage) || m.source.has_value() != m.passed.has_value()) return false;
    if (m.stage == kFirst) return m.documents == m.upper && (take || !m.checked);
    if (!take) return m.documents > m.upper;
    return m.documents >= m.upper && m.documents - m.upper == take->taken();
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

std::string cp(const std::string& utf8) {
    return text::utf8ToCp1251(utf8);
}

std::string num(std::uint32_t n) {
    return std::to_string(n);
}

std::string countsLine(std::uint32_t documents, std::uint32_t upper) {
    return "\r\nЗаписей в base.db1: " + num(documents) + ", в base.db2: " + num(upper) + ".";
}

std::string markHelp(std::string_view file) {
    return "Если записи base.db1 и base.db2 верны, удалите файл " + std::string(file) +
           "; иначе восстановите базу из копии.";
}

std::string damagedText(std::string_view file) {
    return "Файл " + std::string(file) + " поврежден. Ничего не изменено.\r\n" + markHelp(file);
}

const std::string kBothMarks =
    "Рядом лежат файлы base.merge и base.copy, а ни один шаг не оставляет их вместе. Ничего не "
    "изменено.\r\nЕсли записи base.db1 и base.db2 верны, удалите оба файла; иначе восстановите "
    "базу из копии.";

std::string awaitsText(std::uint32_t documents, std::uint32_t upper) {
    return std::string(kSecondMerge) + " не выполнено: документам, добавленным в base.db1 шагом " +
           std::string(kFirstMerge) + ", нет пары в base.db2. Нажмите " +
           std::string(kSecondMerge) + "." + countsLine(documents, upper);
}

// What a mark's step appends, and from what.
struct MarkedStep {
    std::string_view name;       // its button's caption, in «»
    std::string_view source;     // the file it appends from
    std::string_view whileDone;  // "шло объединение": what went on while it ran
    bool appendsDocuments = false, appendsUpper = false;
    WalkStart walk = WalkStart::Top;
};

MarkedStep stepOf(const MarkFile& m) {
    if (m.stage == kFirst)
        return {kFirstMerge, files::kSubsetDocumentTable, "шло объединение", true, false};
    if (m.stage == kSecond)
        return {kSecondMerge, files::kSubsetUpperCaseTable, "шло объединение", false, true};
    return {kCopyStep, files::kStagingTable, "шла перекодировка", true, true, WalkStart::RecordOne};
}

// The source tables a roll-back compares with: those the step holds, any
// other opened here for reading, each once.
class Sources {
  public:
    explicit Sources(const StepSources& held) : held_(held) {}

    table::Result<Table*> get(std::string_view file) {
        Table* own = file == files::kSubsetDocumentTable    ? held_.subsetDocuments
                     : file == files::kSubsetUpperCaseTable ? held_.subsetUpper
                     : file == files::kStagingTable         ? held_.staging
                                                            : nullptr;
        if (own) return own;
        auto& slot = opened_[std::string(file)];
        if (!slot) {
            auto t = Table::open(std::string(file), {.share = table::Share::Shared,
                                                     .access = table::Access::ReadOnly});
            if (!t) return t.status();
            slot = std::move(*t);
        }
        return slot.get();
    }

  private:
    StepSources held_;
    std::map<std::string, std::unique_ptr<Table>> opened_;
};

// What the mark's step makes of a source record for the pair's table
// `target`: the merges copy fields, the copy converts them (names to UTF-8
// or, in its variant no button offers, left as they are).
table::Result<MadeFrom> madeFrom(const MarkFile& m, const Table& source, const Table& documents,
                                 const Table& upper, const Table& target) {
    if (m.stage != kCopy) {
        const bool first = m.stage == kFirst;
        auto appender = RecordAppender::make(
            source, target, first ? kMergedDocumentFields : kMergedUpperCaseFields);
        if (!appender) return appender.status();
        auto shared = std::make_shared<RecordAppender>(std::move(*appender));
        return MadeFrom([shared](const Table& from, const Table& to) -> table::Result<bool> {
            if (Status s = shared->read(from); !s) return s;
            return shared->holdsRead(to);
        });
    }
    std::vector<std::shared_ptr<DocumentCopier>> copiers;
    for (const bool convertNames : {true, false}) {
        auto copier = DocumentCopier::make(source, documents, upper, convertNames);
        if (!copier) return copier.status();
        copiers.push_back(std::make_shared<DocumentCopier>(std::move(*copier)));
    }
    const bool toDocuments = &target == &documents;
    return MadeFrom(
        [copiers, toDocuments](const Table& from, const Table& to) -> table::Result<bool> {
            for (const auto& c : copiers) {
                if (Status s = c->read(from); !s) return s;
                const auto held = toDocuments ? c->documentHeld(to) : c->upperHeld(to);
                if (!held || *held) return held;
            }
            return false;
        });
}

struct Cut {
    Table* table;
    std::uint32_t to;
};

// One table of the pair against its count on the mark `m` of `file`: a table
// the step leaves alone must hold that count, one it appends to at least
// that many records, each past it the step's own (then it is to be cut back
// to the count). The refusal (UTF-8), or nothing.
table::Result<std::optional<std::string>> judge(std::string_view file, const MarkFile& m, Table& t,
                                                std::uint32_t count, bool appended,
                                                Table& documents, Table& upper, Sources& sources,
                                                std::vector<Cut>& cuts) {
    const MarkedStep step = stepOf(m);
    const std::string name = tableFileName(t), source(step.source), stepName(step.name);
    const std::uint32_t now = t.recordCount();
    const std::string help = "\r\n" + markHelp(file);
    const std::string change = " (было " + num(count) + ", сейчас " + num(now) + ").";
    if (now < count)
        return std::optional("Файл " + std::string(file) + " не соответствует базе данных: в " +
                             name + " меньше записей, чем было перед шагом " + stepName + change +
                             " Ничего не изменено." + help);
    if (now == count) return std::optional<std::string>();
    if (!appended)
        return std::optional("Файл " + std::string(file) + " не соответствует базе данных: шаг " +
                             stepName + " не добавляет записей в " + name + ", а их стало больше" +
                             change + " Ничего не изменено." + help);
    const std::string kept =
        "Записи " + name + " с " + num(count + 1) + " по " + num(now) + " не удалены: ";
    const std::string advice = " Ничего не изменено.\r\nВерните файл " + source + ", из которого " +
                               std::string(step.whileDone) + ", и повторите. " + markHelp(file);
    const auto unreadable = [&](const Status& s) {
        if (s.code() == StatusCode::NotFound)
            return std::optional(kept + "файла " + source + ", из которого их добавляет шаг " +
                                 stepName + ", нет, и сравнить их не с чем." + advice);
        return std::optional(kept + "файл " + source + ", из которого их добавляет шаг " +
                             stepName + ", не читается (" + s.message() + ")." + advice);
    };
    auto from = sources.get(step.source);
    if (!from) return unreadable(from.status());
    Table& origin = **from;
    auto take = takeOfMark(m);
    if (!take) {
        auto walked = takeOf(origin, step.walk);
        if (!walked) return unreadable(walked.status());
        take = std::move(*walked);
    }
    const auto made = madeFrom(m, origin, documents, upper, t);
    if (!made) return unreadable(made.status());
    const auto stranger = firstStranger(t, count, origin, *take, *made);
    if (!stranger) return stranger.status();
    if (const auto& s = *stranger) {
        if (s->sourceRecord == 0)
            return std::optional(kept + "в файле " + source + " нет записи, из которой шаг " +
                                 stepName + " добавил бы запись " + num(s->record) + "." + advice);
        return std::optional(kept + "запись " + num(s->record) + " не совпадает с записью " +
                             num(s->sourceRecord) + " файла " + source +
                             ", из которой ее добавляет шаг " + stepName + "." + advice);
    }
    cuts.push_back({&t, count});
    return std::optional<std::string>();
}

// The pair's counts beside the journal's, for a second merge.
std::string unfitBetween(const MarkFile& m, std::uint32_t documents, std::uint32_t upper) {
    return "Файл base.merge не соответствует базе данных: после шага " + std::string(kFirstMerge) +
           " записей в base.db1 было " + num(m.documents) + ", сейчас " + num(documents) +
           "; в base.db2 было " + num(m.upper) + ", сейчас " + num(upper) +
           ". Ничего не изменено.\r\n" + markHelp(files::kMergeJournal);
}

const std::string kPutBack =
    "Верните файлы base2.db1 и base2.db2, из которых шло объединение, "
    "и нажмите " +
    std::string(kSecondMerge) + " снова.";

}  // namespace

Status startFirstMerge(std::uint32_t documents, std::uint32_t upper, const SourceTake& take) {
    return writeMark(files::kMergeJournal, withTake(kFirst, documents, upper, take));
}

Status startSecondMerge(std::uint32_t documents, std::uint32_t upper, const SourceTake& take) {
    return writeMark(files::kMergeJournal, withTake(kSecond, documents, upper, take));
}

Status finishFirstMerge(std::uint32_t documents, std::uint32_t upper, const SourceTake& take) {
    return writeMark(files::kMergeJournal, withTake(kBetween, documents, upper, take));
}

Status finishSecondMerge() {
    return removeMark(files::kMergeJournal);
}

Status startCopy(std::uint32_t documents, std::uint32_t upper, const SourceTake& take) {
    return writeMark(files::kCopyMark, withTake(kCopy, documents, upper, take));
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
    return cp(std::string(kCopyStep) +
              " не завершена: в base.db1 и base.db2 только часть записей sp1.dbf. Нажмите " +
              std::string(kCopyStep) + " снова.");
}

std::string subsetCutUnfinishedText() {
    return cp(
        "«Выборка по выпускам» не завершена: в base2.db1 и base2.db2 только часть выборки. "
        "Нажмите «Выборка по выпускам» снова.");
}

table::Result<PairReadiness> readyCollectionPair(Table& documents, Table& upper, PairStep step,
                                                 const StepSources& held) {
    PairReadiness r;
    const auto refused = [&r](std::string cp1251) -> table::Result<PairReadiness> {
        r.refusal = std::move(cp1251);
        return r;
    };
    MarkFile merge, copy;
    const Found merged = readMark(files::kMergeJournal, merge);
    const Found copied = readMark(files::kCopyMark, copy);
    if (merged == Found::Damaged) return refused(cp(damagedText(files::kMergeJournal)));
    if (copied == Found::Damaged) return refused(cp(damagedText(files::kCopyMark)));
    if (merged == Found::Mark && copied == Found::Mark) return refused(cp(kBothMarks));
    if (copied == Found::Mark && step != PairStep::Copy) return refused(copyUnfinishedText());
    const bool second = step == PairStep::SecondMerge;
    if (merged == Found::Mark) {
        // Each killed merge is undone only by a step that goes on from there.
        if (merge.stage == kFirst && second)
            return refused(cp("Шаг " + std::string(kFirstMerge) + " был прерван. Нажмите " +
                              std::string(kFirstMerge) + " снова, затем " +
                              std::string(kSecondMerge) + "."));
        if (merge.stage == kSecond && !second)
            return refused(cp("Шаг " + std::string(kSecondMerge) + " был прерван. Нажмите " +
                              std::string(kSecondMerge) + " снова."));
        if (merge.stage == kBetween && !second)
            return refused(cp(awaitsText(documents.recordCount(), upper.recordCount())));
    } else if (second) {
        if (auto mismatch = pairMismatch(documents, upper)) return refused(*mismatch);
        return refused(cp("В base.db1 нет документов, ждущих записей base2.db2: " +
                          std::string(kSecondMerge) + " уже выполнено или " +
                          std::string(kFirstMerge) + " не выполнялось. Ничего не изменено."));
    }

    // Every check before the first cut.
    Sources sources(held);
    std::vector<Cut> cuts;
    const MarkFile* rolled = merged == Found::Mark && merge.stage != kBetween ? &merge
                             : copied == Found::Mark                          ? &copy
                                                                              : nullptr;
    if (rolled) {
        const std::string_view file = rolled == &copy ? files::kCopyMark : files::kMergeJournal;
        const MarkedStep s = stepOf(*rolled);
        for (const auto& [t, count, appended] :
             {std::tuple{&documents, rolled->documents, s.appendsDocuments},
              std::tuple{&upper, rolled->upper, s.appendsUpper}}) {
            const auto why =
                judge(file, *rolled, *t, count, appended, documents, upper, sources, cuts);
            if (!why) return why.status();
            if (*why) return refused(cp(**why));
        }
    }
    // The counts once the cuts are made.
    const std::uint32_t d = rolled ? rolled->documents : documents.recordCount();
    const std::uint32_t u = rolled ? rolled->upper : upper.recordCount();
    if (second) {
        if (d != merge.documents || u != merge.upper) return refused(cp(unfitBetween(merge, d, u)));
        auto source = sources.get(files::kSubsetUpperCaseTable);
        if (!source) return source.status();
        const std::uint32_t now = (*source)->recordCount();
        if (auto take = takeOfMark(merge)) {
            if (take->records != now)
                return refused(cp("После шага " + std::string(kFirstMerge) +
                                  " изменилось число записей в base2.db2: было " +
                                  num(take->records) + ", стало " + num(now) +
                                  ". Ничего не изменено.\r\n" + kPutBack));
            r.take = std::move(*take);
        } else {
            // A journal of an earlier build: the twins as the walk finds them.
            auto walked = takeOf(**source);
            if (!walked) return walked.status();
            if (const auto mismatch = mergeMismatch(documents, upper, **source, walked->taken()))
                return refused(*mismatch + "\r\n" + cp(kPutBack));
            r.take = std::move(*walked);
        }
    } else if (!rolled) {
        if (auto mismatch = pairMismatch(documents, upper)) return refused(*mismatch);
    }

    for (const Cut& c : cuts) {
        if (c.table->recordCount() > c.to)
            if (Status s = c.table->truncate(c.to); !s) return s;
        if (Status s = c.table->commit(); !s) return s;
    }
    if (rolled == &merge && merge.stage == kFirst) {
        if (Status s = removeMark(files::kMergeJournal); !s) return s;
        r.restored = cp("Шаг " + std::string(kFirstMerge) +
                        " был прерван. Добавленные им записи удалены." + countsLine(d, u));
    } else if (rolled == &merge) {
        if (Status s = writeMark(files::kMergeJournal, withTake(kBetween, d, u, takeOfMark(merge)));
            !s)
            return s;
        r.restored = cp("Шаг " + std::string(kSecondMerge) +
                        " был прерван. Добавленные им записи удалены, объединение начнется "
                        "сначала." +
                        countsLine(d, u));
    } else if (rolled) {
        if (Status s = finishCopy(); !s) return s;
        r.restored = cp("Шаг " + std::string(kCopyStep) +
                        " был прерван. Добавленные им записи удалены, перекодировка начнется "
                        "сначала." +
                        countsLine(d, u));
    }
    return r;
}

std::optional<std::string> unfinishedStep() {
    MarkFile merge, copy;
    const Found merged = readMark(files::kMergeJournal, merge);
    const Found copied = readMark(files::kCopyMark, copy);
    // Each text follows the folder's name and a colon.
    for (const auto& [found, file] :
         {std::pair{merged, files::kMergeJournal}, std::pair{copied, files::kCopyMark}})
        if (found == Found::Damaged)
            return cp("файл " + std::string(file) + " поврежден. " + markHelp(file));
    if (merged == Found::Mark && copied == Found::Mark)
        return cp(
            "рядом лежат файлы base.merge и base.copy, а ни один шаг не оставляет их "
            "вместе. Если записи base.db1 и base.db2 верны, удалите оба файла; иначе "
            "восстановите базу из копии.");
    if (copied == Found::Mark)
        return cp(std::string(kCopyStep) + " не завершена. Нажмите " + std::string(kCopyStep) +
                  " снова.");
    if (merged != Found::Mark) return std::nullopt;
    if (merge.stage == kBetween)
        return cp(std::string(kSecondMerge) + " не выполнено. Нажмите " +
                  std::string(kSecondMerge) + ".");
    const std::string name(merge.stage == kFirst ? kFirstMerge : kSecondMerge);
    return cp("шаг " + name + " был прерван. Нажмите " + name + " снова.");
}

}  // namespace create
