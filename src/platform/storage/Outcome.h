// Results of storage calls that can fail on outside data (files, the preference database).
// Failures are values that carry a readable reason; nothing in storage throws past its API.
#pragma once
#include <cassert>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace hb::platform {

// Where storage sends its one-line reports (a corrupt database moved aside, an unwritable
// folder). The program points it at the engine log; tests capture it. May be empty.
using LogSink = std::function<void(std::string_view)>;

// The failed side of an Outcome: a sentence for the log, and the system error when there is one
// (callers use it to tell "the file does not exist" from "the file is broken").
struct Failure {
  std::string error;
  std::error_code code{};
};

template <class T>
class Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}  // NOLINT: implicit so that `return image;` works
  Outcome(Failure failure) : failure_(std::move(failure)) {}  // NOLINT

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok() && "Outcome::value: check ok() first, this call failed");
    return *value_;
  }
  const T& value() const& {
    assert(ok() && "Outcome::value: check ok() first, this call failed");
    return *value_;
  }
  T&& value() && {
    assert(ok() && "Outcome::value: check ok() first, this call failed");
    return std::move(*value_);
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // Empty when the call succeeded.
  const std::string& error() const { return failure_.error; }
  std::error_code code() const { return failure_.code; }

 private:
  std::optional<T> value_;
  Failure failure_;
};

// Outcome of a call that produces nothing but can fail (writing a file, making a folder).
class WriteStatus {
 public:
  WriteStatus() = default;  // success
  WriteStatus(Failure failure) : failure_(std::move(failure)), ok_(false) {}  // NOLINT

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return failure_.error; }
  std::error_code code() const { return failure_.code; }

 private:
  Failure failure_;
  bool ok_ = true;
};

}  // namespace hb::platform
