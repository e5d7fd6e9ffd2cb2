/*
 * Keeps the engine's tasks in one doubly linked list of nodes held in file-scope state; a task
 * joins through its constructor and leaves through its destructor. Update and Done walk the list
 * with the walk count raised, so a Remove during a walk only empties the node (null task) and
 * leaves it linked. When the outermost walk ends, all emptied nodes are unlinked and freed in one
 * sweep.
 */
#include "core/TaskMgr.h"

#include <new>

namespace {
CTaskNode* g_head = nullptr;
CTaskNode* g_tail = nullptr;
int32_t g_count = 0;
// Walks in progress (nested frames nest them). While any runs, nodes of removed tasks stay
// linked, emptied, so that no walk ever steps through a freed node.
int32_t g_walks = 0;
bool g_emptiedNodes = false;

void Unlink(CTaskNode* node)
{
    if (node->next)
        node->next->prev = node->prev;
    else
        g_tail = node->prev;
    if (node->prev)
        node->prev->next = node->next;
    else
        g_head = node->next;
    delete node;
}

void SweepEmptiedNodes()
{
    // Reads next before Unlink frees the node.
    CTaskNode* node = g_head;
    while (node) {
        CTaskNode* next = node->next;
        if (!node->task)
            Unlink(node);
        node = next;
    }
    g_emptiedNodes = false;
}
} // namespace

CTask::CTask()
{
    CTaskMgr::Add(this);
}

CTask::~CTask()
{
    CTaskMgr::Remove(this);
}

bool CTaskMgr::Init()
{
    Done();
    return true;
}

void CTaskMgr::Done()
{
    ++g_walks; // an OnRemove may remove other tasks
    // The raised walk count makes Remove only empty nodes here, so node->next stays valid after
    // each removal.
    for (CTaskNode* node = g_head; node; node = node->next)
        if (node->task)
            Remove(node->task);
    if (--g_walks == 0 && g_emptiedNodes)
        SweepEmptiedNodes();
}

void CTaskMgr::Update()
{
    ++g_walks;
    for (CTaskNode* node = g_head; node; node = node->next) {
        CTask* task = node->task;
        if (task && !task->m_paused)
            task->Update();
    }
    if (--g_walks == 0 && g_emptiedNodes)
        SweepEmptiedNodes();
}

bool CTaskMgr::Add(CTask* task)
{
    if (!task)
        return false;
    if (task->m_node)
        return true;
    CTaskNode* node = new (std::nothrow) CTaskNode;
    if (!node)
        return false;
    node->task = task;
    node->prev = g_tail;
    if (g_tail)
        g_tail->next = node;
    else
        g_head = node;
    g_tail = node;
    task->m_node = node;
    ++g_count;
    task->OnAdd();
    return true;
}

void CTaskMgr::Remove(CTask* task)
{
    if (!task || !task->m_node)
        return;
    CTaskNode* node = task->m_node;
    // Clearing both links before OnRemove makes a second Remove from inside OnRemove return at
    // once, and any walk in progress skips the task.
    task->m_node = nullptr;
    node->task = nullptr;
    --g_count;
    task->OnRemove();
    if (g_walks > 0)
        g_emptiedNodes = true;
    else
        Unlink(node);
}

int32_t CTaskMgr::GetCount()
{
    return g_count;
}
