#pragma once
// Two-way serialisation: every persistent record has one Serialize routine that runs
// through a CStream. CMemReader fills variables from a block, CMemWriter writes them into
// one, CStreamSizer only counts the bytes a write would take. Values are little-endian,
// byte by byte, unaligned; strings are their characters and one NUL. The first transfer
// that does not fit sets a sticky error after which nothing more moves.

#include <cstdint>

#include "core/CString.h"

class CStream {
public:
    static constexpr int32_t kWriteVersion = 9; // archive version of everything written

    CStream() = default;
    virtual ~CStream() = default;
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    virtual bool IsStoring() const = 0;
    // Each transfer moves one value and returns false when it did not (this one or an
    // earlier one failed): loops driven by counts from a file stop on the first false.
    virtual bool SerializeString(CString* value) = 0;
    virtual bool SerializeChar(int8_t* value) = 0;
    virtual bool SerializeShort(int16_t* value) = 0;
    virtual bool SerializeLong(int32_t* value) = 0;
    virtual bool SerializeByte(uint8_t* value) = 0;
    virtual bool SerializeWord(uint16_t* value) = 0;
    virtual bool SerializeDword(uint32_t* value) = 0;
    // Moves ahead to an absolute position (reader only); never backwards.
    virtual bool SkipTo(uint32_t position) = 0;

    bool HasError() const { return m_error != 0; }
    uint8_t Error() const { return m_error; }
    // Reader and writer: the block's length. Sizer: the bytes counted so far.
    uint32_t Size() const { return m_size; }
    uint32_t Position() const { return m_position; }
    // Bytes left in the block (0 for the sizer and after an error). Readers check a count
    // from a file against it before looping over that many records.
    uint32_t Remaining() const { return m_error ? 0 : m_size - m_position; }
    int32_t Version() const { return m_version; }
    void SetVersion(int32_t version) { m_version = version; }
    // A Serialize routine that finds a stored value impossible (a count no record can
    // hold) fails the stream itself, as a short block would.
    void Fail() { m_error = 1; }

protected:
    // True when n more bytes fit; otherwise the stream fails. Never overflows.
    bool Reserve(uint32_t n);

    uint8_t m_error = 0;
    uint32_t m_size = 0;
    uint32_t m_position = 0; // always <= m_size for reader and writer
    int32_t m_version = kWriteVersion;
};

class CMemReader : public CStream {
public:
    CMemReader() = default;
    CMemReader(const void* data, uint32_t size) { SetBlock(data, size); }
    // Starts over on a new block (position 0, error cleared).
    void SetBlock(const void* data, uint32_t size);

    bool IsStoring() const override { return false; }
    bool SerializeString(CString* value) override;
    bool SerializeChar(int8_t* value) override;
    bool SerializeShort(int16_t* value) override;
    bool SerializeLong(int32_t* value) override;
    bool SerializeByte(uint8_t* value) override;
    bool SerializeWord(uint16_t* value) override;
    bool SerializeDword(uint32_t* value) override;
    // A target beyond the block's end fails the stream.
    bool SkipTo(uint32_t position) override;

private:
    uint32_t ReadLE(uint32_t n); // after Reserve(n)
    template <class T>
    bool Read(T* value); // sizeof(T) bytes, little-endian

    const uint8_t* m_data = nullptr;
};

class CMemWriter : public CStream {
public:
    CMemWriter() = default;
    CMemWriter(void* data, uint32_t size) { SetBlock(data, size); }
    void SetBlock(void* data, uint32_t size);

    bool IsStoring() const override { return true; }
    bool SerializeString(CString* value) override;
    bool SerializeChar(int8_t* value) override;
    bool SerializeShort(int16_t* value) override;
    bool SerializeLong(int32_t* value) override;
    bool SerializeByte(uint8_t* value) override;
    bool SerializeWord(uint16_t* value) override;
    bool SerializeDword(uint32_t* value) override;
    bool SkipTo(uint32_t position) override; // does nothing

private:
    bool WriteLE(uint32_t value, uint32_t n);

    uint8_t* m_data = nullptr;
};

class CStreamSizer : public CStream {
public:
    bool IsStoring() const override { return true; }
    bool SerializeString(CString* value) override;
    bool SerializeChar(int8_t* value) override;
    bool SerializeShort(int16_t* value) override;
    bool SerializeLong(int32_t* value) override;
    bool SerializeByte(uint8_t* value) override;
    bool SerializeWord(uint16_t* value) override;
    bool SerializeDword(uint32_t* value) override;
    bool SkipTo(uint32_t position) override; // does nothing

private:
    bool Count(uint32_t n);
};
