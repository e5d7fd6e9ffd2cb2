#pragma once
// One help text: a body (a localized text or the contents of a text resource) and a title.

#include "core/CString.h"
#include "core/Delegate.h"

class CHelpText {
public:
    CHelpText() = default;
    // Sets the body and reports it, then the title and reports it.
    CHelpText(const CString& body, const CString& title)
    {
        Body = body;
        OnBodyChanged();
        Title = title;
        OnTitleChanged();
    }
    virtual ~CHelpText()
    {
        ReleaseDelegate(BodyDelegate);
        ReleaseDelegate(TitleDelegate);
    }
    CHelpText(const CHelpText&) = delete;
    CHelpText& operator=(const CHelpText&) = delete;

    virtual void OnBodyChanged() { InvokeDelegate(BodyDelegate, this); }
    virtual void OnTitleChanged() { InvokeDelegate(TitleDelegate, this); }

    CDelegate<CHelpText*>* BodyDelegate = nullptr;  // owned
    CDelegate<CHelpText*>* TitleDelegate = nullptr; // owned
    CString Body;
    CString Title;
};
