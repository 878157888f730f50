#pragma once
// One value of a REST request or reply, of any of the client's types, owned by value: every copy clones its
// holder, so no two Any ever share one. Reading is by exact type only (no conversion of any kind).

#include <memory>
#include <type_traits>
#include <typeinfo>

class HolderBase {
public:
    virtual ~HolderBase() = default;
    virtual const std::type_info& type() const = 0;
    // A new heap copy of this holder; the caller owns it.
    virtual HolderBase* clone() const = 0;
    // Where the held value is; read only as the type that type() names.
    virtual void* address() = 0;
};

template <typename T>
class Holder : public HolderBase {
public:
    explicit Holder(const T& value) : m_value(value) {}
    const std::type_info& type() const override { return typeid(T); }
    HolderBase* clone() const override { return new Holder<T>(m_value); }
    void* address() override { return &m_value; }

    T m_value;
};

class Any {
public:
    Any() = default;
    template <typename T, typename = std::enable_if_t<!std::is_same<std::decay_t<T>, Any>::value>>
    Any(const T& value) : m_holder(new Holder<std::decay_t<T>>(value))
    {
    }
    Any(const Any& other) : m_holder(other.m_holder ? other.m_holder->clone() : nullptr) {}
    Any(Any&& other) noexcept = default;
    ~Any() = default;

    Any& operator=(const Any& other)
    {
        if (this != &other)
            m_holder.reset(other.m_holder ? other.m_holder->clone() : nullptr);
        return *this;
    }
    Any& operator=(Any&& other) noexcept = default;
    template <typename T, typename = std::enable_if_t<!std::is_same<std::decay_t<T>, Any>::value>>
    Any& operator=(const T& value)
    {
        m_holder.reset(new Holder<std::decay_t<T>>(value));
        return *this;
    }

    bool empty() const { return !m_holder; }
    // The held type; that of void for an empty Any.
    const std::type_info& type() const { return m_holder ? m_holder->type() : typeid(void); }

    // A copy of the held value when it is exactly a T; std::bad_cast otherwise, an empty Any included.
    template <typename T>
    T cast() const
    {
        if (type() != typeid(T))
            throw std::bad_cast();
        return *static_cast<const T*>(m_holder->address());
    }

    // The held value in place when it is exactly a T, else null: for owners that grow a held container.
    template <typename T>
    T* valuePointer()
    {
        if (type() != typeid(T))
            return nullptr;
        return static_cast<T*>(m_holder->address());
    }

private:
    std::unique_ptr<HolderBase> m_holder;
};
