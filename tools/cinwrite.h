// Builds a .cin script from its text with the engine's own script builder.
#pragma once
#include <string>

#include "engine/CINEMA.h"
#include "tools/cinfile.h"

namespace cinfile {

// A new script (free with FreeCinScript), or null with the error.
inline TCinScript* BuildScript(const std::string& text, std::string* error = nullptr) {
    std::vector<Command> cmds;
    if (!ParseText(text, cmds, error)) return nullptr;
    int32_t capacity = 0;
    for (const Command& c : cmds) capacity += int32_t(8 + c.text.size());
    TCinScript* s = NewCinScript(capacity);
    if (!s) {
        if (error) *error = "out of memory";
        return nullptr;
    }
    for (const Command& c : cmds)
        if (!AppendCinCommand(s, uint8_t(c.opcode), int8_t(c.slot), int32_t(uint32_t(c.value)),
                              kOps[c.opcode].text ? c.text.c_str() : nullptr)) {
            if (error) *error = std::string("the builder refused ") + kOps[c.opcode].name;
            FreeCinScript(s);
            return nullptr;
        }
    return s;
}

} // namespace cinfile
