#pragma once
// Sets up a robbery of another player's gold: how many raiders to send, with the chance, the
// gold they cost and the treasury left for the number chosen.

#include <cstdint>

#include "core/CString.h"
#include "dialogs/RaiderWnd.h"

struct RobberyRequest;

class CRobberyWnd : public CRaiderWnd<RobberyRequest> {
public:
    CRobberyWnd(CWindow* parent, const CString& path);
    ~CRobberyWnd() override;

    void Fill(RobberyRequest* request);
    void OnRaidersChanged(CValueScroller* scroller) override;

    // The most raiders the request allows: the hero's limit, and the gold limit when the
    // request's divisor is above 0; 0..32767.
    static int32_t MaxRaiders(const RobberyRequest& request);
    static int32_t Chance(const RobberyRequest& request);
};
