#pragma once

#include <string>
#include <typeinfo>

namespace VT::Detail {

// The class name without namespaces or enclosing classes ("ProfileView" for VT::Menu::ProfileView), as
// singleton errors name it.
std::string SimpleTypeName(const std::type_info& type);

} // namespace VT::Detail
