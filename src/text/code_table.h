// A pointer for every 16-bit character code, found in two steps however large the font is.
#pragma once

#include <array>
#include <cstdint>

#include "base/memory.h"

namespace vesk {

// Takes memory only for the stretches of 256 codes that are in use. The records pointed to are not its own.
template <class T>
class CodeTable {
public:
    CodeTable() = default;
    CodeTable(const CodeTable&) = delete;
    ~CodeTable() {
        for (Stretch* stretch : stretches_) mem_Delete(stretch);
    }

    T* operator[](uint16_t code) const {
        return stretches_[code >> 8] ? (*stretches_[code >> 8])[code & 0xFF] : nullptr;
    }

    // Null when memory has run out.
    T** slot(uint16_t code) {
        Stretch*& stretch = stretches_[code >> 8];
        if (!stretch) stretch = mem_New<Stretch>();
        return stretch ? &(*stretch)[code & 0xFF] : nullptr;
    }

    // Calls visit(pointer) for those that are set; it may change them.
    template <class Visit>
    void forEach(Visit&& visit) {
        for (Stretch* stretch : stretches_) {
            for (size_t i = 0; stretch && i < stretch->size(); ++i) {
                if ((*stretch)[i]) visit((*stretch)[i]);
            }
        }
    }

private:
    using Stretch = std::array<T*, 256>;

    std::array<Stretch*, 256> stretches_{};
};

}  // namespace vesk
