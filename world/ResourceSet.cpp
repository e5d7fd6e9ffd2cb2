/*
 * Keeps the running world's resource key list in file-level state and implements resource sets as
 * arrays of 32-bit amounts indexed by that list. ResourceWorld::Bind copies the keys and marks the
 * world bound. Every key lookup and name read then goes through this shared state, while the
 * constructor reads it only once, to pick its size. While unbound, lookups by key fall back to
 * three fixed positions. Arithmetic and comparisons work position by position over the positions
 * both sets hold, widening to 64 bits and clamping back.
 */
#include "world/ResourceSet.h"

#include "core/Clamp.h"
#include "core/Stream.h"
#include "world/StreamUtil.h"

namespace {

// Entry i is the key of position i in sets sized while this list is bound.
CGrowArray<uint32_t> g_worldKeys;
// Kept apart from the key count, so Bind(nullptr, 0) still counts as bound, and sets made then
// have no positions at all.
bool g_worldBound = false;

// Widened before negating, so INT32_MIN gives 2147483648 instead of overflowing.
int64_t Abs64(int32_t value)
{
    return value < 0 ? -int64_t(value) : int64_t(value);
}

// Without a world: "metl" 1, "ston" 2, anything else 0.
int32_t DefaultIndex(uint32_t key)
{
    if (key == kResMetal)
        return 1;
    if (key == kResStone)
        return 2;
    return 0;
}

} // namespace

namespace ResourceWorld {

void Bind(const uint32_t* keys, int32_t count)
{
    g_worldKeys.SetSize(0);
    if (keys && count > 0)
        g_worldKeys.Append(keys, count);
    g_worldBound = true;
}

void Unbind()
{
    g_worldKeys.SetSize(0);
    g_worldBound = false;
}

bool IsBound()
{
    return g_worldBound;
}

int32_t Count()
{
    return g_worldKeys.GetSize();
}

uint32_t Key(int32_t i)
{
    return (i >= 0 && i < g_worldKeys.GetSize()) ? g_worldKeys[i] : 0;
}

} // namespace ResourceWorld

CResourceSet::CResourceSet()
{
    SetSize(ResourceWorld::IsBound() ? ResourceWorld::Count() : 3, 0);
}

CResourceSet::CResourceSet(const CResourceSet& other) : CGrowArray<int32_t>()
{
    Assign(other);
}

CResourceSet& CResourceSet::operator=(const CResourceSet& other)
{
    Assign(other);
    return *this;
}

bool CResourceSet::Assign(const CResourceSet& other)
{
    return CGrowArray<int32_t>::Assign(other);
}

uint32_t CResourceSet::KeyFromText(const char* text)
{
    uint32_t key = 0;
    // Stops at the first zero byte, so "go" gives the bytes 'g', 'o', 0, 0; a null text gives 0.
    for (int i = 0; text && i < 4 && text[i]; ++i)
        key |= uint32_t(uint8_t(text[i])) << (8 * i);
    return key;
}

int32_t CResourceSet::IndexOfKey(uint32_t key) const
{
    if (!ResourceWorld::IsBound())
        return DefaultIndex(key);
    const int32_t n = WorldSize();
    // Searched downward for the highest match. GetAmount searches upward, so with duplicate keys
    // the two can name different positions.
    for (int32_t i = n - 1; i >= 0; --i)
        if (ResourceWorld::Key(i) == key)
            return i;
    // 0 is also the first position, so an unknown key reads the same as the first key.
    return 0;
}

CString CResourceSet::KeyName(int16_t index)
{
    uint32_t key;
    if (ResourceWorld::IsBound()) {
        // An index outside the bound list yields key 0, whose first byte is zero, so the name is
        // empty.
        key = ResourceWorld::Key(index);
    } else {
        static const uint32_t kDefaults[3] = {kResGold, kResMetal, kResStone};
        key = (index >= 0 && index < 3) ? kDefaults[index] : kResGold;
    }
    char text[5];
    for (int i = 0; i < 4; ++i)
        text[i] = char((key >> (8 * i)) & 0xFF);
    text[4] = 0;
    return CString(text); // a zero byte ends the name early
}

int32_t CResourceSet::Total() const
{
    // Summed in 64 bits and clamped once, so a total beyond the int32 range stops at its end.
    int64_t sum = 0;
    for (int32_t i = 0; i < GetSize(); ++i)
        sum += (*this)[i];
    return ClampToInt32(sum);
}

int32_t CResourceSet::GetAmount(uint32_t key) const
{
    if (!ResourceWorld::IsBound()) {
        int32_t i = DefaultIndex(key);
        // An unbound set can hold fewer than three positions, for example after loading a shorter
        // count, hence the size check.
        return i < GetSize() ? (*this)[i] : 0;
    }
    const int32_t n = WorldSize();
    for (int32_t i = 0; i < n; ++i)
        if (ResourceWorld::Key(i) == key)
            return (*this)[i];
    return 0;
}

