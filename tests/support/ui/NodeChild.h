#pragma once
// Windows found by the description node they were built from, as a driver that knows the
// screens by their UI descriptions finds a control on any layout.

#include <string>

#include "ui/LoadablePart.h"
#include "ui/Window.h"

namespace TestSupport {

// The last part of a window's node path ("BtnTurn" of ".../MapTopPanel/BtnTurn"); empty for a
// window no node built.
inline std::string NodeName(CWindow* w)
{
    auto* part = w ? static_cast<CLoadablePart*>(w->GetInterface(kIdLoadablePart)) : nullptr;
    if (part == nullptr)
        return "";
    const std::string path = part->GetPath().c_str();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first shown descendant built from that node name.
inline CWindow* FindChild(CWindow* w, const std::string& name)
{
    for (CWindow* c = w ? w->GetFirstChild() : nullptr; c; c = c->GetNextSibling()) {
        if (c->IsVisible() && NodeName(c) == name)
            return c;
        if (CWindow* found = FindChild(c, name))
            return found;
    }
    return nullptr;
}

} // namespace TestSupport
