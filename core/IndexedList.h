#pragma once
// Doubly linked list addressed by index. It remembers the node visited last, so that the
// usual front-to-back loop (GetAt 0, 1, 2, ...) costs one step per element: every lookup
// walks from that cursor or from the head, whichever is nearer.

#include <cstdint>
#include <new>

template <class T>
class CIndexedList {
public:
    struct Node {
        T payload;
        Node* next;
        Node* prev;
    };

    CIndexedList() = default;
    CIndexedList(const CIndexedList& other) { CopyFrom(other); }
    CIndexedList& operator=(const CIndexedList& other)
    {
        if (this != &other) {
            RemoveAll();
            CopyFrom(other);
        }
        return *this;
    }
    ~CIndexedList() { RemoveAll(); }

    int32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    Node* GetHead() const { return m_head; }
    int32_t GetCursorIndex() const { return m_cursorIndex; }

    // The link that points at node i: the head field for i = 0 (or -1), otherwise the next
    // field of node i - 1. i may be the count (the link past the last node).
    Node** NodeAt(int32_t i) const
    {
        if (i <= 0)
            return const_cast<Node**>(&m_head);
        return &NodeBefore(i)->next;
    }

    // Payload of node i (0 <= i < count); node i becomes the cursor.
    T& GetAt(int32_t i) { return Visit(i)->payload; }
    const T& GetAt(int32_t i) const { return Visit(i)->payload; }

    // Inserts a copy of payload before node i (-1 means 0, the count appends). The new node
    // becomes the cursor. False, with the list unchanged, when i is out of range or no
    // memory is left.
    bool InsertAt(const T& payload, int32_t i)
    {
        if (i < 0)
            i = 0;
        if (i > m_count)
            return false;
        Node* n = new (std::nothrow) Node{payload, nullptr, nullptr};
        if (!n)
            return false;
        Link(n, i);
        return true;
    }
    bool Append(const T& payload) { return InsertAt(payload, m_count); }

    // Unlinks and deletes node i (-1 means 0). An index out of range does nothing.
    void RemoveAt(int32_t i)
    {
        if (i < 0)
            i = 0;
        if (i >= m_count)
            return;
        delete Unlink(i);
    }

    void RemoveAll()
    {
        while (m_head)
            RemoveAt(0);
        m_count = 0;
        m_cursor = nullptr;
        m_cursorIndex = -1;
    }

    // Moves node `from` so that it ends at index `to`, counted without the node itself.
    void Move(int32_t from, int32_t to)
    {
        if (m_count <= 1 || from < 0 || from >= m_count)
            return;
        if (to < 0)
            to = 0;
        if (to > m_count - 1)
            to = m_count - 1;
        Link(Unlink(from), to);
    }

protected:
    // Appends copies of other's payloads; false when memory ran out part-way.
    bool CopyFrom(const CIndexedList& other)
    {
        for (Node* n = other.m_head; n; n = n->next)
            if (!Append(n->payload))
                return false;
        return true;
    }

private:
    Node* Visit(int32_t i) const
    {
        if (i < 0)
            i = 0;
        Node* n = *NodeAt(i);
        m_cursor = n;
        m_cursorIndex = i;
        return n;
    }

    // Node i - 1 for 1 <= i <= count.
    Node* NodeBefore(int32_t i) const
    {
        if (i == m_cursorIndex)
            return m_cursor->prev;
        Node* n;
        int32_t pos;
        int32_t distance = i > m_cursorIndex ? i - m_cursorIndex : m_cursorIndex - i;
        if (m_cursor && distance < i) {
            n = m_cursor;
            pos = m_cursorIndex;
        } else {
            n = m_head;
            pos = 0;
        }
        while (pos < i - 1) {
            n = n->next;
            ++pos;
        }
        while (pos > i - 1) {
            n = n->prev;
            --pos;
        }
        return n;
    }

    void Link(Node* n, int32_t i)
    {
        Node** link = NodeAt(i);
        Node* next = *link;
        n->next = next;
        if (next) {
            n->prev = next->prev;
            next->prev = n;
        } else {
            n->prev = i > 0 ? NodeBefore(i) : nullptr;
        }
        *link = n;
        ++m_count;
        m_cursor = n;
        m_cursorIndex = i;
    }

    Node* Unlink(int32_t i)
    {
        Node** link = NodeAt(i);
        Node* n = *link;
        if (n->next)
            n->next->prev = n->prev;
        *link = n->next;
        --m_count;
        if (i < m_cursorIndex)
            --m_cursorIndex;
        if (n == m_cursor) {
            m_cursor = n->next;
            if (!m_cursor)
                m_cursorIndex = -1;
        }
        n->next = nullptr;
        n->prev = nullptr;
        return n;
    }

    Node* m_head = nullptr;
    int32_t m_count = 0;
    mutable Node* m_cursor = nullptr;
    mutable int32_t m_cursorIndex = -1;
};
