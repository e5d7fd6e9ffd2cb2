#pragma once
// A widget's hint, read from the child node "Hint_" of the widget's node: one value, the hint
// text (a text key, translated).

#include "ui/HintText.h"
#include "ui/NamedPart.h"

class CHintPart : public CHintText, public CNamedPart {
public:
    explicit CHintPart(const CString& path, bool loadNow = false);
    bool Load(bool reload) override;
};
