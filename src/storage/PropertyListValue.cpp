/*
 * Implements a value that holds one of several kinds: text, numbers, a date, a bool, or a nested
 * table or list. Tables and lists are owned through unique pointers, so copying, comparing and
 * reaching into them each need their own code, while the plain kinds are left to the variant. The
 * conversions switch on the kind and answer nullopt when no sensible result exists, which lets a
 * caller fall back on a default.
 */
#include "storage/PropertyListValue.h"

#include <cmath>
#include <limits>

#include "storage/GameEnginePropertyList.h"
#include "storage/NumberText.h"

PropertyListValue::PropertyListValue(GameEnginePropertyList table)
    : v_(std::make_unique<GameEnginePropertyList>(std::move(table))) {}
PropertyListValue::PropertyListValue(PropertyListArray list)
    : v_(std::make_unique<PropertyListArray>(std::move(list))) {}
// Defined here because destroying the unique pointer needs the complete table type, and the
// table's header itself includes this class's header.
PropertyListValue::~PropertyListValue() = default;

// Starts as an empty string so that there is a valid value for the assignment to replace.
PropertyListValue::PropertyListValue(const PropertyListValue& other) : v_(std::string()) {
  *this = other;
}

// Copies are deep: a nested table or list is duplicated with its contents, so changing the copy
// leaves the source as it was.
PropertyListValue& PropertyListValue::operator=(const PropertyListValue& other) {
  if (this == &other) return *this;
  if (auto* t = other.dict()) {
    v_ = std::make_unique<GameEnginePropertyList>(*t);
  } else if (auto* a = other.array()) {
    v_ = std::make_unique<PropertyListArray>(*a);
  } else {
    std::visit(
        [this](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          // Unique pointers cannot be copied, so the assignment must not even be compiled for
          // them; the branches above deal with those two kinds.
          if constexpr (!std::is_same_v<T, std::unique_ptr<GameEnginePropertyList>> &&
                        !std::is_same_v<T, std::unique_ptr<PropertyListArray>>)
            v_ = x;
        },
        other.v_);
  }
  return *this;
}

// Gives nullptr for a value of another kind, so callers can test and fetch in one step. The value
// keeps ownership: assigning to it makes the pointer invalid.
const GameEnginePropertyList* PropertyListValue::dict() const {
  auto* p = std::get_if<std::unique_ptr<GameEnginePropertyList>>(&v_);
  return p ? p->get() : nullptr;
}
GameEnginePropertyList* PropertyListValue::dict() {
  auto* p = std::get_if<std::unique_ptr<GameEnginePropertyList>>(&v_);
  return p ? p->get() : nullptr;
}
const PropertyListArray* PropertyListValue::array() const {
  auto* p = std::get_if<std::unique_ptr<PropertyListArray>>(&v_);
  return p ? p->get() : nullptr;
}
PropertyListArray* PropertyListValue::array() {
  auto* p = std::get_if<std::unique_ptr<PropertyListArray>>(&v_);
  return p ? p->get() : nullptr;
}

// Tables and lists give just a short summary, so this text cannot be read back into them.
std::string PropertyListValue::ToText() const {
  switch (kind()) {
    case Kind::String:
      return *get<std::string>();
    case Kind::Int16:
      return std::to_string(*get<std::int16_t>());
    case Kind::Int32:
      return std::to_string(*get<std::int32_t>());
    case Kind::Int64:
      return std::to_string(*get<std::int64_t>());
    case Kind::Float:
      return NumberText::FormatFloat(*get<float>());
    case Kind::Double:
      return NumberText::FormatDouble(*get<double>());
    case Kind::Date:
      return get<DateTime>()->ToLocalText();
    case Kind::Bool:
      return *get<bool>() ? "True" : "False";
    case Kind::Dict:
      return dict()->ToText();
    case Kind::Array:
      return "Array(" + std::to_string(array()->size()) + " elements)";
    case Kind::UInt8:
      // to_string promotes the byte to int, so 65 prints as "65" and not as a letter.
      return std::to_string(*get<std::uint8_t>());
    case Kind::UInt16:
      return std::to_string(*get<std::uint16_t>());
    case Kind::UInt32:
      return std::to_string(*get<std::uint32_t>());
    case Kind::UInt64:
      return std::to_string(*get<std::uint64_t>());
  }
  return {};
}

