// Calling a hook: the way a lower layer calls a routine of a layer above it,
// through a pointer the upper layer installed at start-up.
#pragma once
#include <type_traits>

// Calls the hook when one is installed; an empty hook does nothing and
// answers the zero of its type (0, null).
template <class R, class... P, class... A>
inline R CallHook(R (*hook)(P...), A&&... args)
{
    if (hook) return hook(static_cast<A&&>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
}
