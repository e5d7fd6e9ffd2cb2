#pragma once
// Signals: event sources with several listeners, each tied to the signal by a connection record
// that the listener owns and that owns its delegate. Listeners are called in connection order.
//
// A handler may connect, reconnect or disconnect any record (itself included), or destroy a
// connected record, while the signal fires: a record removed during a firing is not called after
// its removal, the others are each called once in order, and a record connected during a firing
// (or reconnected, which moves it to the end) waits for the next firing. The signal itself must
// outlive its firing.

#include <cstdint>
#include <new>
#include <type_traits>

#include "core/Delegate.h"

class CSignalBase;

class SignalConnection
{
public:
    constexpr SignalConnection() = default;
    ~SignalConnection(); // disconnects itself when still connected
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;

    bool IsConnected() const { return m_signal != nullptr; }
    const CSignalBase* GetSignal() const { return m_signal; }

private:
    friend class CSignalBase;
    template <typename...>
    friend class CSignal;

    CSignalBase* m_signal = nullptr;
    CDelegateBase* m_delegate = nullptr;
    // Position in the signal's connection order; lets a firing resume after the last record it
    // called without holding pointers to records that a handler may have destroyed.
    uint64_t m_serial = 0;
};

// The part of a signal that does not depend on its argument list.
class CSignalBase
{
public:
    static constexpr int32_t kMaxConnections = 255;

    CSignalBase(const CSignalBase&) = delete;
    CSignalBase& operator=(const CSignalBase&) = delete;

    // True when the record was connected here and is now removed, its delegate deleted and the
    // record cleared; false (nothing changed) when it is not connected to this signal.
    bool Disconnect(SignalConnection& connection);

    int32_t Count() const { return m_count; }

protected:
    constexpr CSignalBase() = default;
    ~CSignalBase();

    // Disconnects the record from wherever it is, then ties it to this signal with the delegate
    // (taken over). False when the delegate is null (out of memory), the signal already has
    // 255 connections, or the array cannot grow: the record is then left cleared.
    bool Attach(CDelegateBase* delegate, SignalConnection& connection);

    // The first record connected after `after` and before `limit` (serials), or null.
    SignalConnection* NextToFire(uint64_t after, uint64_t limit) const;
    uint64_t NextSerial() const { return m_nextSerial; }

    static CDelegateBase* DelegateOf(const SignalConnection& connection) { return connection.m_delegate; }

private:
    static void Clear(SignalConnection& connection); // deletes its delegate
    bool Append(SignalConnection& connection);
    void RemoveAt(int32_t index);

    SignalConnection** m_connections = nullptr; // exact size, in connection order
    uint8_t m_count = 0;
    uint64_t m_nextSerial = 1; // 64 bits: never wraps
};

template <typename... Args>
class CSignal : public CSignalBase
{
public:
    constexpr CSignal() = default;

    // Takes over the delegate (which may be null after a failed allocation).
    bool Connect(CDelegate<Args...>* delegate, SignalConnection& connection)
    {
        return Attach(delegate, connection);
    }

    template <typename R>
    bool ConnectFunc(R (*func)(Args...), SignalConnection& connection)
    {
        return Connect(new (std::nothrow) CFuncDelegate<R, Args...>(func), connection);
    }

    // For a signal with one character or code argument: the function gets it as a signed 16-bit value.
    template <typename R>
    bool ConnectFuncShort(R (*func)(int16_t), SignalConnection& connection)
    {
        static_assert(sizeof...(Args) == 1, "the 16-bit form is for one-argument signals");
        return Connect(new (std::nothrow) CFuncShortDelegate<R, Args...>(func), connection);
    }

    template <typename T, typename R>
    bool ConnectMember(std::type_identity_t<T>* target, R (T::*member)(Args...), SignalConnection& connection)
    {
        return Connect(new (std::nothrow) CEventDelegate<T, R, Args...>(target, member), connection);
    }

    template <typename C, typename R>
    bool ConnectFuncData(std::type_identity_t<C> context, R (*func)(C, Args...), SignalConnection& connection)
    {
        return Connect(new (std::nothrow) CFuncDataDelegate<C, R, Args...>(context, func), connection);
    }

    void Fire(Args... args)
    {
        const uint64_t limit = NextSerial();
        uint64_t after = 0;
        while (SignalConnection* connection = NextToFire(after, limit)) {
            after = connection->m_serial;
            // Only this class connects delegates here, always of this argument list.
            static_cast<CDelegate<Args...>*>(DelegateOf(*connection))->Invoke(args...);
        }
    }
};
