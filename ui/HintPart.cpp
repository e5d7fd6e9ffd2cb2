/*
 * Reads a hint record from its node: Load takes its one translated text, then reports the change
 * through OnChanged.
 */
#include "ui/HintPart.h"

#include "ui/UIReader.h"

CHintPart::CHintPart(const CString& path, bool loadNow) : CNamedPart(path)
{
    if (loadNow)
        Load(false);
}

bool CHintPart::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CNamedPart::Load(reload))
        return RestoreNotify(saved);
    Text = UIReader.NextText();
    OnChanged();
    return FinishLoad(saved);
}
