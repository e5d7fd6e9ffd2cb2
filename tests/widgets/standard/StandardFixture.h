#pragma once
// The fixture of the standard windows' tests: the framed-window fixture with the hint skin
// (frame borders 3, 4, 3, 2; arrows 16 x 6 with their hotspots on the tips), a button skin
// "Btn" 12 high, a help button 8 x 8, the faces, a help text resource and a sound; the
// widgets registered and both managers started (Done in TearDown).

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/FrameFixture.h"
#include "ui/LoadablePartHooks.h"
#include "widgets/standard/HelpMgr.h"
#include "widgets/standard/HintMgr.h"
#include "widgets/WidgetRegistry.h"

namespace StandardTest {

using FrameTest::Items;
using FrameTest::Piece;

constexpr uint32_t kQuestion = 2600;

class Fixture : public FrameTest::Fixture {
protected:
    void AddItems(Items& items) const override
    {
        FrameTest::AddFrame(items, "Skin/Hint/");
        items.push_back({"Skin/Hint/arrow_ul.img", Piece(16, 6, 13, 0, 0)});
        items.push_back({"Skin/Hint/arrow_ur.img", Piece(16, 6, 13, 15, 0)});
        items.push_back({"Skin/Hint/arrow_dl.img", Piece(16, 6, 13, 0, 5)});
        items.push_back({"Skin/Hint/arrow_dr.img", Piece(16, 6, 13, 15, 5)});
        items.push_back({"Skin/Btn/btn_l.img", Piece(3, 12, 14)});
        items.push_back({"Skin/Btn/btn_c.img", Piece(2, 12, 14)});
        items.push_back({"Skin/Btn/btn_r.img", Piece(3, 12, 14)});
        items.push_back({"Skin/BtnHelp/btn_l.img", Piece(8, 8, 15)});
        items.push_back({"Images/Btn/Ok.img", Piece(6, 4, 16)});
        items.push_back({"Images/Btn/Cancel.img", Piece(6, 4, 17)});
        items.push_back({"Texts/help.txt", "Help title\r\nFirst page"});
        items.push_back({"Sounds/msg_qst.wav", FrameTest::Wave(kQuestion)});
        AddMoreItems(items);
    }
    virtual void AddMoreItems(Items&) const {}

    void SetUp() override
    {
        FrameTest::Fixture::SetUp();
        RegisterWidgets();
        ASSERT_TRUE(CHintMgr::Init());
        ASSERT_TRUE(CHelpMgr::Init());
    }
    void TearDown() override
    {
        CHelpMgr::Done();
        CHintMgr::Done();
        FrameTest::Fixture::TearDown();
    }
};

} // namespace StandardTest
