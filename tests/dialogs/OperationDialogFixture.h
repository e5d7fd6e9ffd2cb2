#pragma once
// The covert-operation, economy and army dialogs on the shipped packs with a running game
// (see ShippedDialogFixture.h): taps on widgets, the texts and amounts they show, and the
// window of a request built on its node under "/Map/MapWnd".

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Core.h"
#include "core/Delegate.h"
#include "strategy/SessionHooks.h"

#include "tests/dialogs/ShippedDialogFixture.h"
#include "ui/UIMgr.h"
#include "widgets/IconValueList.h"
#include "widgets/TextItem.h"

namespace DialogTest {

using TestSupport::UiEvent;

inline std::string Text(const CWindow* w) { return w ? w->GetText().c_str() : "(none)"; }
inline std::string Tr(const char* key) { return CUIMgr::Translate(key).c_str(); }

// The amounts a list shows, in order, separated by blanks.
inline std::string Rows(CIconValueList* list)
{
    std::string out;
    for (int32_t i = 0; list && i < list->GetRowCount(); ++i)
        out += std::string(i ? " " : "") + list->GetRowValue(i).GetText().c_str();
    return out;
}

inline CString NodePath(const char* node) { return CString("/Map/MapWnd/") + node; }

// Every province of the player brings in gold, metal and stone, so that the market has rates.
inline void BringInEveryResource(const CPlayer& player)
{
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
        CProvince* p = g_world->GetProvince(i);
        if (p->owner == &player && p->resources.GetSize() >= 3) {
            p->resources[0] = 30;
            p->resources[1] = 10;
            p->resources[2] = 5;
        }
    }
}

class OperationDialogs : public ShippedDialogs {
protected:
    // The session's request hook goes to `dispatch` (as the map screen's dispatch would take it).
    void SetUp() override
    {
        ShippedDialogs::SetUp();
        s_running = this;
        BindFuncDelegate(g_onUIRequest, &OperationDialogs::OnRequest);
    }
    void TearDown() override
    {
        ReleaseDelegate(g_onUIRequest);
        s_running = nullptr;
        ShippedDialogs::TearDown();
    }
    static void OnRequest(int32_t id, void* record)
    {
        if (s_running && s_running->dispatch)
            s_running->dispatch(id, record);
    }

    std::function<void(int32_t id, void* record)> dispatch;
    static inline OperationDialogs* s_running = nullptr;

    // Both sizes, the test body run in each.
    template <class F>
    void AtBothSizes(F&& body)
    {
        for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            QuitFlag = 0; // a quit tested at the first size ends nothing at the second
            ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
            body();
        }
    }
};

} // namespace DialogTest
