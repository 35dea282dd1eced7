#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

// Class names as log lines show them: "Home" and "KelvarraUI.Home" (namespaces joined by dots,
// template arguments kept as written by the compiler).
std::string FullClassName(const std::type_info& type);
std::string ShortClassName(const std::type_info& type);

template <typename T>
std::string FullClassName() { return FullClassName(typeid(T)); }
template <typename T>
std::string ShortClassName() { return ShortClassName(typeid(T)); }

// The dynamic class of an object.
template <typename T>
std::string FullClassNameOf(const T& object) { return FullClassName(typeid(object)); }
template <typename T>
std::string ShortClassNameOf(const T& object) { return ShortClassName(typeid(object)); }

} // namespace Platform
