// Province graph over a line 0-1-2 and a diamond 0-{1,2}-3: distances with and without the
// owner rule and limits, routes and reachability with their tie rules, the distance walk,
// the save slot, and neighbour lists that point outside the world.

#include <memory>
#include <vector>

#include "tests/world/MapFixture.h"

namespace {

class ProvGraphTest : public ::testing::Test {
protected:
    // links[v] lists v's neighbours in order; every province belongs to m_a.
    void Build(const std::vector<std::vector<uint8_t>>& links)
    {
        ASSERT_TRUE(m_world.SetProvinceCount(int32_t(links.size())));
        for (size_t v = 0; v < links.size(); ++v) {
            CProvince& province = *m_world.GetProvince(int32_t(v));
            province.index = uint8_t(v);
            province.owner = &m_a;
            for (uint8_t n : links[v])
                province.neighbours.Append(n);
        }
        m_graph = std::make_unique<CProvGraph>(&m_world);
    }
    std::vector<int32_t> Distances() const
    {
        std::vector<int32_t> out;
        for (int32_t v = 0; v < m_world.GetProvinceCount(); ++v)
            out.push_back(m_graph->GetDistance(v));
        return out;
    }
    std::vector<int32_t> Route(int32_t target, const CPlayer* player = nullptr) const
    {
        CGrowArray<uint8_t> route;
        EXPECT_TRUE(m_graph->GetRoute(target, route, player));
        return std::vector<int32_t>(route.begin(), route.end());
    }

    CMap m_world;
    CPlayer m_a;
    CPlayer m_b;
    std::unique_ptr<CProvGraph> m_graph;
};

using V = std::vector<int32_t>;

} // namespace

TEST_F(ProvGraphTest, LineDistancesOwnerRuleAndLimits)
{
    Build({{1}, {0, 2}, {1}});
    EXPECT_FALSE(m_graph->IsComputed());
    EXPECT_EQ(Distances(), (V{0, 0, 0})); // nothing computed yet

    ASSERT_TRUE(m_graph->Distances(0, 0, false));
    EXPECT_EQ(Distances(), (V{0, 1, 2}));
    EXPECT_EQ(Route(2), (V{1, 2}));
    EXPECT_EQ(Route(0), (V{0}));
    EXPECT_FALSE(m_graph->CanReach(2, 1, nullptr));
    EXPECT_TRUE(m_graph->CanReach(2, 2, nullptr));
    EXPECT_TRUE(m_graph->CanReach(1, 1, nullptr));
    EXPECT_FALSE(m_graph->CanReach(0, 5, nullptr)); // the source, no neighbour at 0

    // Province 1 belongs to another player.
    m_world.GetProvince(1)->owner = &m_b;
    ASSERT_TRUE(m_graph->Distances(0, 0, true));
    EXPECT_EQ(Distances(), (V{0, 3, 127})); // marked with the limit, never expanded
    ASSERT_TRUE(m_graph->Distances(0, 0, false));
    EXPECT_EQ(Distances(), (V{0, 1, 2}));
    ASSERT_TRUE(m_graph->Distances(0, 2, false)); // any limit brings the owner rule
    EXPECT_EQ(Distances(), (V{0, 2, 127}));
    EXPECT_EQ(Route(2, &m_a), (V{2})); // no step the player owns
    m_world.GetProvince(1)->owner = &m_a;

    ASSERT_TRUE(m_graph->DistancesAll(0, 1));
    EXPECT_EQ(Distances(), (V{0, 1, 127}));
    ASSERT_TRUE(m_graph->DistancesAll(1, 0));
    EXPECT_EQ(Distances(), (V{1, 0, 1}));
}

TEST_F(ProvGraphTest, TiesBlockedProvincesAndTheWalk)
{
    // Diamond: 0 next to 1 and 2, both next to 3.
    Build({{1, 2}, {0, 3}, {0, 3}, {1, 2}});
    ASSERT_TRUE(m_graph->Distances(0, 0, false));
    EXPECT_EQ(Distances(), (V{0, 1, 1, 2}));
    EXPECT_EQ(Route(3), (V{1, 3})); // the first-listed of two equal steps
    m_world.GetProvince(1)->owner = &m_b;
    EXPECT_EQ(Route(3, &m_a), (V{2, 3}));
    EXPECT_FALSE(m_graph->CanReach(3, 1, &m_b));
    EXPECT_TRUE(m_graph->CanReach(3, 2, &m_b));

    // The walk at one distance, then every province.
    std::vector<int32_t> found;
    for (CProvince* p = m_graph->FindFirst(1); p; p = m_graph->FindNext())
        found.push_back(p->index);
    EXPECT_EQ(found, (V{1, 2}));
    EXPECT_EQ(m_graph->FindNext(), nullptr); // stays finished
    found.clear();
    for (CProvince* p = m_graph->FindFirst(0); p; p = m_graph->FindNext())
        found.push_back(p->index);
    EXPECT_EQ(found, (V{0, 1, 2, 3}));
    EXPECT_EQ(m_graph->FindFirst(7), nullptr);

    EXPECT_TRUE(m_graph->AreNeighbours(1, 3));
    EXPECT_FALSE(m_graph->AreNeighbours(1, 2));
    EXPECT_FALSE(m_graph->AreNeighbours(9, 1));
}

TEST_F(ProvGraphTest, SaveSlot)
{
    Build({{1}, {0, 2}, {1}});
    m_graph->RestoreState(); // nothing saved: nothing changes
    EXPECT_FALSE(m_graph->IsComputed());
    m_graph->SaveState(); // nothing computed: nothing saved
    ASSERT_TRUE(m_graph->Distances(0, 0, false));
    m_graph->RestoreState();
    EXPECT_EQ(Distances(), (V{0, 1, 2}));

    m_graph->SaveState();
    ASSERT_TRUE(m_graph->Distances(2, 0, false));
    EXPECT_EQ(Distances(), (V{2, 1, 0}));
    m_graph->RestoreState();
    EXPECT_EQ(Distances(), (V{0, 1, 2}));
    ASSERT_TRUE(m_graph->Distances(2, 0, false));
    m_graph->RestoreState(); // the slot was used up
    EXPECT_EQ(Distances(), (V{2, 1, 0}));
}

TEST_F(ProvGraphTest, IndicesOutsideTheWorldAreSkipped)
{
    Build({{1, 200}, {0, 3}});
    EXPECT_FALSE(m_graph->Distances(5, 0, false));
    EXPECT_FALSE(m_graph->IsComputed());
    EXPECT_FALSE(m_graph->Distances(-1, 0, false));
    ASSERT_TRUE(m_graph->DistancesAll(0, 0));
    EXPECT_EQ(Distances(), (V{0, 1}));
    EXPECT_EQ(Route(1), (V{1}));
    EXPECT_FALSE(m_graph->Distances(2, 0, true)); // refused: the last results stay
    EXPECT_TRUE(m_graph->IsComputed());
    EXPECT_EQ(Distances(), (V{0, 1}));
    EXPECT_EQ(m_graph->GetDistance(200), 0);
    CGrowArray<uint8_t> route;
    EXPECT_FALSE(m_graph->GetRoute(200, route, nullptr));
    EXPECT_FALSE(m_graph->CanReach(-3, 4, nullptr));

    CMap empty;
    CProvGraph none(&empty);
    EXPECT_FALSE(none.Distances(0, 0, false));
    EXPECT_EQ(none.FindFirst(0), nullptr);
}
