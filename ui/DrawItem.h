#pragma once
// The drawable layout item: gaps before and after it when it stands on a line, and the
// attributes through which the rich-text markup configures it.

#include "core/CString.h"
#include "ui/LayoutItem.h"

class CDrawItem : public CLayoutItem {
public:
    static constexpr int kInterfaceId = kIdDrawItem;

    using CLayoutItem::CLayoutItem;

    void* GetInterface(int id) override
    {
        return id == kInterfaceId || id == CLayoutItem::kInterfaceId ? this : nullptr;
    }
    // True when the item took the attribute (names compared without regard to case).
    virtual bool SetAttribute(const CString& name, const CString& value) = 0;

    int32_t GetLeadingGap() const { return Coord::Read(m_leading); }
    int32_t GetTrailingGap() const { return Coord::Read(m_trailing); }
    void SetGaps(int32_t leading, int32_t trailing)
    {
        m_leading = Coord::Write(m_leading, leading);
        m_trailing = Coord::Write(m_trailing, trailing);
    }

protected:
    // The markup's margins: "hspace" and "vspace" widen the area by twice the number (on each
    // side once "src" has set it), the area kept within 0..2047; false for any other name. An
    // area not set yet ("hspace" before "src") is left as it is.
    bool SetSpaceAttribute(const CString& name, const CString& value);

private:
    uint16_t m_leading = 0;
    uint16_t m_trailing = 0;
};
