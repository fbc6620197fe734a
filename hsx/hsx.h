// The signature index engine: six operations on ".hsx" files through
// process-wide handles. Every operation returns a negative code from
// hsx/errors.h on failure and never throws. The handle table is guarded by one
// lock; a single handle must not be used from two threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hsx/errors.h"
#include "hsx/signature.h"

namespace hsx {

// The text to add, obtained at the moment of adding; std::nullopt means that
// obtaining it was interrupted.
using TextSource = std::function<std::optional<std::string>()>;

// Creates (or replaces) the index file `name` (".hsx" appended when the name
// has no extension; relative to the current folder), opens it exclusively for
// reading and writing and writes its header with record count 0.
// bufferKb: signature buffer in kilobytes (0 = 16384 bytes, else 512..64536
// bytes). keySize 1, 2, 3 gives 16, 32, 64-byte signatures (other values count
// as 2); filter 1, 2, 3 (other values count as 1). keyExpression, at most 491
// bytes, is stored in the header. Returns the handle (0 or more), or
// HS_ERR_ARGUMENT, HS_ERR_MEMORY, HS_ERR_CREATE (the file cannot be created,
// e.g. another process holds it; the file is then left as it was),
// HS_ERR_HEADER_WRITE; a failure leaves no handle.
int HS_CREATE(std::string_view name, int bufferKb, int keySize, bool caseFolding, int filter,
              std::string_view keyExpression = {});

// Opens an existing index file. mode 0: read-write shared, 1: read-write
// exclusive, 2: read-only shared, 3: read-only exclusive; any other counts as
// 2. The record count is (file length - 512) div S whatever the header says.
// Returns the handle, or HS_ERR_ARGUMENT, HS_ERR_OPEN (missing, not a regular
// file, no access, locked elsewhere), HS_ERR_READ (shorter than the header, or
// a header whose signature size is not 16, 32 or 64), HS_ERR_MEMORY. A
// failure leaves no handle and the file untouched. Mode 3 keeps the file open
// for the process after HS_CLOSE, without its lock, and from the file's second
// search on its signatures in memory: later mode 3 opens of the file, while it
// stands unchanged, search them without reading it again (signature_cache.h).
int HS_OPEN(std::string_view name, int bufferKb, int mode = 2);

// Appends the signature of `text` as the next record; its deletion flag is
// set when `deleted`. Returns the new record number (previous count + 1), or
// HS_ERR_HANDLE, HS_ERR_READ_ONLY (nothing added), HS_ERR_WRITE (the buffer
// could not be written out; nothing added; also when the index already holds
// 2^31 - 1 records).
int HS_ADD(int handle, std::string_view text, bool deleted = false);

// As above with the text obtained by calling `text`, once, at the moment of
// adding. An empty function, or one that returns std::nullopt, gives
// HS_ERR_ARGUMENT and adds nothing.
int HS_ADD(int handle, const TextSource& text, bool deleted = false);

// Writes pending signatures and a changed header, then starts a search for
// `text` from record 1. Returns 1, or HS_ERR_HANDLE, HS_ERR_EMPTY (no record;
// nothing changes), HS_ERR_WRITE, HS_ERR_HEADER_WRITE.
int HS_SET(int handle, std::string_view text);

// The number of the next record after the scan position whose signature holds
// every bit of the search signature, skipping records whose deletion flag is
// set while deleted records are hidden (see setDeletedHiding); 0 when none
// is left. Returns HS_ERR_ARGUMENT when records remain but no search was set,
// HS_ERR_HANDLE, HS_ERR_WRITE, or HS_ERR_READ (the run could not be read; the
// scan has moved past the record that failed).
int HS_NEXT(int handle);

// Every candidate HS_NEXT would return from the scan position on, at once, as
// bits over the records: bit (n - 1) % 64 of word (n - 1) / 64 for record n
// (`bits` is sized to the record count and cleared first). The scan then
// stands at the end, as after HS_NEXT returned 0. Returns the number of
// candidates, or the code HS_NEXT gives on the way (HS_ERR_READ: the
// candidates before the run that failed are set), HS_ERR_HANDLE, or
// HS_ERR_MEMORY when there is no room for the bits.
int candidateBits(int handle, std::vector<std::uint64_t>& bits);

// Clears in `bits` (as candidateBits sets them) the records whose signature
// `groups` does not keep (hsx/signature.h), whatever their deletion flags:
// what stays holds, for every group, the bit of one of its pairs. A record
// that cannot be read stays. The search set on the handle is not used.
// Returns 0, HS_ERR_HANDLE or HS_ERR_WRITE.
int narrowBits(int handle, const PairGroups& groups, std::vector<std::uint64_t>& bits);

// Writes pending signatures, then the header if the count changed, closes the
// file and frees the handle (freed even when a write fails). Returns 1, or
// HS_ERR_HANDLE, HS_ERR_WRITE, HS_ERR_HEADER_WRITE.
int HS_CLOSE(int handle);

// The process-wide switch that hides records marked deleted belongs to the
// table engine; a program tells the index engine how to read it. HS_NEXT asks
// once per call. nullptr (the default) means never hidden.
void setDeletedHiding(bool (*isHidingDeleted)());

}  // namespace hsx
