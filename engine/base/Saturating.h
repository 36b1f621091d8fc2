#pragma once
// Sums that stop at their type's limits. Scores, totals and counts come back from the settings
// store, which a damaged or edited file can leave at any value; adding to such a value must
// give the largest (or smallest) one rather than wrap round to the other end.

#include <limits>
#include <type_traits>

namespace engine {

template <typename T>
constexpr T saturatingAdd(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace engine
