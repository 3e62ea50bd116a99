#pragma once
// A plain value tree: what a property list or a tile-map object reads into.
//
//   engine::Value level = ...;                 // a dict
//   int moves = level["moves"].asInt(0);       // missing key -> the default
//   for (const auto& t : level["targets"].array()) { ... }
//
// Reading never throws and never crashes: a missing key or an index out of
// range gives a shared null value, and every as...() takes a default that is
// returned when the value is null or cannot be converted. Numbers convert
// between integer, real and boolean; a string converts to a number when the
// whole string is one ("12", " 3.5"), which is what level tables written by
// hand often hold.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Value {
 public:
  enum class Type { Null, Boolean, Integer, Real, String, Array, Dict };
  using Array = std::vector<Value>;
  using Dict = std::map<std::string, Value>;  // keys sorted: iteration is deterministic

  Value() = default;
  Value(bool b) : type_(Type::Boolean), int_(b ? 1 : 0) {}
  Value(int i) : type_(Type::Integer), int_(i) {}
  Value(int64_t i) : type_(Type::Integer), int_(i) {}
  Value(double d) : type_(Type::Real), real_(d) {}
  Value(const char* s) : type_(Type::String), string_(s) {}
  Value(std::string s) : type_(Type::String), string_(std::move(s)) {}
  Value(Array a) : type_(Type::Array), array_(std::move(a)) {}
  Value(Dict d) : type_(Type::Dict), dict_(std::move(d)) {}

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isBool() const { return type_ == Type::Boolean; }
  bool isInt() const { return type_ == Type::Integer; }
  bool isReal() const { return type_ == Type::Real; }
  bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
  bool isString() const { return type_ == Type::String; }
  bool isArray() const { return type_ == Type::Array; }
  bool isDict() const { return type_ == Type::Dict; }

  // Conversions with a default for null or unconvertible values. asInt of a
  // real truncates towards zero and saturates at the int range.
  int asInt(int def = 0) const;
  int64_t asInt64(int64_t def = 0) const;
  double asDouble(double def = 0.0) const;
  float asFloat(float def = 0.0f) const { return static_cast<float>(asDouble(def)); }
  bool asBool(bool def = false) const;
  // Strings as they are; numbers and booleans as text ("3", "2.5", "true").
  std::string asString(const std::string& def = std::string()) const;

  // Containers. On a value of another type these are empty.
  const Array& array() const;
  const Dict& dict() const;
  Array& mutableArray();  // turns a null value into an empty array
  Dict& mutableDict();    // turns a null value into an empty dict
  size_t size() const;    // elements of an array or dict, else 0

  // Look-ups that never fail: a shared null value when absent.
  const Value& operator[](const std::string& key) const;
  const Value& operator[](const char* key) const { return (*this)[std::string(key)]; }
  const Value& operator[](size_t index) const;
  const Value& operator[](int index) const;
  bool has(const std::string& key) const;

  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

  // A compact readable form for logs and test failures.
  std::string describe() const;

  static const Value& null();

 private:
  Type type_ = Type::Null;
  int64_t int_ = 0;
  double real_ = 0.0;
  std::string string_;
  Array array_;
  Dict dict_;
};

const char* typeName(Value::Type t);

}  // namespace engine
