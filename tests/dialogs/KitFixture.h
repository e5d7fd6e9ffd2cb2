#pragma once
// The fixture of the dialog kit's tests: the framed-window fixture with a button skin "Btn"
// 12 high and a dialog node "Kit" holding the widgets of a cost confirmation, a background
// picture and a message; the widgets registered.

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/FrameFixture.h"
#include "widgets/WidgetRegistry.h"

namespace KitTest {

using FrameTest::Items;
using FrameTest::Piece;

class Fixture : public FrameTest::Fixture {
protected:
    std::string Description() const override
    {
        return "Main()\n"
               "\tKit(0, 0, 0, 0, 220, 200, \"\", \"Scroll\", 7)\n"
               "\t\tIcoBg(1, 0, 0, 0, 200, 180, \"/Images/bg\", 0, 0)\n"
               "\t\tRtMessage(1, 0, 0, 0, 200, 30, 1, \"%ld turns\", 0, 5)\n"
               "\t\tResCost(1, 0, 0, 40, 200, 20, \"\", 0, 0, 5, 0)\n"
               "\t\tRtResLeft(1, 0, 0, 70, 200, 20, 3, \"Left\", \"Short\", \"Short too\", 0, 5)\n"
               "\t\tResLeft(1, 0, 0, 100, 200, 20, \"\", 0, 0, 5, 0)\n"
               "\t\tBtnOk(1, 0, 0, 140, 60, 12, \"\", \"Btn\")\n"
               "\t\tBtnCancel(1, 0, 100, 140, 60, 12, \"\", \"Btn\")\n";
    }
    void AddItems(Items& items) const override
    {
        items.push_back({"Skin/Btn/btn_l.img", Piece(3, 12, 14)});
        items.push_back({"Skin/Btn/btn_c.img", Piece(2, 12, 14)});
        items.push_back({"Skin/Btn/btn_r.img", Piece(3, 12, 14)});
        items.push_back({"Images/bg.img", Piece(200, 180, 20)});
    }
    void SetUp() override
    {
        FrameTest::Fixture::SetUp();
        RegisterWidgets();
    }
};

} // namespace KitTest
