#pragma once
// What a content reader gives back: the value, or an error that says which
// file, where in it and what is wrong. Readers never throw and never crash on
// bad input; game code checks ok() (or just uses value(), which is a default
// object after a failure) and the error text goes to the log.
//
//   auto plist = engine::readPlistFile("target.plist");
//   if (!plist.ok()) engine::logError(plist.error().text());
#include <optional>
#include <string>
#include <utility>

namespace engine {

struct LoadError {
  std::string file;     // the name as the caller gave it, or the resolved path
  int line = 0;         // 1-based line in the file, 0 when not known
  std::string element;  // the element or key at fault, empty when none
  std::string message;  // what is wrong, in plain words

  // "level3.tmx:12: <object>: object 4 lies outside the 9 x 9 map"
  std::string text() const {
    std::string s = file.empty() ? std::string("(text)") : file;
    if (line > 0) s += ":" + std::to_string(line);
    s += ": ";
    if (!element.empty()) s += element + ": ";
    return s + message;
  }
};

template <class T>
class LoadResult {
 public:
  LoadResult(T value) : value_(std::move(value)) {}
  LoadResult(LoadError error) : error_(std::move(error)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // The loaded value; after a failure a default-constructed one.
  const T& value() const {
    static const T empty{};
    return value_ ? *value_ : empty;
  }
  T& value() {
    if (!value_) value_.emplace();
    return *value_;
  }
  const LoadError& error() const { return error_; }

 private:
  std::optional<T> value_;
  LoadError error_;
};

}  // namespace engine