void CResourceSet::SetAmount(uint32_t key, int32_t amount)
{
    if (!ResourceWorld::IsBound()) {
        // Unlike DefaultIndex, an unknown key maps to -1 here, so it writes nothing instead of
        // overwriting the first amount.
        int32_t i = -1;
        if (key == kResGold)
            i = 0;
        else if (key == kResMetal)
            i = 1;
        else if (key == kResStone)
            i = 2;
        if (i >= 0 && i < GetSize())
            (*this)[i] = amount;
        return;
    }
    const int32_t n = WorldSize();
    for (int32_t i = 0; i < n; ++i) {
        if (ResourceWorld::Key(i) == key) {
            (*this)[i] = amount;
            return;
        }
    }
}

int32_t CResourceSet::WorldSize() const
{
    // Taking the smaller size means a set made before a larger world was bound is never overread.
    // Positions beyond the key list are ignored by key lookups.
    return GetSize() < ResourceWorld::Count() ? GetSize() : ResourceWorld::Count();
}

int32_t CResourceSet::CommonSize(const CResourceSet& other) const
{
    return GetSize() < other.GetSize() ? GetSize() : other.GetSize();
}

CResourceSet& CResourceSet::Add(const CResourceSet& other)
{
    int32_t n = CommonSize(other);
    for (int32_t i = 0; i < n; ++i)
        (*this)[i] = ClampToInt32(int64_t((*this)[i]) + other[i]);
    return *this;
}

CResourceSet& CResourceSet::Subtract(const CResourceSet& other)
{
    int32_t n = CommonSize(other);
    for (int32_t i = 0; i < n; ++i)
        (*this)[i] = ClampCount(int64_t((*this)[i]) - other[i]);
    return *this;
}

CResourceSet& CResourceSet::Multiply(int32_t factor)
{
    // The sign of the factor is dropped, so multiplying by -2 doubles every amount.
    int64_t f = Abs64(factor);
    for (int32_t i = 0; i < GetSize(); ++i)
        (*this)[i] = ClampToInt32(int64_t((*this)[i]) * f);
    return *this;
}

CResourceSet& CResourceSet::Divide(int32_t divisor)
{
    if (divisor == 0)
        return *this;
    int64_t d = Abs64(divisor);
    for (int32_t i = 0; i < GetSize(); ++i)
        (*this)[i] = int32_t(int64_t((*this)[i]) / d);
    return *this;
}

// Returns how many times the cost fits: the smallest quotient over positions with a nonzero cost.
// For example, amounts {10, 7, 0} against cost {3, 2, 0} skip position 2, take quotients 3 and 3,
// and give 3. A quotient of 0 returns 0 at once. An all-zero cost leaves any false and gives 0, as
// does a negative smallest quotient.
int32_t CResourceSet::AffordableCount(const CResourceSet& cost) const
{
    bool any = false;
    int64_t minimum = 0;
    for (int32_t i = CommonSize(cost) - 1; i >= 0; --i) {
        if (cost[i] == 0)
            continue;
        int64_t quotient = int64_t((*this)[i]) / cost[i]; // wide: INT32_MIN / -1 stays defined
        if (quotient == 0)
            return 0;
        if (!any || quotient < minimum)
            minimum = quotient;
        any = true;
    }
    return minimum >= 1 ? ClampToInt32(minimum) : 0;
}

bool CResourceSet::AnyBelow(const CResourceSet& other) const
{
    int32_t n = CommonSize(other);
    for (int32_t i = 0; i < n; ++i)
        if ((*this)[i] < other[i])
            return true;
    return false;
}

// The test is strict at every common position. With no common positions it is true, as Covers is.
bool CResourceSet::AllAbove(const CResourceSet& other) const
{
    int32_t n = CommonSize(other);
    for (int32_t i = 0; i < n; ++i)
        if ((*this)[i] <= other[i])
            return false;
    return true;
}

bool CResourceSet::Covers(const CResourceSet& other) const
{
    return !AnyBelow(other);
}

void CResourceSet::Serialize(CStream& stream)
{
    uint32_t count = uint32_t(GetSize());
    if (!stream.SerializeDword(&count))
        return;
    if (!stream.IsStoring()) {
        // kMaxSize is checked before the cast, so a huge stored count cannot turn negative. A
        // failed SetSize also fails the stream.
        if (count > uint32_t(kMaxSize) || !SetSize(int32_t(count))) {
            FailStream(stream);
            return;
        }
    }
    // A short read stops here and leaves the later positions as SetSize left them.
    for (int32_t i = 0; i < GetSize(); ++i)
        if (!stream.SerializeLong(&(*this)[i]))
            return;
}
