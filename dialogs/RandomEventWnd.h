#pragma once
// A random event in one of the player's provinces: who and where, what happened (one text
// per event kind), and what was lost or, for the one good kind, what arrived. Information
// only: every widget is disabled, so that a tap anywhere closes it.

#include <cstdint>

#include "ui/FrameWnd.h"

class CIconValueList;
class CLabelWnd;
class CRichTextView;
class CRichTextWnd;
class CSound;
class CSquadStrip;
struct RandomEventRequest;

class CRandomEventWnd : public CFrameWnd {
public:
    static constexpr int32_t kGoodEvent = 2; // resources and an army arrive

    CRandomEventWnd(CWindow* parent, const CString& path);
    ~CRandomEventWnd() override;

    void Fill(const RandomEventRequest& request);
    // Plays the event's sound; nothing else.
    void OnShow() override;
    // Closes with result 1.
    void OnPenUp(Point p) override;

    CRichTextView* GetPlayer() const { return m_player; }
    CRichTextView* GetProvince() const { return m_province; }
    CRichTextWnd* GetMessage() const { return m_message; }
    CLabelWnd* GetLostsLabel() const { return m_lostsLabel; }
    CIconValueList* GetLost() const { return m_lost; }
    CSquadStrip* GetArmy() const { return m_army; }
    const CSound* GetSound() const { return m_sound; }

private:
    CRichTextView* m_player = nullptr;
    CRichTextView* m_province = nullptr;
    CRichTextWnd* m_message = nullptr;
    CLabelWnd* m_lostsLabel = nullptr;
    CIconValueList* m_lost = nullptr;
    CSquadStrip* m_army = nullptr;
    CSound* m_sound = nullptr; // owned
};
