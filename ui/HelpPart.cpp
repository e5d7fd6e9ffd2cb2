/*
 * Reads a help record from its node: Load sets the body, then the title, and reports each right
 * after setting it.
 */
#include "ui/HelpPart.h"

#include "ui/UIMgr.h"
#include "ui/UIReader.h"

CHelpPart::CHelpPart(const CString& path, bool loadNow) : CNamedPart(path)
{
    if (loadNow)
        Load(false);
}

bool CHelpPart::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CNamedPart::Load(reload))
        return RestoreNotify(saved);
    Body = ReadUIText();
    OnBodyChanged();
    Title = UIReader.NextText();
    OnTitleChanged();
    return FinishLoad(saved);
}
