#pragma once
// Empty bands in a window: the rows of its client area that none of its shown children
// covers, where a person sees bare sheet between its parts.

#include <cstdint>
#include <string>

class CWindow;

namespace TestSupport {

// The largest run of the client area's rows that no shown child covers, and in `where` which
// rows; a framed child covers only its borders' rows, its inside is for the widgets over it.
int32_t LargestEmptyBand(CWindow* w, std::string& where);

} // namespace TestSupport
