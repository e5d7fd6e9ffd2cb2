#pragma once
// Plain reallocated array of raw elements whose capacity moves in blocks of 2^shift.
// Elements are moved as bytes, so only trivially copyable types are allowed.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <class T>
class CBlockArray {
    static_assert(std::is_trivially_copyable_v<T>, "CBlockArray moves its elements as bytes");

public:
    explicit CBlockArray(int32_t shift = 2) : m_mask((1 << shift) - 1), m_shift(shift) {}
    CBlockArray(const CBlockArray& other) : m_mask(other.m_mask), m_shift(other.m_shift) { CopyFrom(other); }
    CBlockArray& operator=(const CBlockArray& other)
    {
        if (this != &other) {
            Free();
            m_mask = other.m_mask;
            m_shift = other.m_shift;
            CopyFrom(other);
        }
        return *this;
    }
    ~CBlockArray() { Free(); }

    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetShift() const { return m_shift; }
    T* GetData() { return m_items; }
    const T* GetData() const { return m_items; }
    T& operator[](int32_t i) { return m_items[i]; }
    const T& operator[](int32_t i) const { return m_items[i]; }
    T* begin() { return m_items; }
    T* end() { return m_items + m_count; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_count; }

    // Sets the count to n; the capacity becomes n rounded up to a whole block. New slots
    // are not cleared. False, with the array unchanged, when memory runs out.
    bool SetSize(int32_t n)
    {
        if (n < 0 || n > INT32_MAX - m_mask)
            return false;
        int32_t capacity = (n + m_mask) & ~m_mask;
        if (capacity != m_capacity) {
            if (capacity == 0) {
                free(m_items);
                m_items = nullptr;
            } else {
                void* p = realloc(static_cast<void*>(m_items), sizeof(T) * size_t(capacity));
                if (!p)
                    return false;
                m_items = static_cast<T*>(p);
            }
            m_capacity = capacity;
        }
        m_count = n;
        return true;
    }

    bool Append(const T& element)
    {
        T copy(element); // the element may live in our own storage
        if (!SetSize(m_count + 1))
            return false;
        memcpy(static_cast<void*>(m_items + m_count - 1), &copy, sizeof(T));
        return true;
    }

    void Free()
    {
        free(static_cast<void*>(m_items));
        m_items = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

private:
    void CopyFrom(const CBlockArray& other)
    {
        if (other.m_count && SetSize(other.m_count))
            memcpy(static_cast<void*>(m_items), other.m_items, sizeof(T) * size_t(m_count));
    }

    T* m_items = nullptr;
    int32_t m_mask;
    int32_t m_shift;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};
