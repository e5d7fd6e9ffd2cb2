#pragma once
// The text of a widget's hint bubble, and where the bubble points.

#include <cstdint>

#include "core/CString.h"
#include "core/Delegate.h"

class CHintText {
public:
    static constexpr int32_t kAtCentre = 1; // the bubble points at the widget's centre
    static constexpr int32_t kAtPen = 2;    // at the pen

    CHintText() = default;
    virtual ~CHintText() { ReleaseDelegate(ChangeDelegate); }
    CHintText(const CHintText&) = delete;
    CHintText& operator=(const CHintText&) = delete;

    // The owner reports a change of the text: the change delegate runs with the record.
    virtual void OnChanged() { InvokeDelegate(ChangeDelegate, this); }

    CDelegate<CHintText*>* ChangeDelegate = nullptr; // owned
    CString Text;                                    // already localized
    int32_t Mode = kAtCentre;
};
