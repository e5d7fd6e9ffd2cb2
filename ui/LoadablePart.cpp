/*
 * Loads a widget's part from its node. CNamedPart selects the node, then the placement record is
 * applied to the window the object answers for id 9. OnLoaded loads the hint and help children and
 * passes the window to the installed hooks. Frame windows call CreateStaticChildren to build a
 * marked, node-bound label or image window for each "Label" and "Icon" child. DeleteStaticChildren
 * later deletes marked windows at any depth. The reader's position is pushed and popped around
 * each excursion into the part's own node.
 */
#include "ui/LoadablePart.h"

#include <new>

#include "ui/ImageWnd.h"
#include "ui/LoadablePartHooks.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/Window.h"

LoadablePartHooks PartHooks;

namespace {

// The icon gets an empty path and is not loaded here. MakeChildren binds it to its node and loads
// it.
CWindow* MakeIcon(CWindow* parent) { return new (std::nothrow) CImageWnd(parent, CString(), false); }

void DeleteMarked(CWindow* window)
{
    // The next sibling is read before the child may be deleted. A marked child is deleted without
    // descending into it, while unmarked children are searched recursively.
    CWindow* child = window->GetFirstChild();
    while (child) {
        CWindow* next = child->GetNextSibling();
        auto* part = static_cast<CLoadablePart*>(child->GetInterface(kIdLoadablePart));
        if (part && part->GetMark())
            delete child;
        else
            DeleteMarked(child);
        child = next;
    }
}

} // namespace

CLoadablePart::CLoadablePart(uint8_t mark, const CString& path, bool loadNow)
    : CNamedPart(path), m_mark(mark), m_hint(new (std::nothrow) CHintPart(path + "/Hint_")),
      m_help(new (std::nothrow) CHelpPart(path + "/Help_"))
{
    // A Load from this base constructor runs CLoadablePart::Load, because the derived object is
    // not built yet. This is why widgets pass false and load themselves.
    if (loadNow)
        Load(false);
}

CLoadablePart::~CLoadablePart()
{
    delete m_hint;
    delete m_help;
}

void* CLoadablePart::GetInterface(int id)
{
    if (id == kInterfaceId)
        return this;
    if (id == CNamedPart::kInterfaceId)
        return static_cast<CNamedPart*>(this);
    return nullptr;
}

bool CLoadablePart::Load(bool reload)
{
    // Lower levels run with notification off, so that only the outermost Load reaches OnLoaded.
    const bool saved = SetNotify(false);
    if (!CNamedPart::Load(reload))
        return RestoreNotify(saved);
    ApplyPlacement(reload);
    return FinishLoad(saved);
}

void CLoadablePart::ApplyPlacement(bool reload)
{
    // The record is read before the window check, so the reader moves past it even when there is
    // no window.
    const PlacementRecord r = CUIMgr::ReadPlacement();
    CWindow* w = GetWindow();
    if (!w)
        return;
    w->SetAnchor(r.anchor);
    // Converts to inclusive bounds: x 10 with width 20 gives right 29.
    w->SetRect(Rect(r.x, r.y, r.x + r.width - 1, r.y + r.height - 1), false);
    // A reload keeps the window's current visibility.
    if (!reload)
        w->Show(r.visible != 0, false);
}

void CLoadablePart::OnLoaded()
{
    CWindow* w = GetWindow();
    // A part bound to its node (a static child) finds "Hint_" and "Help_" under that node;
    // the others as their own path was found, from the reader's current node.
    const bool bound = GetBoundNode() >= 0;
    bool entered = false;
    // If PushPos fails for a bound part, entered stays false and both the hint and the help are
    // skipped.
    if (bound && UIReader.PushPos()) {
        entered = true;
        UIReader.EnterNode(GetBoundNode(), GetBoundPath());
        // With the reader on the part's own node, relative names replace the path + "/Hint_" and
        // path + "/Help_" given at construction.
        if (m_hint)
            m_hint->SetPath("Hint_");
        if (m_help)
            m_help->SetPath("Help_");
    }
    if (!bound || entered) {
        if (m_hint && m_hint->Load(false) && w && PartHooks.attachHint)
            PartHooks.attachHint(w);
        // The flag is set before the hook is called, so no later load can add a second help
        // button.
        if (m_help && m_help->Load(false) && w && !m_helpButtonAdded && PartHooks.addHelpButton) {
            m_helpButtonAdded = 1;
            PartHooks.addHelpButton(w);
        }
    }
    if (entered)
        UIReader.PopPos();
    CNamedPart::OnLoaded();
}

void CLoadablePart::MakeChildren(const char* name, CWindow* (*make)(CWindow* parent))
{
    CWindow* w = GetWindow();
    if (!make || !UIReader.Select(name))
        return;
    do {
        // Node and path are saved first, because making and loading the child move the selection.
        const int32_t node = UIReader.GetSelectedNode();
        const CString path = UIReader.GetSelectedPath();
        CWindow* child = make(w);
        auto* part = child ? static_cast<CLoadablePart*>(child->GetInterface(kIdLoadablePart)) : nullptr;
        if (part) {
            // Mark 1 is what DeleteMarked looks for.
            part->SetMark(1);
            UIReader.SelectNode(node, path);
            // Binding before Load makes Load select this exact node, not the first sibling found
            // by name.
            part->BindToSelection();
            part->Load(false);
        }
        // The child's load moved the selection: back to its node for the next sibling.
        UIReader.SelectNode(node, path);
    } while (UIReader.NextSibling());
}

void CLoadablePart::CreateStaticChildren()
{
    const bool bound = GetBoundNode() >= 0;
    // Without a node of its own (an empty path enters nothing) there are no children to read.
    if (m_staticChildrenMade || !GetWindow() || (!bound && GetPath().IsEmpty()) || !UIReader.PushPos())
        return;
    if (bound ? UIReader.EnterNode(GetBoundNode(), GetBoundPath()) : UIReader.Enter(GetPath())) {
        m_staticChildrenMade = 1;
        MakeChildren("Label", PartHooks.makeLabel);
        MakeChildren("Icon", MakeIcon);
    }
    UIReader.PopPos();
}

void CLoadablePart::DeleteStaticChildren()
{
    if (CWindow* w = GetWindow())
        DeleteMarked(w);
    // Clearing the flag lets the next CreateStaticChildren build the children again.
    m_staticChildrenMade = 0;
}
