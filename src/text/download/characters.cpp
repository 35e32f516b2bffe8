#include "text/download/characters.h"

#include <optional>

#include "base/bytes.h"
#include "base/embedded_data.h"
#include "base/page.h"
#include "text/glyphs/glyph_cache.h"
#include "text/glyphs/glyph_memory.h"

namespace vesk {
namespace {

constexpr uint8_t kBitmapFormat = 0;
constexpr uint8_t kTrueTypeFormat = 1;
constexpr uint8_t kOtherTrueTypeFormat = 254;
constexpr uint32_t kFormatAndClassSize = 2;
constexpr uint32_t kGlyphIdSize = 2;
constexpr uint8_t kMetricBytesOfClass[] = {0, 4, 6};
constexpr size_t kDataPiece = 0x10000;  // of a character's data, read before the record grows for more

// What is left of a character's data. Nothing is read beyond it, whatever the character's own fields say.
struct CharData {
    uint32_t left;

    int read(std::span<uint8_t> bytes) {
        if (bytes.size() > left) return error_Set(Error::MissingData, Subsystem::text);
        left -= uint32_t(bytes.size());
        return kernel_ReadData(bytes);
    }
};

int fail(Error code) { return error_Set(code, Subsystem::text); }

int readFormatAndClass(CharData& data, bool trueTypeFont, uint8_t& charClass) {
    uint8_t format = 0;
    if (!data.read({&format, 1})) return 0;
    const bool trueType = format == kTrueTypeFormat || format == kOtherTrueTypeFormat;
    if (!trueType && format != kBitmapFormat) return fail(Error::UnsupportedCharacterFormat);
    if (trueType != trueTypeFont) return fail(Error::FSTMismatch);
    if (!data.read({&charClass, 1})) return 0;
    return charClass < (trueType ? std::size(kMetricBytesOfClass) : 1) ? 1 : fail(Error::UnsupportedCharacterClass);
}

// A record with the rest of the character's data behind it, and a slot in a table to put it in. The record grows with
// its data as the data arrives, so that a character whose size announces far more than follows costs no more than
// what does, and the data is held once.
template <class Record, class Table>
Record* readRecord(Table*& table, uint16_t code, const CharData& data) {
    if (!table) table = mem_New<Table>();
    if (!table || !table->byCode.slot(code)) {
        error_OutOfMemory(Subsystem::text);
        return nullptr;
    }
    Record* record = nullptr;
    for (size_t done = 0;;) {
        const size_t room = std::min<size_t>(data.left, done == 0 ? kDataPiece : 2 * done);
        Record* larger = font_AllocGlyph<Record>(room);
        if (larger && record) std::copy_n(font_DataBehind(*record), done, font_DataBehind(*larger));
        font_FreeGlyph(std::exchange(record, larger));
        if (!record) {
            error_OutOfMemory(Subsystem::text);
            return nullptr;
        }
        if (room > done && !kernel_ReadData({font_DataBehind(*record) + done, room - done})) {
            font_FreeGlyph(record);
            return nullptr;
        }
        done = room;
        if (done == data.left) break;
    }
    record->charCode = code;
    return record;
}

// Returns the record that had the code before, if any.
template <class Record>
Record* storeByCode(CodeTable<Record>& byCode, Record& record) {
    return std::exchange(*byCode.slot(record.charCode), &record);
}

void linkByGlyphId(TrueTypeCharTable& table, TrueTypeCharRecord& record) {
    record.pLinkById = &table.glyphIdTable[record.glyphId % kGlyphIdChains];
    record.pNextById = std::exchange(*record.pLinkById, &record);
    if (record.pNextById) record.pNextById->pLinkById = &record.pNextById;
}

void deleteTrueTypeChar(TrueTypeCharRecord* record) {
    if (!record) return;
    *record->pLinkById = record->pNextById;
    if (record->pNextById) record->pNextById->pLinkById = record->pLinkById;
    font_FreeGlyph(record);
}

// The table holds a default code and a count, then ranges of a first, a last and a substitute code, 8 bytes apart.
std::optional<uint16_t> galleyCode(std::span<const uint8_t> table, uint16_t code) {
    const auto word = [table](size_t index) { return loadLittle<uint16_t>(&table[2 * index]); };
    const size_t words = table.size() / 2;
    if (words < 2) return {};
    for (size_t range = 0, at = 2; range < word(1) && at + 3 <= words; ++range, at += 4) {
        if (code >= word(at) && code <= word(at + 1)) return word(at + 2);
    }
    return word(0);
}

}  // namespace

int font_ReadBitmapChar(FontRecord& font, uint16_t code, uint32_t size) {
    CharData data{size};
    uint8_t charClass = 0;
    uint8_t head[8];
    if (!readFormatAndClass(data, false, charClass) || !data.read(head)) return 0;
    CharBitmap bitmap{int16_t(loadBig16(head)), int16_t(loadBig16(head + 2)), loadBig16(head + 4), loadBig16(head + 6)};
    if (!kernel_CheckDataLength(data.left, bitmap.rowBytes() * bitmap.height, Subsystem::text)) return 0;

    auto* record = readRecord<BitmapCharRecord>(font.pCharTable, code, data);
    if (!record) return 0;
    bitmap.rows = font_DataBehind(*record);
    record->bitmap = bitmap;
    if (BitmapCharRecord* replaced = storeByCode(font.pCharTable->byCode, *record)) {
        font_GlyphCacheDropCode(font, code);
        font_FreeGlyph(replaced);
    }
    return 1;
}

int font_ReadTrueTypeChar(FontRecord& font, uint16_t code, uint32_t size) {
    CharData data{size};
    uint8_t charClass = 0;
    uint8_t dataSize[2];
    if (!readFormatAndClass(data, true, charClass) || !data.read(dataSize)) return 0;
    if (!kernel_CheckDataLength(size, kFormatAndClassSize + loadBig16(dataSize), Subsystem::text)) return 0;
    std::array<uint8_t, 6> metrics{};
    if (!data.read({metrics.data(), kMetricBytesOfClass[charClass]})) return 0;
    if (data.left < kGlyphIdSize) return fail(Error::MissingData);

    auto* record = readRecord<TrueTypeCharRecord>(font.pTrueTypeTable, code, data);
    if (!record) return 0;
    record->glyphId = loadBig16(font_DataBehind(*record));
    record->glyphDataSize = data.left;
    record->charClass = charClass;
    record->metrics = metrics;
    if (code != kNoCharCode) deleteTrueTypeChar(storeByCode(font.pTrueTypeTable->byCode, *record));
    linkByGlyphId(*font.pTrueTypeTable, *record);
    return 1;
}

void font_FreeCharacters(FontRecord& font) {
    if (font.pCharTable) font.pCharTable->byCode.forEach([](BitmapCharRecord* record) { font_FreeGlyph(record); });
    if (font.pTrueTypeTable) {
        for (TrueTypeCharRecord*& first : font.pTrueTypeTable->glyphIdTable) {
            while (first) deleteTrueTypeChar(first);
        }
    }
    mem_Delete(std::exchange(font.pCharTable, nullptr));
    mem_Delete(std::exchange(font.pTrueTypeTable, nullptr));
}

const BitmapCharRecord* font_FindChar(const FontRecord& font, uint16_t code) {
    const BitmapCharRecord* record = font.pCharTable ? font.pCharTable->byCode[code] : nullptr;
    if (record && page.resolutionCode == kResolution300 && (font.flags & kFont600Dpi)) {
        error_AddWarning(Error::InvalidFontResolution);
        return nullptr;
    }
    return record;
}

const TrueTypeCharRecord* font_FindTrueTypeGlyph(const FontRecord& font, uint16_t glyphId) {
    if (!font.pTrueTypeTable) return nullptr;
    const TrueTypeCharRecord* record = font.pTrueTypeTable->glyphIdTable[glyphId % kGlyphIdChains];
    while (record && record->glyphId != glyphId) record = record->pNextById;
    return record;
}

const TrueTypeCharRecord* font_FindTrueTypeChar(const FontRecord& font, uint16_t code) {
    if (!font.pTrueTypeTable) return nullptr;
    if (const TrueTypeCharRecord* record = font.pTrueTypeTable->byCode[code]) return record;
    const std::optional<uint16_t> substitute = galleyCode(font.pGalleyTable, code);
    if (!substitute) return nullptr;
    if (*substitute == kNoCharCode) return font_FindTrueTypeGlyph(font, 0);
    return font.pTrueTypeTable->byCode[*substitute];
}

}  // namespace vesk
