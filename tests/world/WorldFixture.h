#pragma once
// Fixture packs for the world's tests: resources written by the pack builder into a
// temporary data folder, mounted, and the unit database loaded from them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ResourceMgr.h"
#include "platform/headless/Headless.h"
#include "tests/support/ErrorBoxes.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/world/KeptWorldGlobals.h"
#include "tools/PackBuilder.h"
#include "world/UnitMgr.h"

namespace WorldTest {

// "descr" of a unit type that passes every check, with the given cost lines.
inline std::string Descr(int melee, int strikes, int ranged, int shots, int speed, int hp, int buy, int force,
                         const std::string& costLines = "0\r\n")
{
    return "[main]\r\n" + std::to_string(melee) + "\r\n" + std::to_string(strikes) + "\r\n" +
           std::to_string(ranged) + "\r\n" + std::to_string(shots) + "\r\n" + std::to_string(speed) + "\r\n" +
           std::to_string(hp) + "\r\n" + std::to_string(buy) + "\r\n" + std::to_string(force) + "\r\n0\r\n" +
           "[cost]\r\n" + costLines;
}

// A unit folder with a passing "descr" and a "unit" text.
inline void AddUnit(std::vector<PackBuilder::Item>& items, const std::string& name, int hp, int force = 1,
                    int ranged = 0)
{
    const std::string dir = "Objects/Units/" + name + "/";
    items.push_back({dir + "descr.trtd", Descr(3, 1, ranged, ranged ? 1 : 0, 2, hp, 5, force)});
    items.push_back({dir + "unit.txt", name + "\r\n" + name + "s\r\n"});
}

class PackFixture : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    KeptWorldGlobals m_keptWorld;

protected:
    void SetUp() override { Plat::HeadlessReset(); } // no boxes from earlier tests

    // Mounts one pack per item list (the later list wins where they overlap).
    void MountPacks(const std::vector<std::vector<PackBuilder::Item>>& packs)
    {
        for (size_t i = 0; i < packs.size(); ++i) {
            PackBuilder::Options options;
            options.key = uint32_t(i);
            ASSERT_TRUE(TestSupport::WritePack(m_dir, "pack" + std::to_string(i) + ".pak", packs[i], options));
        }
        m_dir.UseAsDataDir();
        ASSERT_TRUE(CResourceMgr::InitGeneric());
    }
    void Mount(const std::vector<PackBuilder::Item>& items) { MountPacks({items}); }

    // The base pack the game ships, built from its content sources.
    void MountShippedBase()
    {
        std::string error;
        ASSERT_TRUE(PackBuilder::BuildFromDir(TestSupport::SourceDir() + "/content/base", m_dir.File("base.pak"), {},
                                              error))
            << error;
        m_dir.UseAsDataDir();
        ASSERT_TRUE(CResourceMgr::InitGeneric());
    }

    void MountUnits(const std::vector<PackBuilder::Item>& items)
    {
        Mount(items);
        CUnitMgr::Load();
    }

    void TearDown() override
    {
        CUnitMgr::Release();
        CResourceMgr::DoneGeneric();
    }

    static std::vector<std::string> Boxes() { return TestSupport::ErrorBoxes(); }

    TestSupport::TempDir m_dir;
};

} // namespace WorldTest
