#pragma once
// One value of a property-list table: text, a signed integer (16, 32 or 64
// bits), a real (32 or 64 bits), a date-time, a boolean, a nested table or an
// ordered list. Unsigned integers are kept too and written as their text in a
// "data" element. Nested tables and lists are owned (copies are deep).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "storage/DateTime.h"

class GameEnginePropertyList;
class PropertyListValue;
using PropertyListArray = std::vector<PropertyListValue>;

class PropertyListValue {
 public:
  // The exact kind: values of different kinds never merge (AddKeyValueToDict).
  enum class Kind {
    String,
    Int16,
    Int32,
    Int64,
    Float,
    Double,
    Date,
    Bool,
    Dict,
    Array,
    UInt8,
    UInt16,
    UInt32,
    UInt64
  };

  PropertyListValue() : v_(std::string()) {}
  PropertyListValue(std::string v) : v_(std::move(v)) {}
  PropertyListValue(std::string_view v) : v_(std::string(v)) {}
  PropertyListValue(const char* v) : v_(std::string(v)) {}
  PropertyListValue(std::int16_t v) : v_(v) {}
  PropertyListValue(std::int32_t v) : v_(v) {}
  PropertyListValue(std::int64_t v) : v_(v) {}
  PropertyListValue(float v) : v_(v) {}
  PropertyListValue(double v) : v_(v) {}
  PropertyListValue(DateTime v) : v_(v) {}
  PropertyListValue(bool v) : v_(v) {}
  PropertyListValue(std::uint8_t v) : v_(v) {}
  PropertyListValue(std::uint16_t v) : v_(v) {}
  PropertyListValue(std::uint32_t v) : v_(v) {}
  PropertyListValue(std::uint64_t v) : v_(v) {}
  PropertyListValue(GameEnginePropertyList table);
  PropertyListValue(PropertyListArray list);

  PropertyListValue(const PropertyListValue& other);
  PropertyListValue(PropertyListValue&&) noexcept = default;
  PropertyListValue& operator=(const PropertyListValue& other);
  PropertyListValue& operator=(PropertyListValue&&) noexcept = default;
  ~PropertyListValue();

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isDict() const { return kind() == Kind::Dict; }
  // An integer or a real of any width (not a text that reads as one).
  bool isNumber() const;
  bool isArray() const { return kind() == Kind::Array; }

  // The held value when it is exactly of type T, else nullptr.
  template <class T>
  const T* get() const {
    return std::get_if<T>(&v_);
  }
  template <class T>
  T* get() {
    return std::get_if<T>(&v_);
  }
  const GameEnginePropertyList* dict() const;
  GameEnginePropertyList* dict();
  const PropertyListArray* array() const;
  PropertyListArray* array();

  // The general text form: numbers as the files write them, booleans "True" /
  // "False", dates in local time, tables and lists by their kind and size.
  std::string ToText() const;

  // General conversions of the typed reads; nullopt when the value does not convert.
  std::optional<bool> ToBool() const;
  std::optional<std::int32_t> ToInt32() const;
  std::optional<double> ToDouble() const;

  // Same kind and same content, deeply; NaN equals NaN here.
  bool operator==(const PropertyListValue& other) const;

 private:
  using Variant = std::variant<std::string, std::int16_t, std::int32_t, std::int64_t, float, double,
                               DateTime, bool, std::unique_ptr<GameEnginePropertyList>,
                               std::unique_ptr<PropertyListArray>, std::uint8_t, std::uint16_t,
                               std::uint32_t, std::uint64_t>;
  Variant v_;
};

// The loader's holder of one value being loaded.
struct ValueObject {
  std::optional<PropertyListValue> val;
};
