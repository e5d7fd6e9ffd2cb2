/*
 * Implements the three streams. The reader assembles little-endian values and NUL-ended strings
 * from a block, the writer stores them, and the sizer only adds up their byte counts. Reader and
 * writer check every transfer with Reserve, and the sizer checks with Count; each sets the sticky
 * error on the first transfer that does not fit. StoredLength gives writer and sizer one string
 * length, so a size counted first matches the bytes written later.
 */
#include "core/Stream.h"

#include <cstring>

namespace {
// Characters a string stores: up to its first NUL, so that sizer and writer agree.
uint32_t StoredLength(const CString& s)
{
    const char* text = s.GetText();
    uint32_t n = static_cast<uint32_t>(s.GetLength());
    // Example: a string of length 4 holding "ab", a NUL and "c" stores 2 characters and, with the
    // terminator, takes 3 bytes.
    const void* nul = std::memchr(text, 0, n);
    return nul ? static_cast<uint32_t>(static_cast<const char*>(nul) - text) : n;
}
} // namespace

bool CStream::Reserve(uint32_t n)
{
    if (m_error)
        return false;
    // Written as a subtraction: position never exceeds size, so this cannot wrap.
    if (n > m_size - m_position) {
        m_error = 1;
        return false;
    }
    return true;
}

// ---- CMemReader -------------------------------------------------------------------

void CMemReader::SetBlock(const void* data, uint32_t size)
{
    m_data = static_cast<const uint8_t*>(data);
    // A null block gets size 0, so every later read fails in Reserve.
    m_size = data ? size : 0;
    m_position = 0;
    m_error = 0;
}

uint32_t CMemReader::ReadLE(uint32_t n)
{
    uint32_t value = 0;
    // Bytes 0x34 then 0x12 give 0x1234.
    for (uint32_t i = 0; i < n; ++i)
        value |= static_cast<uint32_t>(m_data[m_position + i]) << (8 * i);
    m_position += n;
    return value;
}

template <class T>
bool CMemReader::Read(T* value)
{
    constexpr uint32_t n = sizeof(T);
    if (!Reserve(n))
        return false;
    *value = static_cast<T>(ReadLE(n));
    return true;
}

bool CMemReader::SerializeString(CString* value)
{
    if (m_error)
        return false;
    const uint8_t* start = m_data + m_position;
    uint32_t left = m_size - m_position;
    // With nothing left the pointer may be null, so memchr is not called.
    const void* nul = left ? std::memchr(start, 0, left) : nullptr;
    // A block that ends before any NUL fails the stream.
    if (!nul) {
        Fail();
        return false;
    }
    uint32_t length = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - start);
    // No string of the program is longer; a longer one can only come from a damaged file.
    if (length > static_cast<uint32_t>(CString::kMaxLength)) {
        Fail();
        return false;
    }
    if (length == 0)
        *value = CString();
    else
        *value = CString(reinterpret_cast<const char*>(start), static_cast<int32_t>(length));
    // The position moves past the NUL as well.
    m_position += length + 1;
    return true;
}

bool CMemReader::SerializeChar(int8_t* value) { return Read(value); }
bool CMemReader::SerializeShort(int16_t* value) { return Read(value); }
bool CMemReader::SerializeLong(int32_t* value) { return Read(value); }
bool CMemReader::SerializeByte(uint8_t* value) { return Read(value); }
bool CMemReader::SerializeWord(uint16_t* value) { return Read(value); }
bool CMemReader::SerializeDword(uint32_t* value) { return Read(value); }

bool CMemReader::SkipTo(uint32_t position)
{
    if (m_error)
        return false;
    // The target usually comes from the file itself: one past the block is damage.
    if (position > m_size) {
        Fail();
        return false;
    }
    // A target behind the position leaves it where it is and still succeeds.
    if (position > m_position)
        m_position = position;
    return true;
}

// ---- CMemWriter -------------------------------------------------------------------

void CMemWriter::SetBlock(void* data, uint32_t size)
{
    m_data = static_cast<uint8_t*>(data);
    m_size = data ? size : 0;
    m_position = 0;
    m_error = 0;
}

bool CMemWriter::WriteLE(uint32_t value, uint32_t n)
{
    if (!Reserve(n))
        return false;
    for (uint32_t i = 0; i < n; ++i)
        m_data[m_position + i] = static_cast<uint8_t>(value >> (8 * i));
    m_position += n;
    return true;
}

bool CMemWriter::SerializeString(CString* value)
{
    uint32_t length = StoredLength(*value);
    // Room is checked for the characters and the terminator together.
    if (!Reserve(length + 1))
        return false;
    std::memcpy(m_data + m_position, value->GetText(), length);
    m_data[m_position + length] = 0;
    m_position += length + 1;
    return true;
}

bool CMemWriter::SerializeChar(int8_t* value) { return WriteLE(static_cast<uint8_t>(*value), 1); }
bool CMemWriter::SerializeShort(int16_t* value) { return WriteLE(static_cast<uint16_t>(*value), 2); }
bool CMemWriter::SerializeLong(int32_t* value) { return WriteLE(static_cast<uint32_t>(*value), 4); }
bool CMemWriter::SerializeByte(uint8_t* value) { return WriteLE(*value, 1); }
bool CMemWriter::SerializeWord(uint16_t* value) { return WriteLE(*value, 2); }
bool CMemWriter::SerializeDword(uint32_t* value) { return WriteLE(*value, 4); }
// The writer does not move; it only reports whether the stream already failed.
bool CMemWriter::SkipTo(uint32_t) { return !m_error; }

// ---- CStreamSizer -----------------------------------------------------------------

bool CStreamSizer::Count(uint32_t n)
{
    if (m_error)
        return false;
    // The check is written as a subtraction so that the sum cannot wrap.
    if (n > UINT32_MAX - m_size) {
        Fail();
        return false;
    }
    m_size += n;
    // Position follows the count, so Remaining stays 0 for the sizer.
    m_position += n;
    return true;
}

// One extra byte counts the NUL the writer appends.
bool CStreamSizer::SerializeString(CString* value) { return Count(StoredLength(*value) + 1); }
bool CStreamSizer::SerializeChar(int8_t*) { return Count(1); }
bool CStreamSizer::SerializeShort(int16_t*) { return Count(2); }
bool CStreamSizer::SerializeLong(int32_t*) { return Count(4); }
bool CStreamSizer::SerializeByte(uint8_t*) { return Count(1); }
bool CStreamSizer::SerializeWord(uint16_t*) { return Count(2); }
bool CStreamSizer::SerializeDword(uint32_t*) { return Count(4); }
bool CStreamSizer::SkipTo(uint32_t) { return !m_error; }
