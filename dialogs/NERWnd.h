#pragma once
// Tells the player that a covert operation cannot be paid: the cost and the operation's
// message. Close ends the run with result 0 and writes nothing back.

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CIconValueList;
class CRichTextWnd;
class CTextBtn;
struct NotEnoughResourcesRequest;

class CNERWnd : public CFrameWnd, public CRequestDialog {
public:
    CNERWnd(CWindow* parent, const CString& path);
    ~CNERWnd() override;

    // The operation is the index of the message preset; one the node lacks changes nothing.
    void Fill(const NotEnoughResourcesRequest* request);
    void OnClose(CWindow* button, Point p);

    CIconValueList* GetCost() const { return m_cost; }
    CRichTextWnd* GetMessage() const { return m_message; }
    CTextBtn* GetClose() const { return m_close; }

private:
    CIconValueList* m_cost = nullptr;
    CRichTextWnd* m_message = nullptr;
    CTextBtn* m_close = nullptr;
};
