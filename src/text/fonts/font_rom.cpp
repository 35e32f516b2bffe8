/*
 * Loads a file of tagged records into the caller's buffer and finds the wanted ones in it.
 * font_ScanRom copies nothing: its slots are views into the bytes it was given, so that buffer
 * must outlive them.
 */
#include "text/fonts/font_rom.h"

#include <algorithm>
#include <cstdio>

#include "base/bytes.h"

namespace vesk {
namespace {

constexpr size_t kReadPiece = 40960;
constexpr size_t kRecordHeadSize = 8;  // the tag, and a length that includes the head
constexpr uint32_t kEndTag = 0xFF000004;

}  // namespace

size_t font_LoadRom(std::span<uint8_t> buffer, const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    size_t size = 0;
    while (size < buffer.size() && !std::feof(file) && !std::ferror(file)) {
        size += std::fread(&buffer[size], 1, std::min(kReadPiece, buffer.size() - size), file);
    }
    // Asking for one more byte tells a file that exactly fills the buffer from one that is too
    // long.
    const bool whole = std::fgetc(file) == EOF && !std::ferror(file);
    std::fclose(file);
    return whole ? size : 0;
}

FontRomSlots font_ScanRom(std::span<const uint8_t> rom, const FontRomTags& tags) {
    FontRomSlots slots;
    while (rom.size() >= kRecordHeadSize) {
        const auto tag = loadLittle<uint32_t>(&rom[0]);
        const auto length = loadLittle<uint32_t>(&rom[4]);
        // A length below 8 must end the walk, as a length of 0 would never advance it.
        if (tag == kEndTag || length < kRecordHeadSize || length > rom.size()) break;
        const auto slot = size_t(std::ranges::find(tags, tag) - tags.begin());
        // An unwanted tag gives slot 7, which is out of range and skipped. When a tag repeats, the
        // last record wins.
        if (slot < slots.size()) slots[slot] = rom.first(length).subspan(kRecordHeadSize);
        rom = rom.subspan(length);
    }
    return slots;
}

}  // namespace vesk
