#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/TaskMgr.h"

namespace {

// A task that records its runs and does whatever the test asks of it when it runs.
class Probe : public CTask {
public:
    Probe(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void Update() override
    {
        log.push_back(name);
        if (auto run = onUpdate) // a copy: the task may delete itself
            run();
    }
    void OnRemove() override { ++removals; }

    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onUpdate;
    int removals = 0;
};

class TaskMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CTaskMgr::Init()); }
    void TearDown() override { CTaskMgr::Done(); }
    std::vector<std::string> log;
};

} // namespace

TEST_F(TaskMgrTest, TasksRunInRegistrationOrderFromConstructionToDestruction)
{
    Probe a("a", log);
    {
        Probe b("b", log);
        Probe c("c", log);
        c.SetPaused(true);
        EXPECT_EQ(CTaskMgr::GetCount(), 3);
        CTaskMgr::Update();
        c.SetPaused(false);
        CTaskMgr::Update();
    }
    EXPECT_EQ(CTaskMgr::GetCount(), 1);
    CTaskMgr::Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "c", "a"}));
}

TEST_F(TaskMgrTest, RemoveUnlinksOnceAndDoneKeepsTheTasks)
{
    Probe a("a", log);
    Probe b("b", log);
    CTaskMgr::Remove(&a);
    CTaskMgr::Remove(&a); // not listed: nothing
    EXPECT_EQ(a.removals, 1);
    EXPECT_FALSE(a.IsListed());
    CTaskMgr::Add(&a); // back at the end
    CTaskMgr::Add(&a); // already listed: stays where it is
    CTaskMgr::Update();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));

    CTaskMgr::Done();
    EXPECT_EQ(CTaskMgr::GetCount(), 0);
    EXPECT_EQ(b.removals, 1);
    CTaskMgr::Update();
    EXPECT_EQ(log.size(), 2u);
} // destroying the tasks after Done touches no list

// A task's Update deletes the task after it, removes itself and adds a new one; every task
// still listed when its turn comes runs once, and no freed task or node is touched.
TEST_F(TaskMgrTest, TheWalkSurvivesTasksAddedAndRemovedWhileItRuns)
{
    Probe first("first", log);
    auto* victim = new Probe("victim", log);
    Probe last("last", log);
    Probe* added = nullptr;
    first.onUpdate = [&] {
        delete victim;
        victim = nullptr;
        CTaskMgr::Remove(&first);
        added = new Probe("added", log);
    };
    CTaskMgr::Update();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last", "added"}));
    log.clear();
    CTaskMgr::Update();
    EXPECT_EQ(log, (std::vector<std::string>{"last", "added"}));
    delete added;
}

// Nested frames run from inside a task: the inner walk removes and destroys tasks that the
// outer walk has yet to reach.
TEST_F(TaskMgrTest, NestedWalksSeeTheSameListChanges)
{
    Probe outer("outer", log);
    auto* middle = new Probe("middle", log);
    Probe tail("tail", log);
    bool nested = false;
    outer.onUpdate = [&] {
        if (!nested) {
            nested = true;
            CTaskMgr::Update(); // nested frames
            CTaskMgr::Update();
            nested = false;
        }
    };
    middle->onUpdate = [&] {
        if (nested) {
            delete middle;
            middle = nullptr;
        }
    };
    CTaskMgr::Update();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "outer", "middle", "tail", "outer", "tail", "tail"}));
    EXPECT_EQ(CTaskMgr::GetCount(), 2);
}
