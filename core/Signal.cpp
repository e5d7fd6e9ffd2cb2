#include "core/Signal.h"

// The record is cleared before its delegate goes, so the delegate's destructor never sees
// a record that still claims it.
void CSignalBase::Clear(SignalConnection& connection)
{
    CDelegateBase* delegate = connection.m_delegate;
    connection.m_signal = nullptr;
    connection.m_delegate = nullptr;
    delete delegate;
}

SignalConnection::~SignalConnection()
{
    if (m_signal)
        m_signal->Disconnect(*this);
}

CSignalBase::~CSignalBase()
{
    // Detach everything first, then free: a record never points at a dying signal.
    SignalConnection** connections = m_connections;
    const int32_t count = m_count;
    m_connections = nullptr;
    m_count = 0;
    for (int32_t i = 0; i < count; ++i)
        Clear(*connections[i]);
    delete[] connections;
}

bool CSignalBase::Disconnect(SignalConnection& connection)
{
    if (!connection.m_delegate || connection.m_signal != this)
        return false;
    int32_t index = 0;
    while (index < m_count && m_connections[index] != &connection)
        ++index;
    if (index == m_count)
        return false;
    RemoveAt(index);
    Clear(connection);
    return true;
}

bool CSignalBase::Attach(CDelegateBase* delegate, SignalConnection& connection)
{
    if (connection.m_signal)
        connection.m_signal->Disconnect(connection);
    if (!delegate)
        return false;
    connection.m_signal = this;
    connection.m_delegate = delegate;
    if (!Append(connection)) {
        Clear(connection);
        return false;
    }
    return true;
}

bool CSignalBase::Append(SignalConnection& connection)
{
    if (m_count >= kMaxConnections)
        return false;
    SignalConnection** grown = new (std::nothrow) SignalConnection*[m_count + 1];
    if (!grown)
        return false;
    for (int32_t i = 0; i < m_count; ++i)
        grown[i] = m_connections[i];
    grown[m_count] = &connection;
    delete[] m_connections;
    m_connections = grown;
    ++m_count;
    connection.m_serial = m_nextSerial++;
    return true;
}

void CSignalBase::RemoveAt(int32_t index)
{
    if (index < 0 || index >= m_count)
        return;
    const int32_t count = m_count - 1;
    SignalConnection** shrunk = count > 0 ? new (std::nothrow) SignalConnection*[count] : nullptr;
    if (count > 0 && !shrunk) {
        // No memory for the smaller array: close the gap in place and keep the old one.
        for (int32_t i = index; i < count; ++i)
            m_connections[i] = m_connections[i + 1];
        m_count = static_cast<uint8_t>(count);
        return;
    }
    for (int32_t i = 0, j = 0; i < m_count; ++i) {
        if (i != index)
            shrunk[j++] = m_connections[i];
    }
    delete[] m_connections;
    m_connections = shrunk;
    m_count = static_cast<uint8_t>(count);
}

SignalConnection* CSignalBase::NextToFire(uint64_t after, uint64_t limit) const
{
    // Serials rise along the array, so the first one past `after` is found by halving.
    int32_t low = 0;
    int32_t high = m_count;
    while (low < high) {
        const int32_t mid = (low + high) / 2;
        if (m_connections[mid]->m_serial <= after)
            low = mid + 1;
        else
            high = mid;
    }
    if (low >= m_count || m_connections[low]->m_serial >= limit)
        return nullptr;
    return m_connections[low];
}
