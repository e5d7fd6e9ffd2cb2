#pragma once
// What the windows that preview a mission share: the preview picture's name for the display,
// and the colour rule a window binds to the mini-maps' shared MiniMapColourDelegate, made so
// that the window can tell, when it goes, whether the shared slot still calls it and release
// it then (a later window may have bound its own).

#include <cstdint>
#include <new>

#include "core/CString.h"
#include "core/Delegate.h"
#include "core/Display.h"
#include "gamewidgets/MiniMap.h"

// The mission's "preview", or "previewhi" when the display's larger side is above 480.
inline CString MissionPreviewName(const CString& missionPath)
{
    CString name = missionPath + "/preview";
    if (g_display && (g_display->GetWidth() > 480 || g_display->GetHeight() > 480))
        name += "hi";
    return name;
}

template <class T>
class CMiniMapColourRule : public CDelegate<uint8_t*> {
public:
    using Member = int (T::*)(uint8_t*);
    CMiniMapColourRule(T* target, Member member) : m_target(target), m_member(member) {}
    int32_t Invoke(uint8_t* value) override
    {
        T* target = m_target;
        Member member = m_member;
        return (target->*member)(value);
    }
    T* GetTarget() const { return m_target; }

    static void Bind(T* target, Member member)
    {
        BindDelegate(MiniMapColourDelegate, new (std::nothrow) CMiniMapColourRule(target, member));
    }
    static void ReleaseIfBoundTo(const T* target)
    {
        auto* rule = dynamic_cast<CMiniMapColourRule*>(MiniMapColourDelegate);
        if (rule && rule->GetTarget() == target)
            ReleaseDelegate(MiniMapColourDelegate);
    }

private:
    T* m_target;
    Member m_member;
};
