#pragma once
// The program's two-pass save of a record: count with the sizer, then write into a block of
// exactly that size. A writer that fails or stops short of the count fails the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Stream.h"

namespace TestSupport {

template <class Record>
std::vector<uint8_t> Serialized(Record& record)
{
    CStreamSizer sizer;
    record.Serialize(sizer);
    std::vector<uint8_t> block(sizer.Size());
    CMemWriter writer(block.data(), static_cast<uint32_t>(block.size()));
    record.Serialize(writer);
    EXPECT_FALSE(writer.HasError());
    EXPECT_EQ(writer.Position(), sizer.Size()) << "sizer and writer disagree";
    return block;
}

} // namespace TestSupport
