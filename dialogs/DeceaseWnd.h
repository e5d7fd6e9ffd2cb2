#pragma once
// Sets up an assassination in an enemy province: how many raiders to send, with the chance,
// the gold they cost and the treasury left for the number chosen.

#include <cstdint>

#include "core/CString.h"
#include "dialogs/RaiderWnd.h"

struct OperationRequest;

class CDeceaseWnd : public CRaiderWnd<OperationRequest> {
public:
    CDeceaseWnd(CWindow* parent, const CString& path);
    ~CDeceaseWnd() override;

    void Fill(OperationRequest* request);
    void OnRaidersChanged(CValueScroller* scroller) override;

    // The raiders the treasury pays, at most the rules' limit; 0..32767.
    static int32_t MaxRaiders(const OperationRequest& request);
    static int32_t Chance(const OperationRequest& request);
};
