/*
 * Builds cost sets: the scale, divide and subtract helpers return an altered copy and leave their
 * input alone, while AssignResources, ApplyBuilderDiscount and ClearResources change the set they
 * are given.
 */
#include "strategy/ResourceOps.h"

#include "core/Clamp.h"
#include "world/Hero.h"

CResourceSet ScaleResources(const CResourceSet& set, int32_t factor)
{
    CResourceSet result(set);
    result.Multiply(factor);
    return result;
}

CResourceSet DivideResources(const CResourceSet& set, int32_t divisor)
{
    CResourceSet result(set);
    result.Divide(divisor);
    return result;
}

CResourceSet SubtractResources(const CResourceSet& set, const CResourceSet& other)
{
    CResourceSet result(set);
    result.Subtract(other);
    return result;
}

CResourceSet AssignResources(CResourceSet& target, const CResourceSet& source)
{
    target.Assign(source);
    return CResourceSet(target);
}

CResourceSet& ApplyBuilderDiscount(CResourceSet& cost, const CHero& hero)
{
    // Builder skill 0 gives 104 (4 percent dearer) and 5 gives 84; at 21 or more the factor is 20
    // or less and the cost becomes nothing. Each element is clamped to int32.
    int32_t factor = 104 - 4 * int32_t(hero.builder);
    if (factor <= 20)
        factor = 0;
    for (int32_t i = 0; i < cost.GetSize(); ++i)
        cost[i] = ClampToInt32(int64_t(cost[i]) * factor / 100);
    return cost;
}

void ClearResources(CResourceSet& set)
{
    for (int32_t i = 0; i < set.GetSize(); ++i)
        set[i] = 0;
}
