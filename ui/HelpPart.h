#pragma once
// A widget's help, read from the child node "Help_" of the widget's node: the body (a text key
// or the path of a whole text resource), then the title (a text key).

#include "ui/HelpText.h"
#include "ui/NamedPart.h"

class CHelpPart : public CHelpText, public CNamedPart {
public:
    explicit CHelpPart(const CString& path, bool loadNow = false);
    bool Load(bool reload) override;
};
