/*
 * Copies share a block by raising its count, and changing methods unshare it first through
 * MakeUnique, directly or via SetCapacity, so other copies never see the change. Lengths are
 * clamped to kMaxLength and capacities rounded up to 16. A failed allocation aborts the program,
 * so a string's block pointer is never null. Text that lies inside the string's own block is
 * copied into a temporary string first, because resizing may move or free the block.
 */
#include "core/CString.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// All fields are zero: length and capacity 0 and a zero first text byte, so every empty string
// reads as a terminated empty text.
CStringBlock EmptyStringBlock = {0, 0, 0, {0, 0, 0, 0}};

// constinit makes this constant-initialized, so static initializers in other files can already use
// it.
constinit const CString EmptyString;

namespace {

// For example, 20 rounds to 32, and 70000 is first cut to 65535, which rounds to 65536; zero or
// less means no block.
int32_t RoundCapacity(int32_t n)
{
    if (n <= 0)
        return 0;
    if (n > CString::kMaxLength)
        n = CString::kMaxLength;
    return (n + 15) & ~15;
}

// Lengths measured from C texts wrap at 65536, as the string holds 16-bit lengths.
int32_t Measure(const char* text)
{
    return text ? int32_t(strlen(text) & 0xFFFF) : 0;
}

// Never returns, so the allocation helpers below never hand a null block to their callers.
[[noreturn]] void OutOfMemory()
{
    fputs("Out of memory for a string.\n", stderr);
    abort();
}

CStringBlock* NewBlock(int32_t capacity)
{
    // Capacity plus 4 spare bytes, so the terminating zero fits even when the text fills the
    // capacity.
    void* p = malloc(offsetof(CStringBlock, text) + size_t(capacity) + 4);
    if (!p)
        OutOfMemory();
    CStringBlock* b = static_cast<CStringBlock*>(p);
    b->refs = 1;
    b->length = 0;
    b->capacity = capacity;
    b->Text()[0] = 0;
    return b;
}

CStringBlock* ResizeBlock(CStringBlock* b, int32_t capacity)
{
    // realloc may move the block, so callers must use the returned pointer; text pointers into the
    // old block are dead.
    void* p = realloc(b, offsetof(CStringBlock, text) + size_t(capacity) + 4);
    if (!p)
        OutOfMemory();
    CStringBlock* nb = static_cast<CStringBlock*>(p);
    nb->capacity = capacity;
    return nb;
}

} // namespace

// Folded bytes compare as unsigned values, so bytes above 127 sort after ASCII; the loop stops at
// the first difference or at a zero both share.
int AsciiCompareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
}

// The same rule over at most n characters; a zero that both share before n ends the comparison as
// equal.
int AsciiCompareNoCase(const char* a, const char* b, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(a[i]));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
    return 0;
}

// ---- construction --------------------------------------------------------------

CString::CString(const char* text, int32_t n) : m_block(&EmptyStringBlock)
{
    if (!text)
        return;
    Assign(text, n);
}

CString::CString(char ch, int32_t count) : m_block(&EmptyStringBlock)
{
    if (count <= 0)
        return;
    if (count > kMaxLength)
        count = kMaxLength;
    SetCapacity(count);
    // For ch = 0 the block is allocated but the length stays 0, which gives a reserved empty
    // string.
    if (ch) {
        memset(m_block->Text(), ch, size_t(count));
        m_block->length = count;
    }
    m_block->Text()[m_block->length] = 0;
}

CString::CString(const CString& other) : m_block(other.m_block)
{
    if (m_block == &EmptyStringBlock)
        return;
    if (m_block->refs >= kMaxShares) {
        // The count cannot go higher without wrapping: take a private copy instead.
        m_block = NewBlock(other.m_block->capacity);
        memcpy(m_block->Text(), other.m_block->Text(), size_t(other.m_block->length) + 1);
        m_block->length = other.m_block->length;
        return;
    }
    ++m_block->refs;
}

CString::CString(CString&& other) noexcept : m_block(other.m_block)
{
    // The source falls back to the empty block, so its destructor frees nothing.
    other.m_block = &EmptyStringBlock;
}

CString::~CString()
{
    Release();
}

