/*
 * Converts, looks up, compares and prints the nodes of a value tree. A type tag decides which
 * member holds the content, and booleans share the integer member. Text becomes a number through
 * one strict parser, and integer results are then clamped, so a bad string yields the caller's
 * default while a huge number yields a limit. Failed look-ups return references to static empties
 * that outlive the call, so look-ups can be chained without checks.
 */
#include "engine/res/value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace engine {

namespace {

// Parses the whole string (surrounding blanks allowed) as a number.
bool parseNumber(const std::string& s, double& out) {
  const char* begin = s.c_str();
  char* end = nullptr;
  // strtod sets errno only on failure, so an old ERANGE left in it would reject a good number.
  errno = 0;
  double d = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  // Trailing text as in "12px" fails here, and so do "inf" and "nan", which strtod itself accepts.
  if (*end != '\0' || !std::isfinite(d)) return false;
  out = d;
  return true;
}

// Casting a double outside the int64_t range is undefined, so the cut comes slightly inside it:
// 9.21e18 already gives the maximum. A NaN passes both tests, so callers must rule it out first.
int64_t saturate(double d) {
  if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

}  // namespace

const char* typeName(Value::Type t) {
  switch (t) {
    case Value::Type::Null: return "null";
    case Value::Type::Boolean: return "boolean";
    case Value::Type::Integer: return "integer";
    case Value::Type::Real: return "real";
    case Value::Type::String: return "string";
    case Value::Type::Array: return "array";
    case Value::Type::Dict: return "dict";
  }
  return "?";
}

const Value& Value::null() {
  static const Value n;
  return n;
}

int64_t Value::asInt64(int64_t def) const {
  switch (type_) {
    case Type::Boolean:
    case Type::Integer: return int_;
    case Type::Real: return std::isfinite(real_) ? saturate(real_) : def;
    case Type::String: {
      double d;
      return parseNumber(string_, d) ? saturate(d) : def;
    }
    default: return def;
  }
}

int Value::asInt(int def) const {
  if (!isBool() && !isNumber() && !isString()) return def;
  int64_t v = asInt64(def);
  // The text "3000000000" fits int64_t but not int, and ends up as 2147483647.
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

double Value::asDouble(double def) const {
  switch (type_) {
    case Type::Boolean:
    case Type::Integer: return static_cast<double>(int_);
    // Passed on as stored: an infinity or NaN comes back here, where asInt64 gives the default.
    case Type::Real: return real_;
    case Type::String: {
      double d;
      return parseNumber(string_, d) ? d : def;
    }
    default: return def;
  }
}

// Words match by exact case: "True" is not among them, fails as a number too and gives the
// default, while "0.5" counts as true.
bool Value::asBool(bool def) const {
  switch (type_) {
    case Type::Boolean:
    case Type::Integer: return int_ != 0;
    case Type::Real: return real_ != 0.0;
    case Type::String:
      if (string_ == "true" || string_ == "YES" || string_ == "yes") return true;
      if (string_ == "false" || string_ == "NO" || string_ == "no") return false;
      {
        double d;
        return parseNumber(string_, d) ? d != 0.0 : def;
      }
    default: return def;
  }
}

std::string Value::asString(const std::string& def) const {
  switch (type_) {
    case Type::String: return string_;
    case Type::Boolean: return int_ ? "true" : "false";
    case Type::Integer: return std::to_string(int_);
    case Type::Real: {
      std::ostringstream os;
      os.precision(17);
      os << real_;
      // Shortest form that reads back the same.
      for (int p = 1; p <= 17; ++p) {
        std::ostringstream t;
        t.precision(p);
        t << real_;
        // For 2.7, one digit prints 3, which reads back different; two digits print 2.7 and end
        // the loop. A NaN equals nothing, so it falls through to the 17-digit text.
        if (std::strtod(t.str().c_str(), nullptr) == real_) return t.str();
      }
      return os.str();
    }
    default: return def;
  }
}

const Value::Array& Value::array() const {
  static const Array empty;
  return type_ == Type::Array ? array_ : empty;
}

const Value::Dict& Value::dict() const {
  static const Dict empty;
  return type_ == Type::Dict ? dict_ : empty;
}

Value::Array& Value::mutableArray() {
  // A value of any other type is replaced too, not just null, and its old content is lost.
  if (type_ != Type::Array) *this = Value(Array{});
  return array_;
}

Value::Dict& Value::mutableDict() {
  if (type_ != Type::Dict) *this = Value(Dict{});
  return dict_;
}

size_t Value::size() const {
  if (type_ == Type::Array) return array_.size();
  if (type_ == Type::Dict) return dict_.size();
  return 0;
}

const Value& Value::operator[](const std::string& key) const {
  if (type_ != Type::Dict) return null();
  auto it = dict_.find(key);
  return it == dict_.end() ? null() : it->second;
}

const Value& Value::operator[](size_t index) const {
  if (type_ != Type::Array || index >= array_.size()) return null();
  return array_[index];
}

// With this overload value[0] stays unambiguous: a literal 0 could otherwise convert to size_t or
// to a null const char*.
const Value& Value::operator[](int index) const {
  if (index < 0) return null();
  return (*this)[static_cast<size_t>(index)];
}

// Also true for a key stored with a null value, which operator[] cannot tell from a missing key.
bool Value::has(const std::string& key) const { return type_ == Type::Dict && dict_.count(key) != 0; }

// Types must match first, so integer 1 and real 1.0 differ although both read as 1.
bool Value::operator==(const Value& o) const {
  if (type_ != o.type_) return false;
  switch (type_) {
    case Type::Null: return true;
    case Type::Boolean:
    case Type::Integer: return int_ == o.int_;
    case Type::Real: return real_ == o.real_;
    case Type::String: return string_ == o.string_;
    case Type::Array: return array_ == o.array_;
    case Type::Dict: return dict_ == o.dict_;
  }
  return false;
}

// Recurses into children, so an array of 1 and "a" gives [1, "a"]. Quotes inside strings are not
// escaped, so the text cannot be reliably parsed back.
std::string Value::describe() const {
  switch (type_) {
    case Type::Null: return "null";
    case Type::String: return "\"" + string_ + "\"";
    case Type::Array: {
      std::string s = "[";
      for (size_t i = 0; i < array_.size(); ++i) s += (i ? ", " : "") + array_[i].describe();
      return s + "]";
    }
    case Type::Dict: {
      std::string s = "{";
      bool first = true;
      for (const auto& [k, v] : dict_) {
        s += (first ? "" : ", ") + k + ": " + v.describe();
        first = false;
      }
      return s + "}";
    }
    default: return asString();
  }
}

}  // namespace engine
