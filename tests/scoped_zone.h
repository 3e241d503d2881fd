// The time zone a test reads local time in. The game's calendar follows TZ,
// so a test that looks at local dates sets the zone it expects, whatever TZ
// the machine (or an earlier test in the same process) left, and a child
// that plays the game is given its zone the same way.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

namespace testzone {

// The game's own zone, the one it takes when TZ is unset: US Eastern with
// the 1993 change days. ctest gives it to every test too (cmake/VVFolder.cmake).
inline constexpr const char* kGameZone = "EST5EDT,M4.1.0/2,M10.5.0/2";

// TZ as tz; nullptr unsets it. For a child, which never gives it back.
inline void SetZone(const char* tz)
{
    if (tz) ::setenv("TZ", tz, 1);
    else ::unsetenv("TZ");
}

// TZ as tz (nullptr: unset) for the object's life; then the value it found,
// or its absence, again. SetZone within that life changes it for the rest
// of it.
class ScopedZone {
public:
    explicit ScopedZone(const char* tz = kGameZone)
    {
        if (const char* old = std::getenv("TZ")) old_ = old;
        SetZone(tz);
    }
    ~ScopedZone() { SetZone(old_ ? old_->c_str() : nullptr); }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> old_;
};

} // namespace testzone
