#pragma once
// Amounts of the game's resources: treasuries, incomes, costs, losses, report lines.
// Position i holds the running world's i-th resource; outside a game there are three
// positions with the fixed keys "gold", "metl" and "ston".

#include <cstddef>
#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"

class CStream;

constexpr uint32_t kResGold = 0x646C6F67; // "gold"
constexpr uint32_t kResMetal = 0x6C74656D; // "metl"
constexpr uint32_t kResStone = 0x6E6F7473; // "ston"

// The running world's resource keys as the sets read them. The world container binds its
// key list when it becomes the running world and unbinds it when it goes.
namespace ResourceWorld {
void Bind(const uint32_t* keys, int32_t count); // copies the keys
void Unbind();
bool IsBound();
int32_t Count();          // 0 when unbound
uint32_t Key(int32_t i);  // 0 outside the list
} // namespace ResourceWorld

class CResourceSet : public CGrowArray<int32_t> {
public:
    // Sized to the running world (3 without one), every amount 0.
    CResourceSet();
    CResourceSet(const CResourceSet& other);
    CResourceSet& operator=(const CResourceSet& other);
    ~CResourceSet() override = default;

    bool Assign(const CResourceSet& other);
    // growStep -1 keeps the current step; new amounts are 0.
    bool SetSize(int32_t n, int32_t growStep = -1) { return CGrowArray<int32_t>::SetSize(n, growStep); }

    // The first four bytes of the text read little-endian (a shorter text ends in zeros).
    static uint32_t KeyFromText(const char* text);
    // Highest position whose world key is the key; 0 when none.
    int32_t IndexOfKey(uint32_t key) const;
    static CString KeyName(int16_t index);

    int32_t Total() const;
    // First position (upward) whose world key is the key; 0 when none. Without a world any
    // key other than "metl" and "ston" reads the first amount.
    int32_t GetAmount(uint32_t key) const;
    // First position whose world key is the key; an unknown key changes nothing.
    void SetAmount(uint32_t key, int32_t amount);

    // Position by position against a set of the same size; sums and products are held in
    // 32 bits, so they stop at the ends of its range instead of wrapping.
    CResourceSet& Add(const CResourceSet& other);
    CResourceSet& Subtract(const CResourceSet& other); // results below 0 become 0
    CResourceSet& Multiply(int32_t factor);            // by |factor|
    CResourceSet& Divide(int32_t divisor);             // by |divisor|; 0 leaves the set as it is

    int32_t AffordableCount(const CResourceSet& cost) const;
    bool AnyBelow(const CResourceSet& other) const;
    bool AllAbove(const CResourceSet& other) const;
    bool Covers(const CResourceSet& other) const;

    // A 32-bit count, then the amounts. A stored count beyond what a set can hold fails
    // the stream.
    void Serialize(CStream& stream);

private:
    // Positions both sets hold (they should agree; a shorter other set is never overread).
    int32_t CommonSize(const CResourceSet& other) const;
    // Positions that both the set and the running world's key list hold.
    int32_t WorldSize() const;
};
