#pragma once
#include <string>
#include <typeinfo>

// The readable name of a type ("GameEngineStorage"), for log lines and lookups.
std::string DemangledName(const std::type_info& type);
template <class T>
const std::string& TypeName() {
  static const std::string name = DemangledName(typeid(T));
  return name;
}
