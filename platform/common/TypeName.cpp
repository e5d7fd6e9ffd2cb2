/*
 * Demangles type_info names through the C++ ABI demangler, freeing its buffer with free, and falls
 * back to the raw name.
 */
#include "platform/common/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Plat {

std::string TypeName(const std::type_info& type)
{
    const char* raw = type.name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : raw;
}

} // namespace Plat
