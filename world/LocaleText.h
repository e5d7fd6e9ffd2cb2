#pragma once
// Localized texts as the game logic asks for them. The application binds the UI manager's
// translator when it starts; until then a key stands for itself.

#include "core/CString.h"

using LocaleTextFunc = CString (*)(const CString& key);

void SetLocaleTextProvider(LocaleTextFunc func); // null unbinds

// out = the translator's text of the key (which may be empty); the key itself when no
// translator is bound.
void GetLocaleText(const CString& key, CString& out);

// A localized text that holds one "%s" for a name. Only the first "%s" takes the name and
// "%%" becomes "%"; any other '%' sequence stays as written, so a translation with a stray
// conversion cannot read arguments that were never passed.
CString FormatWithName(const CString& format, const CString& name);