void CString::Release()
{
    if (m_block != &EmptyStringBlock) {
        // Only the last owner frees the block; because the string then points at the empty block,
        // a second Release does nothing.
        if (--m_block->refs <= 0)
            free(m_block);
        m_block = &EmptyStringBlock;
    }
}

bool CString::Overlaps(const char* text, int32_t n) const
{
    if (m_block == &EmptyStringBlock || !text)
        return false;
    const char* begin = m_block->Text();
    // The range spans the whole text area with its 4 spare bytes, so any pointer into the block
    // counts, even one past the length.
    const char* end = begin + m_block->capacity + 4;
    // Compare as integers: the pointers may belong to unrelated objects.
    uintptr_t t = reinterpret_cast<uintptr_t>(text);
    return t < reinterpret_cast<uintptr_t>(end) && t + uintptr_t(n) > reinterpret_cast<uintptr_t>(begin);
}

CString& CString::operator=(const CString& other)
{
    if (m_block != other.m_block) {
        // Going through a copy applies the copy constructor's kMaxShares rule before the copy's
        // block is taken over; an already shared block needs nothing.
        CString copy(other);
        Release();
        m_block = copy.m_block;
        copy.m_block = &EmptyStringBlock;
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept
{
    if (this != &other) {
        Release();
        m_block = other.m_block;
        other.m_block = &EmptyStringBlock;
    }
    return *this;
}

CString& CString::Assign(const char* text, int32_t n)
{
    if (text == m_block->Text() && m_block != &EmptyStringBlock)
        return *this;
    if (n < 0)
        n = Measure(text);
    if (n == 0 || !text) {
        Release();
        return *this;
    }
    if (n > kMaxLength)
        n = kMaxLength;
    if (Overlaps(text, n)) {
        CString copy(text, n); // our block may move while it is resized
        return *this = static_cast<CString&&>(copy);
    }
    SetCapacity(n);
    memcpy(m_block->Text(), text, size_t(n));
    m_block->Text()[n] = 0;
    // The length is measured after copying, so the text ends at the first zero byte among the n
    // copied; for example, n = 5 over "ab", a zero byte and "cd" gives length 2.
    m_block->length = int32_t(strlen(m_block->Text()));
    return *this;
}

// ---- changing ------------------------------------------------------------------

CString& CString::MakeUnique()
{
    if (m_block == &EmptyStringBlock || m_block->refs <= 1)
        return *this;
    // This makes a private copy of the same capacity; the old block keeps its other owners, so its
    // count only drops.
    CStringBlock* b = NewBlock(m_block->capacity);
    b->length = m_block->length;
    memcpy(b->Text(), m_block->Text(), size_t(m_block->length));
    b->Text()[b->length] = 0;
    --m_block->refs;
    m_block = b;
    return *this;
}

CString& CString::SetCapacity(int32_t n)
{
    // Unsharing first means a resize never touches text that another copy still uses.
    MakeUnique();
    int32_t c = RoundCapacity(n);
    if (c == m_block->capacity)
        return *this;
    if (m_block == &EmptyStringBlock) {
        if (c != 0)
            m_block = NewBlock(c);
        return *this;
    }
    if (c == 0) {
        Release();
        return *this;
    }
    CStringBlock* b = ResizeBlock(m_block, c);
    m_block = b;
    // Shrinking below the length cuts the text at the new capacity.
    if (b->length > c) {
        b->length = c;
        b->Text()[c] = 0;
    }
    return *this;
}

CString& CString::Append(const char* text, int32_t n)
{
    if (n < 0)
        n = Measure(text);
    if (n == 0 || !text)
        return *this;
    int32_t old = m_block->length;
    // The append is cut so the total stays within kMaxLength; for example, length 65530 plus 10
    // characters appends only 5.
    if (n > kMaxLength - old)
        n = kMaxLength - old;
    if (n <= 0)
        return *this;
    if (Overlaps(text, n)) {
        CString copy(Concat{}, text, n, nullptr, 0); // survives our block's move
        return Append(copy.GetText(), n);
    }
    SetCapacity(old + n);
    memcpy(m_block->Text() + old, text, size_t(n));
    m_block->length = old + n;
    m_block->Text()[m_block->length] = 0;
    return *this;
}

CString& CString::Insert(int32_t pos, const char* text, int32_t n)
{
    if (n < 0)
        n = Measure(text);
    if (n == 0 || !text)
        return *this;
    int32_t old = m_block->length;
    if (pos < 0 || pos > old)
        return *this;
    if (n > kMaxLength - old)
        n = kMaxLength - old;
    if (n <= 0)
        return *this;
    if (Overlaps(text, n)) {
        CString copy(Concat{}, text, n, nullptr, 0);
        return Insert(pos, copy.GetText(), n);
    }
    SetCapacity(old + n);
    // Moves the tail with its terminating zero (the + 1) n places right to open the gap.
    memmove(m_block->Text() + pos + n, m_block->Text() + pos, size_t(old - pos) + 1);
    memcpy(m_block->Text() + pos, text, size_t(n));
    m_block->length = old + n;
    return *this;
}

CString& CString::Delete(int32_t pos, int32_t count)
{
    int32_t len = m_block->length;
    if (count == 0 || pos < 0 || pos >= len)
        return *this;
    // For example, length 10, pos 7 and count 5 or -1 both remove the last 3 characters.
    if (count < 0 || count > len - pos)
        count = len - pos;
    MakeUnique();
    // count can equal the length only when pos is 0, so the whole text goes and the string returns
    // to the empty block.
    if (count == len) {
        Release();
        return *this;
    }
    // The tail moves left with its terminating zero; SetCapacity then shrinks the block to fit.
    memmove(m_block->Text() + pos, m_block->Text() + pos + count, size_t(len - pos - count) + 1);
    m_block->length = len - count;
    SetCapacity(m_block->length);
    return *this;
}

CString& CString::TrimLeft()
{
    int32_t i = 0;
    while (i < m_block->length && (m_block->Text()[i] == ' ' || m_block->Text()[i] == '\t'))
        ++i;
    // The i < length test leaves an all-blank string untouched; i > 0 skips Delete when there is
    // nothing to remove.
    if (i > 0 && i < m_block->length)
        Delete(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    int32_t i = m_block->length - 1;
    while (i >= 0 && (m_block->Text()[i] == ' ' || m_block->Text()[i] == '\t'))
        --i;
    // i falls below 0 only for an all-blank string, which is kept; otherwise everything after the
    // last non-blank character goes.
    if (i >= 0 && i < m_block->length - 1)
        Delete(i + 1);
    return *this;
}

CString& CString::MakeLower()
{
    MakeUnique();
    for (int32_t i = 0; i < m_block->length; ++i)
        m_block->Text()[i] = AsciiLower(m_block->Text()[i]);
    return *this;
}

char* CString::GetBuffer()
{
    if (m_block == &EmptyStringBlock)
        return nullptr; // the shared empty text must never be written
    // Unsharing before handing out the text keeps writes away from other copies.
    MakeUnique();
    return m_block->Text();
}

void CString::ReleaseBuffer(int32_t n)
{
    if (m_block == &EmptyStringBlock)
        return;
    MakeUnique();
    int32_t cap = m_block->capacity;
    // A length outside 0..capacity is measured instead, up to a zero or the capacity; the zero
    // written at n = capacity fits in the spare bytes.
    if (n < 0 || n > cap)
        n = int32_t(strnlen(m_block->Text(), size_t(cap)));
    m_block->length = n;
    m_block->Text()[n] = 0;
}

// ---- reading -------------------------------------------------------------------

void CString::Mid(CString& result, int32_t start, int32_t count, char stop) const
{
    result = Mid(start, count, stop);
}

CString CString::Mid(int32_t start, int32_t count, char stop) const
{
    int32_t len = m_block->length;
    if (start < 0)
        start = 0;
    // count is clamped before the start check, so a start past the end gives a count of 0 or less
    // and the empty string.
    if (count < 0 || count > len - start)
        count = len - start;
    if (count <= 0 || start >= len)
        return CString();
    if (stop) {
        // The search covers the whole rest of the string, so a stop beyond count changes nothing;
        // for example, Mid(0, -1, '=') on "key=value" finds '=' at 3 and gives "key".
        const void* hit = memchr(m_block->Text() + start, stop, size_t(len - start));
        if (hit) {
            int32_t d = int32_t(static_cast<const char*>(hit) - (m_block->Text() + start));
            if (d < count)
                count = d;
        }
        if (count == 0)
            return CString();
    }
    return CString(Concat{}, m_block->Text() + start, count, nullptr, 0);
}

int32_t CString::FindChar(char ch, int32_t start) const
{
    int32_t len = m_block->length;
    if (start < 0)
        start = 0;
    if (start > len)
        return -1;
    if (!ch)
        return len;
    const void* hit = memchr(m_block->Text() + start, ch, size_t(len - start));
    return hit ? int32_t(static_cast<const char*>(hit) - m_block->Text()) : -1;
}

int32_t CString::Find(const char* pattern, int32_t start) const
{
    int32_t len = m_block->length;
    if (start < 0)
        start = 0;
    if (start > len || !pattern)
        return -1;
    int32_t n = int32_t(strlen(pattern));
    // An empty pattern matches at start, since i + 0 <= len holds there.
    for (int32_t i = start; i + n <= len; ++i)
        if (memcmp(m_block->Text() + i, pattern, size_t(n)) == 0)
            return i;
    return -1;
}

int32_t CString::FindNoCase(const char* pattern, int32_t start) const
{
    int32_t len = m_block->length;
    if (start < 0)
        start = 0;
    // Unlike Find, this refuses an empty pattern; a start past the end just skips the loop.
    if (!pattern || !*pattern)
        return -1;
    int32_t n = int32_t(strlen(pattern));
    for (int32_t i = start; i + n <= len; ++i)
        if (AsciiCompareNoCase(m_block->Text() + i, pattern, n) == 0)
            return i;
    return -1;
}

int32_t CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t r = FormatV(format, args);
    va_end(args);
    return r;
}

int32_t CString::FormatV(const char* format, va_list args)
{
    if (!format) {
        Assign("");
        return 0;
    }
    char buffer[kFormatLimit + 1];
    // vsnprintf cuts the output to the buffer but returns the full length it would have had, hence
    // the clamp below.
    int r = vsnprintf(buffer, sizeof buffer, format, args);
    if (r < 0) {
        Release();
        return -1;
    }
    Assign(buffer);
    return r > kFormatLimit ? kFormatLimit : r;
}

int CString::Compare(const char* text) const
{
    int r = strcmp(m_block->Text(), text ? text : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* text) const
{
    return AsciiCompareNoCase(m_block->Text(), text ? text : "");
}

bool operator==(const CString& a, const CString& b)
{
    // A shared block means the strings are equal without reading any text; different lengths
    // settle it without a compare.
    if (a.m_block == b.m_block)
        return true;
    return a.m_block->length == b.m_block->length && a.Compare(b.GetText()) == 0;
}

// ---- concatenation -------------------------------------------------------------

CString::CString(Concat, const char* a, int32_t na, const char* b, int32_t nb) : m_block(&EmptyStringBlock)
{
    // Each part is clamped so the total stays within kMaxLength; for example, na = 65000 and nb =
    // 1000 keep only 535 bytes of b.
    if (na > kMaxLength)
        na = kMaxLength;
    if (nb > kMaxLength - na)
        nb = kMaxLength - na;
    int32_t total = na + nb;
    if (total <= 0)
        return;
    m_block = NewBlock(RoundCapacity(total));
    if (na)
        memcpy(m_block->Text(), a, size_t(na));
    if (nb)
        memcpy(m_block->Text() + na, b, size_t(nb));
    m_block->length = total;
    m_block->Text()[total] = 0;
}

// Parts are taken up to their first zero byte, C texts measured modulo 65536.
static int32_t PartLength(const CString& s)
{
    return int32_t(strlen(s.GetText()));
}

CString operator+(char a, const CString& b)
{
    // A zero char contributes no byte, so it leaves b's text unchanged.
    return CString(CString::Concat{}, &a, a ? 1 : 0, b.GetText(), PartLength(b));
}

CString operator+(const CString& a, char b)
{
    return CString(CString::Concat{}, a.GetText(), PartLength(a), &b, b ? 1 : 0);
}

CString operator+(const char* a, const CString& b)
{
    return CString(CString::Concat{}, a, Measure(a), b.GetText(), PartLength(b));
}

CString operator+(const CString& a, const char* b)
{
    return CString(CString::Concat{}, a.GetText(), PartLength(a), b, Measure(b));
}

CString operator+(const CString& a, const CString& b)
{
    return CString(CString::Concat{}, a.GetText(), PartLength(a), b.GetText(), PartLength(b));
}
