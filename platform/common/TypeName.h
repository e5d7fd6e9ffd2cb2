#pragma once
// The readable name of a type, as the compiler spells it in source ("CMapView"), for the
// listings and reports that name a window by its class.

#include <string>
#include <typeinfo>

namespace Plat {

// The mangled name when it cannot be read back.
std::string TypeName(const std::type_info& type);

} // namespace Plat
