// A global that a routine changes for a while: ScopedChange gives it the
// temporary value and puts back the value it held when the scope ends, on every
// return path. The one-argument form only keeps the value, for a change made
// later or only on one branch.
#pragma once

#include <type_traits>
#include <utility>

template <typename T>
class [[nodiscard]] ScopedChange
{
public:
    explicit ScopedChange(T &variable)
        : variable_(variable)
        , kept_(variable)
    {
    }
    ScopedChange(T &variable, std::type_identity_t<T> value)
        : variable_(variable)
        , kept_(std::exchange(variable, std::move(value)))
    {
    }
    ~ScopedChange() { variable_ = std::move(kept_); }

    ScopedChange(const ScopedChange &) = delete;
    ScopedChange &operator=(const ScopedChange &) = delete;

private:
    T &variable_;
    T kept_;
};
