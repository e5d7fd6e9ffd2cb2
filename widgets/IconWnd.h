#pragma once
// The clickable squad button: a skinned button drawing one icon item centred over its skin.
// Node values after the placement: skin.

#include "widgets/Button.h"
#include "widgets/IconItem.h"

class CIconWnd : public CButton {
public:
    static constexpr int kInterfaceId = kIdIconWnd;

    CIconWnd(CWindow* parent, const CString& path, bool load);

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;

    CIconItem& GetIconItem() { return m_item; }

private:
    // The item's change repaints the button.
    class CItem : public CIconItem {
    public:
        explicit CItem(CWindow& owner) : m_owner(owner) {}
        void OnChanged() override { m_owner.Invalidate(UnsetRect, true); }

    private:
        CWindow& m_owner;
    };

    CItem m_item;
};
