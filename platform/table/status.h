// Errors of the table engine as values: a code the caller tests and a message
// for the log or the error handler. Nothing in the engine throws.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace table {

enum class StatusCode {
    Ok,
    NotFound,          // the file does not exist
    SharingViolation,  // another open (this or another process) excludes this one
    ReadOnly,          // a write through a read-only open
    Corrupt,           // the file's bytes disagree with its own header
    IoError,           // the OS refused a read, write, rename or sync
    InvalidArgument,   // no such field, wrong field type, structure too long, ...
    NoRecord,          // no current record (end of file) for a write
    LockFailed,        // the whole-file lock is held by another process
};

class Status {
  public:
    Status() = default;
    static Status ok() { return {}; }
    static Status error(StatusCode code, std::string message) {
        return Status(code, std::move(message));
    }

    bool isOk() const { return code_ == StatusCode::Ok; }
    explicit operator bool() const { return isOk(); }
    StatusCode code() const { return code_; }
    // Empty for Ok; otherwise names the file and what is wrong.
    const std::string& message() const { return message_; }

  private:
    Status(StatusCode code, std::string message) : code_(code), message_(std::move(message)) {}
    StatusCode code_ = StatusCode::Ok;
    std::string message_;
};

// A value or the Status that explains why there is none.
template <class T>
class Result {
  public:
    Result(T value) : v_(std::move(value)) {}
    Result(Status status) : v_(std::move(status)) {}

    bool isOk() const { return std::holds_alternative<T>(v_); }
    explicit operator bool() const { return isOk(); }
    // Only when isOk().
    T& value() { return std::get<T>(v_); }
    const T& value() const { return std::get<T>(v_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // Ok when there is a value.
    Status status() const { return isOk() ? Status::ok() : std::get<Status>(v_); }

  private:
    std::variant<T, Status> v_;
};

}  // namespace table
