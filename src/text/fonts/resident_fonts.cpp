/*
 * Fills the font list with the built-in fonts from a constant table, one record for each row. A
 * row holds a padded name, the flags that later decide how glyphs are scaled and built, and a rule
 * for the symbol sets that the font accepts. font_BuildResidentList walks the table through
 * nextRow and hands each row to addResidentFont, which makes the record and notes the three fonts
 * that SetFont falls back on. The walk ends after the last row or at the first record that cannot
 * be made.
 */
#include "text/fonts/resident_fonts.h"

#include <string_view>

#include "text/fonts/font_list.h"
#include "text/fonts/symbol_sets.h"

namespace vesk {
namespace {

// The data indexes that give a font a role. Those from 0xFFF6 on name glyph blocks, of which the module has none.
constexpr uint16_t kSubstituteIndex = 11;
// SetFont uses the font with this index when the name is unknown and the job asks for set 621, and
// the font with the next index for set 18540. These are not row positions: the row that carries 45
// is row 20, counted from 0.
constexpr uint16_t kSubstitute621Index = 44;
constexpr uint16_t kSubstitute18540Index = 45;

// The number has two meanings. When fixed is false it is a font class, which serves as a bit
// position in the class masks of the symbol sets; when fixed is true it is the one set that the
// font takes.
struct SymbolSetRule {
    uint16_t symbolSet;
    bool fixed;
};

// Set 114 is listed for class 0 alone, so a font made with ofClass(0) takes it, while fonts of
// class 1 or 2 are refused.
constexpr SymbolSetRule ofClass(uint16_t fontClass) { return {fontClass, false}; }
// This set is compared directly, without the class masks. That lets a font take set 621, which no
// class supports, or set 460, which the support table does not list.
constexpr SymbolSetRule onlySet(uint16_t symbolSet) { return {symbolSet, true}; }

struct ResidentFont {
    std::string_view name;
    uint16_t flags;
    SymbolSetRule rule;
    uint16_t dataIndex = 0;
};

// Names are padded to 16 characters because a lookup compares all bytes: a job that sends
// "Courier" as 7 bytes does not reach the first row. No row has kFontDownloaded, so RemoveFont
// refuses to delete these fonts. Records go in at the head of the list, so the last row ends up
// first there. The general substitute is row 0 and therefore the first to get memory.
constexpr ResidentFont ResidentFontTable[] = {
    {"Courier         ", kFontSecondGroup, ofClass(0), kSubstituteIndex},
    {"Courier       Bd", kFontSecondGroup, ofClass(0)},
    {"Courier       It", kFontSecondGroup, ofClass(0)},
    {"Courier     BdIt", kFontSecondGroup, ofClass(0)},
    {"Arial           ", kFontTrueType, ofClass(2)},
    {"Arial         Bd", kFontTrueType, ofClass(2)},
    {"Arial         It", kFontTrueType, ofClass(2)},
    {"Arial       BdIt", kFontTrueType, ofClass(2)},
    {"TimesNewRmn     ", kFontTrueType, ofClass(2)},
    {"TimesNewRmn   Bd", kFontTrueType, ofClass(2)},
    {"TimesNewRmn   It", kFontTrueType, ofClass(2)},
    {"TimesNewRmn BdIt", kFontTrueType, ofClass(2)},
    {"Univers       Bd", kFontSecondGroup, ofClass(0)},
    {"Univers   CdBdIt", kFontSecondGroup, ofClass(1)},
    {"Univers     BdIt", kFontSecondGroup, ofClass(0)},
    {"Univers       Md", kFontSecondGroup, ofClass(0)},
    {"Univers     CdMd", kFontSecondGroup, ofClass(1)},
    {"Univers   CdMdIt", kFontSecondGroup, ofClass(1)},
    {"Univers     MdIt", kFontSecondGroup, ofClass(0)},
    {"Univers     CdBd", kFontSecondGroup, ofClass(1)},
    {"Wingdings       ", kFontTrueType, onlySet(kSymbolSet579L), kSubstitute18540Index},
    {"LetterGothic    ", kFontSecondGroup, ofClass(1)},
    {"LetterGothic  Bd", kFontSecondGroup, ofClass(1)},
    {"LetterGothic  It", kFontSecondGroup, ofClass(1)},
    {"Albertus      Md", kFontSecondGroup, ofClass(1)},
    {"Albertus      Xb", kFontSecondGroup, ofClass(1)},
    {"AntiqOlive      ", kFontSecondGroup, ofClass(1)},
    {"AntiqOlive    Bd", kFontSecondGroup, ofClass(1)},
    {"AntiqOlive    It", kFontSecondGroup, ofClass(1)},
    {"CG Omega        ", kFontSecondGroup, ofClass(1)},
    {"CG Omega      Bd", kFontSecondGroup, ofClass(1)},
    {"CG Omega    BdIt", kFontSecondGroup, ofClass(1)},
    {"CG Omega      It", kFontSecondGroup, ofClass(1)},
    {"CG Times        ", kFontSecondGroup, ofClass(0)},
    {"CG Times      Bd", kFontSecondGroup, ofClass(0)},
    {"CG Times    BdIt", kFontSecondGroup, ofClass(0)},
    {"CG Times      It", kFontSecondGroup, ofClass(0)},
    {"Clarendon   CdBd", kFontSecondGroup, ofClass(1)},
    {"Coronet         ", kFontSecondGroup, ofClass(1)},
    {"Garamond Antiqua", kFontSecondGroup, ofClass(1)},
    {"Garamond     Hlb", kFontSecondGroup, ofClass(1)},
    {"Garamond    Krsv", kFontSecondGroup, ofClass(1)},
    {"Garamond KrsvHlb", kFontSecondGroup, ofClass(1)},
    {"Marigold        ", kFontSecondGroup, ofClass(1)},
    {"Symbol          ", kFontTrueType, onlySet(kSymbolSet19M), kSubstitute621Index},
    {"Line Printer  0N", kResidentBitmapKind, onlySet(14), 0xFFFE},
    {"Line Printer 10U", kResidentBitmapKind, onlySet(341), 0xFFFC},
    {"Line Printer 11U", kResidentBitmapKind, onlySet(373), 0xFFFB},
    {"Line Printer 12U", kResidentBitmapKind, onlySet(405), 0xFFFA},
    {"Line Printer  1U", kResidentBitmapKind, onlySet(53), 0xFFFD},
    {"Line Printer  2N", kResidentBitmapKind, onlySet(78), 0xFFF9},
    {"Line Printer  5N", kResidentBitmapKind, onlySet(174), 0xFFF8},
    {"Line Printer  6N", kResidentBitmapKind, onlySet(206), 0xFFF7},
    {"Line Printer  8U", kResidentBitmapKind, onlySet(277), 0xFFFF},
    {"Line Printer  3R", kResidentBitmapKind, onlySet(114), 0xFFF6},
    {"Helvetica       ", kFontThirdGroup, ofClass(0)},
    {"Helvetica     Bd", kFontThirdGroup, ofClass(0)},
    {"Helvetica     Ob", kFontThirdGroup, ofClass(0)},
    {"Helvetica   BdOb", kFontThirdGroup, ofClass(0)},
    {"Helvetica     Nr", kFontThirdGroup, ofClass(0)},
    {"Helvetica   NrBd", kFontThirdGroup, ofClass(0)},
    {"Helvetica   NrOb", kFontThirdGroup, ofClass(0)},
    {"Helvetica NrBdOb", kFontThirdGroup, ofClass(0)},
    {"Palatino     Rmn", kFontThirdGroup, ofClass(0)},
    {"Palatino      Bd", kFontThirdGroup, ofClass(0)},
    {"Palatino      It", kFontThirdGroup, ofClass(0)},
    {"Palatino    BdIt", kFontThirdGroup, ofClass(0)},
    {"ITCAvantGard  Bk", kFontThirdGroup, ofClass(0)},
    {"ITCAvantGard  Db", kFontThirdGroup, ofClass(0)},
    {"ITCAvantGardBkOb", kFontThirdGroup, ofClass(0)},
    {"ITCAvantGardDbOb", kFontThirdGroup, ofClass(0)},
    {"ITCBookman    Lt", kFontThirdGroup, ofClass(0)},
    {"ITCBookman    Db", kFontThirdGroup, ofClass(0)},
    {"ITCBookman  LtIt", kFontThirdGroup, ofClass(0)},
    {"ITCBookman  DbIt", kFontThirdGroup, ofClass(0)},
    {"NwCentSchlbk Rmn", kFontThirdGroup, ofClass(0)},
    {"NwCentSchlbk  Bd", kFontThirdGroup, ofClass(0)},
    {"NwCentSchlbk  It", kFontThirdGroup, ofClass(0)},
    {"NwCentSchlbkBdIt", kFontThirdGroup, ofClass(0)},
    {"Times        Rmn", kFontThirdGroup, ofClass(0)},
    {"Times         Bd", kFontThirdGroup, ofClass(0)},
    {"Times         It", kFontThirdGroup, ofClass(0)},
    {"Times       BdIt", kFontThirdGroup, ofClass(0)},
    {"ZapfChanceryMdIt", kFontThirdGroup, ofClass(0)},
    {"SymbolPS        ", kFontThirdGroup, onlySet(kSymbolSet19M)},
    {"ZapfDingbats    ", kFontThirdGroup, onlySet(460)},
    {"CourierPS       ", kFontThirdGroup, ofClass(0)},
    {"CourierPS     Bd", kFontThirdGroup, ofClass(0)},
    {"CourierPS     Ob", kFontThirdGroup, ofClass(0)},
    {"CourierPS   BdOb", kFontThirdGroup, ofClass(0)},
};

static_assert(std::size(ResidentFontTable) == 90);
// A name with a space too many or too few stops the build here, instead of becoming a font that no
// job finds.
static_assert(std::ranges::all_of(ResidentFontTable, [](const ResidentFont& row) { return row.name.size() == 16; }));

// The row to add next, which is also the number of rows that the current walk has placed.
size_t nextRow = 0;

bool addResidentFont(const ResidentFont& row) {
    const std::span bytes(reinterpret_cast<const uint8_t*>(row.name.data()), row.name.size());
    FontRecord* font = font_AddFont(font_MakeName(bytes, false), row.flags);
    if (!font) return false;
    // The flags went in with the name; the rest of the record starts out empty. pGlyphData is not
    // filled here, and without it font_GetGlyph returns null for the resident bitmap fonts.
    font->symbolSet = row.rule.symbolSet;
    font->symbolSetFixed = row.rule.fixed;
    font->dataIndex = row.dataIndex;
    // The roles are set only once the record exists. If the first walk stops before row 44,
    // substituteFont621 stays null, and SetFont then fails for an unknown name with set 621.
    if (row.dataIndex == kSubstituteIndex) fontList.substituteFont = font;
    if (row.dataIndex == kSubstitute621Index) fontList.substituteFont621 = font;
    if (row.dataIndex == kSubstitute18540Index) fontList.substituteFont18540 = font;
    return true;
}

}  // namespace

// Moves the position only; records already in the list stay there.
void font_RewindResidentTable() { nextRow = 0; }

void font_BuildResidentList() {
    // nextRow advances only after a success. If row 45 gets no memory, it stays at 45 and rows 0
    // to 44 remain usable.
    font_RewindResidentTable();
    while (nextRow < std::size(ResidentFontTable) && addResidentFont(ResidentFontTable[nextRow])) ++nextRow;
}

}  // namespace vesk
