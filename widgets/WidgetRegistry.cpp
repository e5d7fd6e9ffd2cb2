/*
 * Installs the label factory into the loadable-part hooks; it makes labels with a non-throwing
 * new.
 */
#include "widgets/WidgetRegistry.h"

#include <new>

#include "ui/LoadablePartHooks.h"
#include "widgets/LabelWnd.h"

namespace {

CWindow* MakeLabel(CWindow* parent) { return new (std::nothrow) CLabelWnd(parent, CString(), false); }

} // namespace

void RegisterWidgets() { PartHooks.makeLabel = MakeLabel; }
