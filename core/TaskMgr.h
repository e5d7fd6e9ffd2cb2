#pragma once
// Everything that moves on its own is a task that the engine runs once per frame, in the
// order the tasks were registered. A task registers itself when it is constructed and
// leaves when it is destroyed; a paused task stays listed but is skipped.

#include <cstdint>

class CTask;

struct CTaskNode {
    CTaskNode* next = nullptr;
    CTaskNode* prev = nullptr;
    CTask* task = nullptr; // null once the task has left during a walk
};

class CTask {
public:
    CTask();
    virtual ~CTask();
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;

    virtual bool OnAdd() { return true; } // the manager has linked the task
    virtual void OnRemove() {}            // the manager has unlinked it
    virtual void Update() {}              // once per frame

    bool IsPaused() const { return m_paused != 0; }
    void SetPaused(bool paused) { m_paused = paused ? 1 : 0; }
    bool IsListed() const { return m_node != nullptr; }

private:
    friend class CTaskMgr;

    uint8_t m_paused = 0;
    CTaskNode* m_node = nullptr;
};

class CTaskMgr {
public:
    static bool Init(); // empties the list
    static void Done(); // unlinks every task without deleting it
    // Runs every listed, unpaused task once. A task may add, remove or destroy tasks (itself
    // included) and run nested frames from its Update: every task still listed when its
    // turn comes runs.
    static void Update();
    // Appends the task; false (the task stays unlisted and never runs) when memory runs out.
    // A task that is already listed stays where it is.
    static bool Add(CTask* task);
    static void Remove(CTask* task); // nothing when the task is not listed
    static int32_t GetCount();       // listed tasks
};
