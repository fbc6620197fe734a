// Packing tables that belong together as one: every new file is written before
// the first rename, and a journal lets the next open finish what a dead process
// began (format.md, "Crash safety").
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/table/create.h"
#include "platform/table/table_impl.h"

namespace table {

namespace detail {
namespace {

constexpr std::string_view kJournalEnd = "end";

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "<folder>/<stem>.pack": one journal for base.db1, base.fpt and base.db2.
std::string journalPathFor(const std::string& path) {
    return pathWithExtension(path, ".pack");
}

struct Journal {
    bool complete = false;
    std::vector<std::string> names;  // files in rename order, each renamed from "<name>.new"
};

Journal readJournal(const std::string& file) {
    Journal j;
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return j;
    const auto size = fileSize(fd.get(), file);
    if (!size) return j;
    std::string text(std::size_t(*size), '\0');
    if (!readAt(fd.get(), text.data(), text.size(), 0, file)) return j;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        std::string line = text.substr(from, end - from);
        if (line == kJournalEnd) {
            j.complete = true;
            break;
        }
        j.names.push_back(std::move(line));
    }
    return j;
}

Status writeJournal(const std::string& file, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    text += std::string(kJournalEnd) + "\n";
    Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) return osError(StatusCode::IoError, file, "cannot create");
    Status st = writeAt(fd.get(), text.data(), text.size(), 0, file);
    if (st) st = syncFile(fd.get(), file);
    if (st) syncFolderOf(file);
    return st;
}

bool lists(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Result<TogetherRecovery> recoverTogether(const std::string& path, const std::string& memoPath,
                                         bool hasMemo, bool canWrite, std::string* readInstead,
                                         std::string* memoInstead) {
    const std::string journal = journalPathFor(path);
    if (!fileExists(journal)) return TogetherRecovery{};
    const Journal j = readJournal(journal);
    if (!lists(j.names, baseName(path))) return TogetherRecovery{};
    // Our lock on the table in place proves that the writer is gone: it holds
    // every table of the pack until its last rename.
    if (!j.complete) {
        // It died before the journal was whole, so nothing was renamed: each
        // table's own leftovers are undone by the single-table rules.
        if (canWrite) ::unlink(journal.c_str());
        return TogetherRecovery{};
    }
    TogetherRecovery r{.journal = true};
    if (!canWrite) {
        if (fileExists(newPathFor(path))) *readInstead = newPathFor(path);
        if (hasMemo && fileExists(newPathFor(memoPath))) *memoInstead = newPathFor(memoPath);
        return r;
    }
    const std::string folder = folderOf(path);
    for (const std::string& name : j.names) {
        const std::string final = folder + name;
        const std::string from = newPathFor(final);
        if (::rename(from.c_str(), final.c_str()) != 0 && errno != ENOENT) {
            return osError(StatusCode::IoError, from, "cannot finish an interrupted pack");
        }
    }
    syncFolderOf(path);
    ::unlink(journal.c_str());
    syncFolderOf(path);
    r.replaced = true;
    return r;
}

}  // namespace detail

Status Table::packTogether(std::span<Table* const> tables) {
    using namespace detail;
    if (tables.empty()) return Status::ok();
    const std::string journal = journalPathFor(tables.front()->impl_->path);
    std::vector<std::string> names;
    for (Table* t : tables) {
        const Impl& impl = *t->impl_;
        if (journalPathFor(impl.path) != journal) {
            return Status::error(
                StatusCode::InvalidArgument,
                impl.path + ": not of the folder and name stem of " + tables.front()->impl_->path);
        }
        if (lists(names, baseName(impl.path))) {
            return Status::error(StatusCode::InvalidArgument, impl.path + ": given twice");
        }
        if (impl.memo.attached()) names.push_back(baseName(impl.memo.path()));
        names.push_back(baseName(impl.path));
    }
    std::vector<PendingRewrite> pending;
    auto discardAll = [&pending] {
        for (const PendingRewrite& p : pending) discardRewrite(p);
    };
    for (Table* t : tables) {
        auto p = prepareRewrite(*t->impl_, true);
        if (!p) {
            discardAll();
            return p.status();
        }
        pending.push_back(std::move(p.value()));
    }
    reach(testing::RewriteStage::Written);
    if (Status st = writeJournal(journal, names); !st) {
        ::unlink(journal.c_str());
        discardAll();
        return st;
    }
    reach(testing::RewriteStage::Journaled);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (Status st = installRewrite(*tables[i]->impl_, pending[i], false); !st) {
            // The journal stays: the next open finishes. Until then these
            // opens hold files that are about to be replaced.
            for (std::size_t k = i; k < tables.size(); ++k) tables[k]->impl_->damaged = true;
            return st;
        }
        if (i + 1 < tables.size()) reach(testing::RewriteStage::TableRenamed);
    }
    ::unlink(journal.c_str());
    syncFolderOf(journal);
    return Status::ok();
}

}  // namespace table
