#include "base/error.h"

#include "base/trace.h"

namespace vesk {
namespace {

constexpr std::string_view kErrorNames[] = {
    "",
    "CannotReplaceCharacter ",
    "ClipModeMismatch ",
    "ColorSpaceMismatch ",
    "CurrentCursorUndefined ",
    "DataSourceNotClosed ",
    "DataSourceNotOpened ",
    "ExtraData ",
    "FontNameAlreadyExists - ",
    "FontUndefined - ",
    "FontUndefinedNoSubstituteFound - ",
    "FSTMismatch ",
    "IllegalArraySize ",
    "IllegalAttribute ",
    "IllegalAttributeCombination ",
    "IllegalAttributeDataType ",
    "IllegalAttributeValue ",
    "IllegalBitmapResolutionSegment ",
    "IllegalCharacterData ",
    "IllegalDataLength ",
    "IllegalDataValue ",
    "IllegalFontData ",
    "IllegalFontHeaderFields ",
    "IllegalFontSegment ",
    "IllegalGalleyCharacterSegment ",
    "IllegalGlobalTrueTypeSegment ",
    "IllegalNullSegmentSize ",
    "IllegalOperatorSequence ",
    "IllegalStreamHeader ",
    "IllegalTag ",
    "IllegalVerticalTxSegment ",
    "ImagePaletteMismatch ",
    "InternalError ",
    "MaxGSLevelExceeded ",
    "MissingAttribute ",
    "MissingData ",
    "MissingPalette ",
    "MissingRequiredSegment ",
    "NoCurrentFont ",
    "RasterPatternUndefined ",
    "StreamUndefined ",
    "SymbolSetRemapUndefined - ",
    "UnsupportedBinding ",
    "UnsupportedCharacterClass ",
    "UnsupportedCharacterFormat ",
    "UnsupportedClassName ",
    "UnsupportedProtocol ",
    "InsufficientMemory ",
    "UnsupportedCompressedFormat",
    "UndefinedFontNotRemoved - ",
    "InternalFontNotRemoved - ",
    "IllegalMediaSource ",
    "IllegalOrientation ",
    "IllegalMediaSize ",
    "IllegalVerticalExcludeSegment ",
    "substituted for ",
    "InvalidFontResolution",
};

static_assert(std::size(kErrorNames) == size_t(Error::InvalidFontResolution) + 1);

constexpr std::string_view kSubsystemNames[] = {"KERNEL", "TEXT",   "STATE", "IMAGE",    "VECTOR", "USERSTREAM",
                                                "GSMGR",  "PATMGR", "GE",    "SCANLINE", "PAGE",   "JPEG"};

}  // namespace

int error_Set(Error code, Subsystem subsystem) {
    errorRecord.code = code;
    errorRecord.subsystem = subsystem;
    return 0;
}

int error_SetDetailed(Error code, Subsystem subsystem, uint8_t detail, ErrorText prefix, ErrorText suffix) {
    errorRecord.detail = detail;
    errorRecord.prefix = std::move(prefix);
    errorRecord.suffix = std::move(suffix);
    return error_Set(code, subsystem);
}

int error_OutOfMemory(Subsystem subsystem) { return error_Set(Error::InsufficientMemory, subsystem); }

void error_Reset() { errorRecord = {}; }

void error_AddWarning(Error code, ErrorText prefix, ErrorText suffix) {
    // A repeated warning replaces the earlier one, but every font substitution is worth an entry of its own.
    const auto replaces = [code](const Warning& earlier) {
        return earlier.code == code && code != Error::SubstitutedFor;
    };
    size_t index = 0;
    while (index < warningList.count && !replaces(warningList.entries[index])) ++index;
    if (index == warningList.entries.size()) return;
    warningList.entries[index] = {code, std::move(prefix), std::move(suffix)};
    warningList.count = std::max(warningList.count, index + 1);
}

void error_ClearWarnings() { warningList = {}; }

void error_FreeTexts() {
    errorRecord.prefix = {};
    errorRecord.suffix = {};
    for (Warning& warning : warningList.entries) warning = {warning.code, {}, {}};
}

void error_ErrProcessor() { dbg_Trace("Enter error_ErrProcessor function\n"); }

std::string_view error_Name(Error code) { return kErrorNames[size_t(code)]; }

std::string_view error_SubsystemName(Subsystem subsystem) { return kSubsystemNames[size_t(subsystem)]; }

}  // namespace vesk
