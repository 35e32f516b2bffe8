// The allocation of glyph and character records, which carry their data behind them.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace vesk {

// The record is cleared and its data is not. Null when memory has run out.
template <class Record>
Record* font_AllocGlyph(size_t dataSize) {
    return mem_New<Record>(dataSize);
}

// The allocator knows the size of each of its blocks, so a record needs no size word of its own.
inline void font_FreeGlyph(void* record) { mem_Free(record); }

template <class Record>
uint8_t* font_DataBehind(Record& record) {
    return reinterpret_cast<uint8_t*>(&record + 1);
}

}  // namespace vesk
