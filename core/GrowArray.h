#pragma once
// Growable array with 16-bit counts, small enough to embed in every game record.
//
// Element kinds: trivially copyable types (pointers, numbers, plain structs) live in a raw
// block that is moved as bytes, and new slots are zeroed. Other types (strings, records)
// live in an array built with new[]; they are carried over by assignment, and slots that
// come back into use within the capacity keep what they held.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

template <class T>
class CGrowArray {
public:
    static constexpr int32_t kMaxSize = 32767;

    CGrowArray() = default;
    CGrowArray(const CGrowArray& other) { Assign(other); }
    CGrowArray& operator=(const CGrowArray& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    virtual ~CGrowArray() { SetSize(0); }

    int32_t GetSize() const { return m_size; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetGrowStep() const { return m_growStep; }
    bool IsEmpty() const { return m_size == 0; }
    T* GetData() { return m_items; }
    const T* GetData() const { return m_items; }
    T& operator[](int32_t i) { return m_items[i]; }
    const T& operator[](int32_t i) const { return m_items[i]; }
    T* begin() { return m_items; }
    T* end() { return m_items + m_size; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_size; }

    // Resizes to n elements (0..32767). A grow step other than -1 is stored first; 0 grows
    // by size / 8, kept within 4..1024. False, with the array unchanged, when n is out of
    // range or the slots cannot be allocated.
    bool SetSize(int32_t n, int32_t growStep = -1);

    // Appends k elements copied from src; the index of the first, or -1 (array unchanged).
    int32_t Append(const T* src, int32_t k);
    int32_t Append(const T& value) { return Append(&value, 1); }
    // True when the value is present or was appended.
    bool AppendUnique(const T& value);
    // Index of the last element equal to value, or -1.
    int32_t FindLast(const T& value) const;
    // Removes k elements at index; the capacity stays and pointed-to objects are not deleted.
    void RemoveAt(int32_t index, int32_t k = 1);
    bool Assign(const CGrowArray& other);

private:
    static constexpr bool kRaw = std::is_trivially_copyable_v<T>;

    static T* Allocate(int32_t n)
    {
        if constexpr (kRaw)
            return static_cast<T*>(::operator new(sizeof(T) * size_t(n), std::nothrow));
        else
            return new (std::nothrow) T[size_t(n)];
    }
    static void Free(T* items)
    {
        if constexpr (kRaw)
            ::operator delete(items);
        else
            delete[] items;
    }
    bool Contains(const T* p) const
    {
        auto a = reinterpret_cast<uintptr_t>(p);
        return m_items && a >= reinterpret_cast<uintptr_t>(m_items) &&
               a < reinterpret_cast<uintptr_t>(m_items + m_capacity);
    }

    int16_t m_size = 0;
    int16_t m_capacity = 0;
    int16_t m_growStep = 0;
    T* m_items = nullptr;
};

template <class T>
bool CGrowArray<T>::SetSize(int32_t n, int32_t growStep)
{
    if (growStep != -1)
        m_growStep = int16_t(growStep);
    if (n < 0 || n > kMaxSize)
        return false;
    if (n == 0) {
        Free(m_items);
        m_items = nullptr;
        m_capacity = 0;
        m_size = 0;
        return true;
    }
    if (n <= m_capacity) {
        if constexpr (kRaw) {
            if (n > m_size)
                memset(static_cast<void*>(m_items + m_size), 0, sizeof(T) * size_t(n - m_size));
        }
        m_size = int16_t(n);
        return true;
    }
    int32_t step = m_growStep;
    if (step <= 0) {
        step = m_size / 8;
        if (step < 4)
            step = 4;
        else if (step > 1024)
            step = 1024;
    }
    int32_t capacity = m_capacity + step;
    if (capacity > kMaxSize)
        capacity = kMaxSize;
    if (n > capacity)
        capacity = n;
    T* items = Allocate(capacity);
    if (!items)
        return false;
    if constexpr (kRaw) {
        if (m_size)
            memcpy(static_cast<void*>(items), m_items, sizeof(T) * size_t(m_size));
        memset(static_cast<void*>(items + m_size), 0, sizeof(T) * size_t(n - m_size));
    } else {
        for (int32_t i = 0; i < m_size; ++i)
            items[i] = m_items[i];
    }
    Free(m_items);
    m_items = items;
    m_size = int16_t(n);
    m_capacity = int16_t(capacity);
    return true;
}

template <class T>
int32_t CGrowArray<T>::Append(const T* src, int32_t k)
{
    if (k <= 0)
        return k == 0 ? m_size : -1;
    int32_t first = m_size;
    if (k > kMaxSize - first)
        return -1; // first + k would pass the 16-bit limit (or wrap)
    if (Contains(src)) {
        // The source lies in our own slots, which may move while growing.
        ptrdiff_t offset = src - m_items;
        if (!SetSize(first + k))
            return -1;
        src = m_items + offset;
    } else if (!SetSize(first + k)) {
        return -1;
    }
    if constexpr (kRaw) {
        memmove(static_cast<void*>(m_items + first), src, sizeof(T) * size_t(k));
    } else {
        for (int32_t i = 0; i < k; ++i)
            m_items[first + i] = src[i];
    }
    return first;
}

template <class T>
int32_t CGrowArray<T>::FindLast(const T& value) const
{
    for (int32_t i = m_size - 1; i >= 0; --i)
        if (m_items[i] == value)
            return i;
    return -1;
}

template <class T>
bool CGrowArray<T>::AppendUnique(const T& value)
{
    if (FindLast(value) >= 0)
        return true;
    T copy(value); // the value may be one of our own slots
    return Append(&copy, 1) >= 0;
}

template <class T>
void CGrowArray<T>::RemoveAt(int32_t index, int32_t k)
{
    if (index < 0 || k <= 0 || index >= m_size)
        return;
    if (k > m_size - index)
        k = m_size - index;
    int32_t tail = m_size - index - k;
    if constexpr (kRaw) {
        memmove(static_cast<void*>(m_items + index), m_items + index + k, sizeof(T) * size_t(tail));
    } else {
        for (int32_t i = 0; i < tail; ++i)
            m_items[index + i] = m_items[index + k + i];
    }
    m_size = int16_t(m_size - k);
}

template <class T>
bool CGrowArray<T>::Assign(const CGrowArray& other)
{
    if (this == &other)
        return true;
    if (!SetSize(other.m_size))
        return false;
    if constexpr (kRaw) {
        if (m_size)
            memcpy(static_cast<void*>(m_items), other.m_items, sizeof(T) * size_t(m_size));
    } else {
        for (int32_t i = 0; i < m_size; ++i)
            m_items[i] = other.m_items[i];
    }
    return true;
}
