#pragma once
// The window harness over the base pack the build made: the pack alone in a fresh data
// folder, the path table and the resource manager up. TearDown also drops the skins and
// any UI set a test selected, so that the next test reads the pack afresh.

#include <gtest/gtest.h>

#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/SkinMgr.h"
#include "ui/UIReader.h"

namespace TestSupport {

class ShippedBaseUiTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(CopyBuiltPack(m_dir, "base.pak"));
        m_dir.UseAsDataDir();
        CPathMgr::Init();
        ASSERT_TRUE(CResourceMgr::Init());
    }
    void TearDown() override
    {
        UiTest::TearDown();
        CSkinMgr::Done();
        UIReader.Unload();
        CResourceMgr::Done();
    }

    TempDir m_dir;
};

} // namespace TestSupport
