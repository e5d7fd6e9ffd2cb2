#pragma once
// Delegates: small heap objects that know whom to call for an event.
//
// A delegate field is a plain `CDelegate<...>*` that owns what it points to; a null field is
// skipped by the code that fires it. There is one abstract base per argument list, so a field
// only accepts handlers of its event's shape.
//
// Rebinding or releasing a field from inside the handler it is running is allowed: every Invoke
// below reads what it needs before calling the handler and never touches the delegate again
// afterwards, so the old delegate can be deleted at once. Code that fires a field must follow the
// same order (use InvokeDelegate, or touch neither the field's old value nor the delegate after
// calling Invoke).

#include <cstdint>
#include <new>
#include <type_traits>

// Common root so that a signal's connection record can own a delegate of any argument list.
class CDelegateBase
{
public:
    virtual ~CDelegateBase() = default;
    CDelegateBase(const CDelegateBase&) = delete;
    CDelegateBase& operator=(const CDelegateBase&) = delete;

protected:
    CDelegateBase() = default;
};

template <typename... Args>
class CDelegate : public CDelegateBase
{
public:
    virtual int32_t Invoke(Args... args) = 0;
};

namespace DelegateDetail {
// Handlers may return nothing, a flag or a number; the event sees a 32-bit result.
template <typename R, typename Call>
int32_t CallForResult(Call&& call)
{
    if constexpr (std::is_void_v<R>) {
        call();
        return 0;
    } else {
        return static_cast<int32_t>(call());
    }
}
} // namespace DelegateDetail

// A member function of a target object.
template <typename T, typename R, typename... Args>
class CEventDelegate : public CDelegate<Args...>
{
public:
    using Member = R (T::*)(Args...);

    CEventDelegate(T* target, Member member) : m_target(target), m_member(member) {}

    int32_t Invoke(Args... args) override
    {
        T* target = m_target;
        Member member = m_member;
        if (!target || !member)
            return 0;
        return DelegateDetail::CallForResult<R>([&] { return (target->*member)(args...); });
    }

private:
    T* m_target;
    Member m_member;
};

// A plain function taking the event's arguments as they are.
template <typename R, typename... Args>
class CFuncDelegate : public CDelegate<Args...>
{
public:
    using Func = R (*)(Args...);

    explicit CFuncDelegate(Func func) : m_func(func) {}

    int32_t Invoke(Args... args) override
    {
        Func func = m_func;
        if (!func)
            return 0;
        return DelegateDetail::CallForResult<R>([&] { return func(args...); });
    }

private:
    Func m_func;
};

// A plain function that receives the event's one argument as a signed 16-bit value (characters).
template <typename R, typename Arg>
class CFuncShortDelegate : public CDelegate<Arg>
{
    static_assert(std::is_integral_v<Arg>, "the 16-bit form takes a character or code");

public:
    using Func = R (*)(int16_t);

    explicit CFuncShortDelegate(Func func) : m_func(func) {}

    int32_t Invoke(Arg arg) override
    {
        Func func = m_func;
        if (!func)
            return 0;
        // A plain char is unsigned on some targets; characters are always widened as signed bytes.
        int16_t value;
        if constexpr (std::is_same_v<Arg, char>)
            value = static_cast<int16_t>(static_cast<int8_t>(arg));
        else
            value = static_cast<int16_t>(arg);
        return DelegateDetail::CallForResult<R>([&] { return func(value); });
    }

private:
    Func m_func;
};

// A plain function with a context value (usually the object it works for), passed first.
template <typename C, typename R, typename... Args>
class CFuncDataDelegate : public CDelegate<Args...>
{
public:
    using Func = R (*)(C, Args...);

    CFuncDataDelegate(C context, Func func) : m_context(context), m_func(func) {}

    int32_t Invoke(Args... args) override
    {
        Func func = m_func;
        C context = m_context;
        if (!func)
            return 0;
        return DelegateDetail::CallForResult<R>([&] { return func(context, args...); });
    }

private:
    C m_context;
    Func m_func;
};

// Stores a delegate (or null) in a field and deletes the one it held. The new one is in place
// before the old one goes, so the old one's destructor never sees a half-bound field.
template <typename... Args>
void BindDelegate(CDelegate<Args...>*& field, std::type_identity_t<CDelegate<Args...>>* delegate)
{
    CDelegate<Args...>* old = field;
    field = delegate;
    if (old != delegate)
        delete old;
}

template <typename... Args>
void ReleaseDelegate(CDelegate<Args...>*& field)
{
    BindDelegate(field, nullptr);
}

// Fires a field: 0 when nothing is bound.
template <typename... Args, typename... Passed>
int32_t InvokeDelegate(CDelegate<Args...>* field, Passed&&... args)
{
    if (!field)
        return 0;
    return field->Invoke(static_cast<Passed&&>(args)...);
}

// The binders below leave the field null when the new delegate cannot be allocated.
template <typename T, typename R, typename... Args>
void BindEventDelegate(CDelegate<Args...>*& field, std::type_identity_t<T>* target,
                       R (T::*member)(Args...))
{
    BindDelegate(field, new (std::nothrow) CEventDelegate<T, R, Args...>(target, member));
}

template <typename R, typename... Args>
void BindFuncDelegate(CDelegate<Args...>*& field, R (*func)(Args...))
{
    BindDelegate(field, new (std::nothrow) CFuncDelegate<R, Args...>(func));
}

template <typename C, typename R, typename... Args>
void BindFuncDataDelegate(CDelegate<Args...>*& field, std::type_identity_t<C> context,
                          R (*func)(C, Args...))
{
    BindDelegate(field, new (std::nothrow) CFuncDataDelegate<C, R, Args...>(context, func));
}
