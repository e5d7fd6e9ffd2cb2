#pragma once
// The main window's message queue as both back ends keep it: first in, first out, with a
// pen move right after a queued pen move replacing it, as the system merges them.

#include <cstdint>
#include <deque>

#include "platform/Platform.h"

namespace Plat {

class MessageQueue {
public:
    void Post(int kind, int32_t a = 0, int32_t b = 0)
    {
        Message m;
        m.kind = kind;
        m.a = a;
        m.b = b;
        if (kind == kMsgPenMove && !m_messages.empty() && m_messages.back().kind == kMsgPenMove)
            m_messages.back() = m;
        else
            m_messages.push_back(m);
    }

    // False when the queue is empty.
    bool Take(Message* msg)
    {
        if (m_messages.empty())
            return false;
        *msg = m_messages.front();
        m_messages.pop_front();
        return true;
    }

    int Size() const { return static_cast<int>(m_messages.size()); }

private:
    std::deque<Message> m_messages;
};

} // namespace Plat
