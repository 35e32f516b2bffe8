#include "text/download/download.h"

#include "base/attributes.h"
#include "base/embedded_data.h"
#include "base/page.h"
#include "text/download/characters.h"
#include "text/download/font_header.h"
#include "text/fonts/font_list.h"
#include "text/glyphs/glyph_cache.h"
#include "text/operators.h"
#include "text/text_state.h"
#include "vector/list/writer.h"

namespace vesk {
namespace {

constexpr uint8_t kNoCharCountDetail = 0x50;

// The sequence lock neither keeps a Read or End operator from coming without its Begin, nor a session from ending in
// the middle of a group, so each of them makes sure that there is something to work on.
struct DownloadState {
    FontRecord* downloadFont = nullptr;
    bool headerOpen = false;
    Array<uint8_t> headerBytes;
    HeaderParser parser;
};

DownloadState download;

int failWithName(Error code, const FontName& name) {
    return error_SetDetailed(code, Subsystem::text, 0, {}, font_FormatNameText(name));
}

int expectData(uint32_t length) {
    if (length == 0) return error_Set(Error::IllegalAttributeValue, Subsystem::text);
    const std::optional<uint32_t> announced = kernel_ReadDataLength();
    return announced && kernel_CheckDataLength(*announced, length, Subsystem::kernel);
}

int appendHeaderBytes(size_t length) {
    const Block<uint8_t> piece = kernel_ReadDataBlock(length, Subsystem::text);
    if (!piece) return 0;
    for (const uint8_t byte : piece) {
        if (!download.headerBytes.push(byte)) return error_OutOfMemory(Subsystem::text);
    }
    return 1;
}

bool reclaimGlyphMemory() {
    if (pageCounters.pageRecordsHeld != 0) return true;
    font_GlyphCacheCollect();
    return ge_ResetBands(0, page.bandCount - 1);
}

int joinHeader(FontRecord& font) {
    const std::span<const uint8_t> bytes = download.headerBytes.span();
    font.pFontData = Block<uint8_t>::tryAllocate(bytes.size());
    if (!font.pFontData) {
        if (!reclaimGlyphMemory()) {
            textState.glyphReclaimFailed = true;
            return error_OutOfMemory(errorRecord.subsystem);
        }
        text_RunRetryHooks();
        font.pFontData = Block<uint8_t>::allocate(bytes.size());
        if (!font.pFontData) return error_OutOfMemory(Subsystem::text);
    }
    std::ranges::copy(bytes, font.pFontData.begin());
    return 1;
}

}  // namespace

void font_AbandonDownload(const FontRecord& font) {
    if (download.downloadFont == &font) download = {};
}

int BeginFontHeader() {
    static constexpr AttributeRule rules[] = {{AttributeId::FontName, Types::name, Presence::required},
                                              {AttributeId::FontFormat, Types::ubyte, Presence::required}};
    if (!kernel_CheckAttributes(rules)) return 0;
    if (kernel_Unsigned(AttributeId::FontFormat) != 0) return error_Set(Error::IllegalAttributeValue, Subsystem::text);
    if (!kernel_CheckDataSource(Subsystem::text)) return 0;
    const FontName name = font_NameAttribute();
    if (font_FindFont(name)) return failWithName(Error::FontNameAlreadyExists, name);

    FontRecord* font = font_AddFont(name, kFontDownloaded);
    if (!font) return error_OutOfMemory(Subsystem::text);
    font->symbolSetFixed = true;
    download = {.downloadFont = font, .headerOpen = true};
    kernel_ExpectOperator(Opcode::ReadFontHeader);
    return 1;
}

int ReadFontHeader() {
    if (!kernel_SoleAttribute(AttributeId::FontHeaderLength, Types::uint16)) return 0;
    const uint32_t length = kernel_Unsigned(AttributeId::FontHeaderLength);
    if (!expectData(length)) return 0;
    if (!download.headerOpen) return error_Set(Error::IllegalOperatorSequence);
    if (!appendHeaderBytes(length)) return 0;
    if (!font_ParseFontHeader(download.parser, download.headerBytes.span(), *download.downloadFont)) return 0;
    kernel_ExpectOperator(Opcode::ReadFontHeader, Opcode::EndFontHeader);
    return 1;
}

int EndFontHeader() {
    if (!kernel_CheckNoAttributes()) return 0;
    if (!download.headerOpen) return error_Set(Error::IllegalOperatorSequence);
    FontRecord& font = *download.downloadFont;
    if (!joinHeader(font)) return 0;
    download = {.downloadFont = &font};
    if (!font_ApplyFontHeader(font)) return 0;
    kernel_ExpectAnyOperator();
    return 1;
}

// Producers reopen a font for every new character, so its cache stays as it is here: ReadChar drops the glyphs of just
// the characters that it replaces.
int BeginChar() {
    if (!kernel_SoleAttribute(AttributeId::FontName, Types::name)) return 0;
    if (!kernel_CheckDataSource(Subsystem::text)) return 0;
    const FontName name = font_NameAttribute();
    FontRecord* font = font_FindFont(name);
    if (!font) return failWithName(Error::FontUndefined, name);
    if (!font->isDownloaded()) return error_Set(Error::CannotReplaceCharacter, Subsystem::text);
    download = {.downloadFont = font};
    kernel_ExpectOperator(Opcode::ReadChar);
    return 1;
}

int ReadChar() {
    static constexpr AttributeRule rules[] = {
        {AttributeId::CharCode, Types::ubyte | Types::uint16, Presence::required},
        {AttributeId::CharDataSize, Types::uint16 | Types::uint32, Presence::required}};
    if (!kernel_CheckAttributes(rules)) return 0;
    const auto code = uint16_t(kernel_Unsigned(AttributeId::CharCode));
    const uint32_t size = kernel_Unsigned(AttributeId::CharDataSize);
    if (!expectData(size)) return 0;

    FontRecord* font = download.downloadFont;
    if (!font) return error_Set(Error::IllegalOperatorSequence);
    if (font->charCount == 0) return error_SetDetailed(Error::InternalError, Subsystem::text, kNoCharCountDetail);
    const auto readChar = font->isTrueType() ? font_ReadTrueTypeChar : font_ReadBitmapChar;
    if (!readChar(*font, code, size)) return 0;
    kernel_ExpectOperator(Opcode::ReadChar, Opcode::EndChar);
    return 1;
}

int EndChar() {
    if (!kernel_CheckNoAttributes()) return 0;
    kernel_ExpectAnyOperator();
    return 1;
}

}  // namespace vesk
