#pragma once
// A resource's bytes in place inside its pack, for readers with formats of their own.

#include <cstdint>

struct RawData {
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    bool IsEmpty() const { return data == nullptr; }
};