namespace {
template <class T>
std::optional<std::int32_t> IntInRange(T v) {
  // Negative values are compared as signed and the others as unsigned, so that neither cast
  // changes the number. An unsigned 3000000000 exceeds 2147483647 and gives nullopt, while a
  // signed -2147483648 just fits.
  if (v < static_cast<T>(0)) {
    if constexpr (std::is_signed_v<T>)
      if (static_cast<std::int64_t>(v) < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
  } else if (static_cast<std::uint64_t>(v) >
             static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(v);
}

std::optional<std::int32_t> RoundToInt32(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  double r = std::nearbyint(d);  // halves go to the even neighbour
  // Tested after rounding and before the cast, which would be undefined for a value outside the
  // range. 2147483647.4 rounds down and fits; 2147483647.5 rounds to 2147483648 and is refused.
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(r);
}
}  // namespace

std::optional<bool> PropertyListValue::ToBool() const {
  if (auto* b = get<bool>()) return *b;
  // Text must spell true or false, in any letter case; "1" gives nullopt although the number 1
  // reads as true.
  if (auto* s = get<std::string>()) {
    auto lower = *s;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
  }
  // Any number other than zero is true, including 0.5 and NaN, which compares unequal to zero.
  if (auto d = ToDouble(); d && kind() != Kind::Date) return *d != 0.0;
  return std::nullopt;
}

// Text and reals differ here: the string "3.7" is not an integer and gives nullopt, while the
// double 3.7 rounds to 4.
std::optional<std::int32_t> PropertyListValue::ToInt32() const {
  switch (kind()) {
    case Kind::String:
      return NumberText::ParseInt32(*get<std::string>());
    case Kind::Int16:
      return *get<std::int16_t>();
    case Kind::Int32:
      return *get<std::int32_t>();
    case Kind::Int64:
      return IntInRange(*get<std::int64_t>());
    case Kind::Float:
      return RoundToInt32(*get<float>());
    case Kind::Double:
      return RoundToInt32(*get<double>());
    case Kind::Bool:
      return *get<bool>() ? 1 : 0;
    case Kind::UInt8:
      return *get<std::uint8_t>();
    case Kind::UInt16:
      return *get<std::uint16_t>();
    case Kind::UInt32:
      return IntInRange(*get<std::uint32_t>());
    case Kind::UInt64:
      return IntInRange(*get<std::uint64_t>());
    default:
      return std::nullopt;
  }
}

std::optional<double> PropertyListValue::ToDouble() const {
  switch (kind()) {
    case Kind::String:
      return NumberText::ParseDouble(*get<std::string>());
    case Kind::Int16:
      return *get<std::int16_t>();
    case Kind::Int32:
      return *get<std::int32_t>();
    case Kind::Int64:
      // Above 2^53 not every integer has a double of its own: 9007199254740993 becomes
      // 9007199254740992.
      return static_cast<double>(*get<std::int64_t>());
    case Kind::Float:
      return *get<float>();
    case Kind::Double:
      return *get<double>();
    case Kind::Bool:
      return *get<bool>() ? 1.0 : 0.0;
    case Kind::UInt8:
      return *get<std::uint8_t>();
    case Kind::UInt16:
      return *get<std::uint16_t>();
    case Kind::UInt32:
      return *get<std::uint32_t>();
    case Kind::UInt64:
      return static_cast<double>(*get<std::uint64_t>());
    default:
      return std::nullopt;
  }
}

// The kinds must match first, so a 32-bit 1 and a 64-bit 1 are not equal. Tables and lists are
// compared by content; left to the variant, their pointers would be compared and a copy would
// differ from its source.
bool PropertyListValue::operator==(const PropertyListValue& other) const {
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::Dict:
      return *dict() == *other.dict();
    case Kind::Array:
      return *array() == *other.array();
    case Kind::Float: {
      float a = *get<float>(), b = *other.get<float>();
      // NaN counts as equal to NaN, so a value holding it still equals its own copy.
      return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Kind::Double: {
      double a = *get<double>(), b = *other.get<double>();
      return a == b || (std::isnan(a) && std::isnan(b));
    }
    default:
      return v_ == other.v_;
  }
}

bool PropertyListValue::isNumber() const {
  switch (kind()) {
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64:
    case Kind::Float:
    case Kind::Double:
    case Kind::UInt8:
    case Kind::UInt16:
    case Kind::UInt32:
    case Kind::UInt64:
      return true;
    default:
      return false;
  }
}
