// SetFont and RemoveFont.
#include "base/attributes.h"
#include "text/fonts/font_list.h"
#include "text/fonts/symbol_sets.h"
#include "text/operators.h"
#include "vector/state/graphics_state.h"

namespace vesk {
namespace {

int failWithText(Error code, ErrorText suffix) {
    return error_SetDetailed(code, Subsystem::text, 0, {}, std::move(suffix));
}

// font.symbolSet is a set number for a fixed font and a class from 0 to 2 otherwise, so
// symbolSetFixed has to be tested before the number is used.
bool supports(const FontRecord& font, uint16_t symbolSet) {
    return font.symbolSetFixed ? font.symbolSet == symbolSet : font_ClassSupports(font.symbolSet, symbolSet);
}

FontRecord* substituteFor(uint16_t symbolSet) {
    // Set 0 is refused here too, because it is the number stored in the row for unknown sets. The
    // result can also be null further down, when the substitute itself was never listed.
    if (font_SymbolSetIndex(symbolSet) == kUnknownSymbolSetRow) return nullptr;
    if (symbolSet == kSymbolSet579L) return fontList.substituteFont18540;
    return symbolSet == kSymbolSet19M ? fontList.substituteFont621 : fontList.substituteFont;
}

}  // namespace

int SetFont() {
    static constexpr AttributeRule rules[] = {
        {AttributeId::CharSize, Types::ubyte | Types::uint16 | Types::real32, Presence::required},
        {AttributeId::FontName, Types::name, Presence::required},
        {AttributeId::SymbolSet, Types::uint16, Presence::required}};
    if (!kernel_CheckAttributes(rules)) return 0;
    const float charSize = kernel_Real(AttributeId::CharSize);
    if (charSize == 0) return error_Set(Error::IllegalAttributeValue, Subsystem::text);

    const FontName name = font_NameAttribute();
    const auto symbolSet = uint16_t(kernel_Unsigned(AttributeId::SymbolSet));
    FontRecord* font = font_FindFont(name);
    if (!font) {
        font = substituteFor(symbolSet);
        if (!font) return failWithText(Error::FontUndefinedNoSubstituteFound, font_RawNameText(name));
        // The substitute is not put through supports: substituteFor has already chosen it by the
        // symbol set.
        error_AddWarning(Error::SubstitutedFor, font_FormatNameText(font->name), font_FormatNameText(name));
    } else if (!supports(*font, symbolSet)) {
        return failWithText(Error::SymbolSetRemapUndefined, font_SymbolSetMismatchText(name, symbolSet));
    }

    // The selection changes only after every check has passed, so a failed SetFont leaves the
    // previous font in place. fontKind must change together with currentFont, since the glyph code
    // picks its path by fontKind alone.
    graphicsState.currentFont = font;
    graphicsState.fontKind = font->flags;
    graphicsState.currentSymbolSet = symbolSet;
    graphicsState.charSize = charSize;
    return 1;
}

int RemoveFont() {
    if (!kernel_SoleAttribute(AttributeId::FontName, Types::name)) return 0;
    const FontName name = font_NameAttribute();
    FontRecord* font = font_FindFont(name);
    // A resident or unknown font costs only a warning, and the operator still returns 1.
    if (font && font->isDownloaded()) {
        font_DeleteFont(font);
    } else {
        error_AddWarning(font ? Error::InternalFontNotRemoved : Error::UndefinedFontNotRemoved, {},
                         font_RawNameText(name));
    }
    return 1;
}

}  // namespace vesk
