#pragma once
// The colour rule a window binds to the mini-maps' shared MiniMapColourDelegate, made so that
// the window can tell, when it goes, whether the shared slot still calls it and release it
// then (a later window may have bound its own).

#include <cstdint>
#include <new>

#include "core/Delegate.h"
#include "gamewidgets/MiniMap.h"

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
