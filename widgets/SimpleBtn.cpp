/*
 * Loads two button kinds from their nodes: the simple button reads only a skin name, and the text
 * button hands its values to ReadFaceAndSkin. Each constructor passes false to CButton and loads
 * through its own qualified Load, so the base never reads the node on its own.
 */
#include "widgets/SimpleBtn.h"

#include "ui/UIMgr.h"

CSimpleBtn::CSimpleBtn(CWindow* parent, const CString& path, bool load) : CButton(parent, path, false)
{
    if (load)
        CSimpleBtn::Load(false);
}

void* CSimpleBtn::GetInterface(int id)
{
    // The own id gets the CWindow base; any other id goes to CButton.
    return id == kInterfaceId ? static_cast<CWindow*>(this) : CButton::GetInterface(id);
}

bool CSimpleBtn::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    SetSkin(CUIMgr::ReadString(), false);
    return FinishLoad(saved);
}

// ---- CTextBtn -----------------------------------------------------------------------------

CTextBtn::CTextBtn(CWindow* parent, const CString& path, bool load) : CButton(parent, path, false)
{
    if (load)
        CTextBtn::Load(false);
}

void* CTextBtn::GetInterface(int id)
{
    return id == kInterfaceId ? static_cast<CWindow*>(this) : CButton::GetInterface(id);
}

bool CTextBtn::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    ReadFaceAndSkin();
    return FinishLoad(saved);
}
