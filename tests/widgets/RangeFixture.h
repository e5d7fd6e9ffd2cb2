#pragma once
// Fixture skins of the range controls, on top of the widget fixture's pack.
//
// "Bar" (scroll bar): horizontal arrows 5 x 10, the row thumb "Btn_Horz" 3 + 2 + 3 wide and 10
// high, track "client_h" 4 x 10 in colour 30, tick "tick_h" 3 x 2 in colour 31.
// Vertical: arrows 10 x 5, the column thumb "Btn_Vert" 10 wide, "client_v" 10 x 4, "tick_v"
// 2 x 3. Arrow colours: outer start 20, inner start 21, inner end 22, outer end 23 (pushed +4),
// thumb 1 2 3 (pushed 4 5 6).
// "ValueScroller/Btn_*": arrows 6 x 8 (outer down 1, inner down 2, inner up 3, outer up 4;
// pushed +4, disabled +8); "Spin/Btn_*": the same 9 x 12.

#include <string>

#include "core/TaskMgr.h"
#include "platform/headless/Headless.h"
#include "tests/widgets/WidgetFixture.h"
#include "ui/WindowMgr.h"

namespace WidgetTest {

// A single fixed-size piece with its pushed and disabled faces.
inline void AddSingle(Items& items, const std::string& folder, int w, int h, uint8_t colour)
{
    items.push_back({folder + "/btn_l.img", Image(w, h, colour)});
    items.push_back({folder + "/btn_l_push.img", Image(w, h, uint8_t(colour + 4))});
    items.push_back({folder + "/btn_l_dis.img", Image(w, h, uint8_t(colour + 8))});
}

inline void AddRangeSkins(Items& items)
{
    const char* horz[] = {"Btn_LL", "Btn_L", "Btn_R", "Btn_RR"};
    const char* vert[] = {"Btn_UU", "Btn_U", "Btn_D", "Btn_DD"};
    for (int i = 0; i < 4; ++i) {
        AddSingle(items, std::string("Skin/Bar/") + horz[i], 5, 10, uint8_t(20 + i));
        AddSingle(items, std::string("Skin/Bar/") + vert[i], 10, 5, uint8_t(20 + i));
    }
    const char* row[] = {"btn_l", "btn_c", "btn_r"};
    const char* col[] = {"btn_u", "btn_m", "btn_d"};
    const int len[] = {3, 2, 3};
    for (int i = 0; i < 3; ++i) {
        items.push_back({std::string("Skin/Bar/Btn_Horz/") + row[i] + ".img", Image(len[i], 10, uint8_t(1 + i))});
        items.push_back({std::string("Skin/Bar/Btn_Horz/") + row[i] + "_push.img", Image(len[i], 10, uint8_t(4 + i))});
        items.push_back({std::string("Skin/Bar/Btn_Vert/") + col[i] + ".img", Image(10, len[i], uint8_t(1 + i))});
        items.push_back({std::string("Skin/Bar/Btn_Vert/") + col[i] + "_push.img", Image(10, len[i], uint8_t(4 + i))});
    }
    items.push_back({"Skin/Bar/client_h.img", Image(4, 10, 30)});
    items.push_back({"Skin/Bar/client_v.img", Image(10, 4, 30)});
    items.push_back({"Skin/Bar/tick_h.img", Image(3, 2, 31)});
    items.push_back({"Skin/Bar/tick_v.img", Image(2, 3, 31)});
    const char* spin[] = {"Btn_LL", "Btn_L", "Btn_R", "Btn_RR"};
    for (int i = 0; i < 4; ++i) {
        AddSingle(items, std::string("Skin/ValueScroller/") + spin[i], 6, 8, uint8_t(1 + i));
        AddSingle(items, std::string("Skin/Spin/") + spin[i], 9, 12, uint8_t(1 + i));
    }
}

// A pen message as the device would post it, delivered at once.
inline void Pen(int32_t id, int32_t x, int32_t y)
{
    CWindowMgr::Post(WindowMsg::Pen(nullptr, id, Point(x, y)));
    CWindowMgr::Pump();
}

// The clock runs on millisecond by millisecond up to `until`, the tasks running at each.
inline void RunClockTo(uint32_t until)
{
    for (uint32_t t = Plat::TickCount(); t <= until; ++t) {
        Plat::HeadlessSetTicks(t);
        CTaskMgr::Update();
    }
}

} // namespace WidgetTest
