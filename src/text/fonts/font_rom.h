// The reader of a file of resident font data. The module ships no such file, and no job asks for one.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vesk {

constexpr char kFontRomPath[] = "c:\\font80_i.rom";
constexpr size_t kFontRomSlots = 7;

using FontRomTags = std::array<uint32_t, kFontRomSlots>;
using FontRomSlots = std::array<std::span<const uint8_t>, kFontRomSlots>;

// Reads the whole file and returns its size; 0 when it cannot be opened, cannot be read or does not fit.
size_t font_LoadRom(std::span<uint8_t> buffer, const char* path = kFontRomPath);
// The data of the record with each of the tags. The walk stops at the end record, or at one that leaves the file.
FontRomSlots font_ScanRom(std::span<const uint8_t> rom, const FontRomTags& tags);

}  // namespace vesk
