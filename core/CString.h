#pragma once
// The engine's one string type: 8-bit text in a reference-counted, copy-on-write heap
// block. Every empty string shares one static block, so empty strings cost nothing.

#include <cstdarg>
#include <cstdint>
#include <new>

// Heap block of a string. Allocated with room for capacity + 4 text bytes, so the
// terminating zero always fits.
struct CStringBlock {
    int16_t refs;     // strings pointing here; 0 only for the static empty block
    int32_t length;   // characters, not counting the terminating zero
    int32_t capacity; // size of the text area, a multiple of 16
    char text[4];

    // The text runs past the declared four bytes into the rest of the allocation;
    // index it through a plain pointer so that bounds checks see the real extent.
    char* Text() { return std::launder(text); }
    const char* Text() const { return std::launder(text); }
};

// The block of every empty string: never counted, never freed.
extern CStringBlock EmptyStringBlock;

class CString {
public:
    static constexpr int32_t kMaxLength = 65535;  // characters a string can hold
    static constexpr int16_t kMaxShares = 32767;  // strings that can share a block
    static constexpr int32_t kFormatLimit = 1023; // characters Format produces at most

    constexpr CString() noexcept : m_block(&EmptyStringBlock) {}
    // From a C text; n = -1 measures it (modulo 65536). A null text or n = 0 gives the
    // empty string. The text ends at the first zero byte among the n copied.
    CString(const char* text, int32_t n = -1);
    // count copies of ch; for ch = 0 an empty string owning a block of that capacity.
    CString(char ch, int32_t count);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* text) { return Assign(text); }

    CString& Assign(const char* text, int32_t n = -1);
    CString& Assign(const CString& other) { return *this = other; }

    // ---- changing (each gives the string its own block first) ----
    CString& SetCapacity(int32_t n); // rounded up to 16; grows and shrinks
    CString& MakeUnique();
    CString& Append(const char* text, int32_t n = -1);
    CString& Append(const CString& other) { return Append(other.GetText(), other.GetLength()); }
    CString& Append(char ch) { return Append(&ch, 1); }
    CString& operator+=(const CString& other) { return Append(other); }
    CString& operator+=(const char* text) { return Append(text); }
    CString& operator+=(char ch) { return Append(ch); }
    // Inserts before the character at pos (0..length).
    CString& Insert(int32_t pos, const char* text, int32_t n = -1);
    CString& Insert(int32_t pos, const CString& other) { return Insert(pos, other.GetText(), other.GetLength()); }
    // Removes count characters at pos; -1 or past the end removes to the end.
    CString& Delete(int32_t pos, int32_t count = -1);
    CString& TrimLeft();  // blanks and tabs; an all-blank string stays as it is
    CString& TrimRight();
    CString& Trim() { TrimRight(); return TrimLeft(); }
    CString& MakeLower(); // ASCII letters only

    // Direct writing into a pre-sized string: GetBuffer makes the block unique and hands
    // out its text area (capacity + 1 bytes; null for a string without a block);
    // ReleaseBuffer sets the length, measuring it when n is -1.
    char* GetBuffer();
    void ReleaseBuffer(int32_t n = -1);

    // ---- reading ----
    int32_t GetLength() const { return m_block->length; }
    int32_t GetCapacity() const { return m_block->capacity; }
    bool IsEmpty() const { return m_block->length == 0; }
    const char* GetText() const { return m_block->Text(); }
    const char* c_str() const { return m_block->Text(); }
    char operator[](int32_t i) const { return m_block->Text()[i]; }
    // True when both strings use the same block (copies share until one is changed).
    bool SharesBlockWith(const CString& other) const { return m_block == other.m_block; }
    bool UsesEmptyBlock() const { return m_block == &EmptyStringBlock; }

    // Substring from start, count characters (-1: to the end), cut before the first stop
    // character when stop is not 0.
    void Mid(CString& result, int32_t start, int32_t count = -1, char stop = 0) const;
    CString Mid(int32_t start, int32_t count = -1, char stop = 0) const;
    CString Left(int32_t count) const { return Mid(0, count); }

    int32_t FindChar(char ch, int32_t start = 0) const;        // -1 when absent; 0 finds the end
    int32_t Find(const char* pattern, int32_t start = 0) const; // "" is found at start
    int32_t FindNoCase(const char* pattern, int32_t start = 0) const; // "" is never found

    // printf-style, at most 1023 characters (longer output is cut). Returns the
    // characters produced, -1 when the format fails (the string is then empty).
    int32_t Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int32_t FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    // strcmp-like; a null text compares as "".
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const; // ASCII letters fold

    friend bool operator==(const CString& a, const CString& b);
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b.GetText()) < 0; }

    friend CString operator+(char a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const CString& a, const CString& b);

private:
    struct Concat {}; // tag: build a fresh block from two parts
    CString(Concat, const char* a, int32_t na, const char* b, int32_t nb);

    void Release();
    bool Overlaps(const char* text, int32_t n) const;

    CStringBlock* m_block;
};

// ASCII-only, locale-independent case helpers shared by the string code.
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
int AsciiCompareNoCase(const char* a, const char* b);
int AsciiCompareNoCase(const char* a, const char* b, int32_t n);

extern const CString EmptyString;
