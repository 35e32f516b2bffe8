// The job's error record and its list of warnings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/owners.h"

namespace vesk {

enum class Error : uint16_t {
    none,
    CannotReplaceCharacter,
    ClipModeMismatch,
    ColorSpaceMismatch,
    CurrentCursorUndefined,
    DataSourceNotClosed,
    DataSourceNotOpened,
    ExtraData,
    FontNameAlreadyExists,
    FontUndefined,
    FontUndefinedNoSubstituteFound,
    FSTMismatch,
    IllegalArraySize,
    IllegalAttribute,
    IllegalAttributeCombination,
    IllegalAttributeDataType,
    IllegalAttributeValue,
    IllegalBitmapResolutionSegment,
    IllegalCharacterData,
    IllegalDataLength,
    IllegalDataValue,
    IllegalFontData,
    IllegalFontHeaderFields,
    IllegalFontSegment,
    IllegalGalleyCharacterSegment,
    IllegalGlobalTrueTypeSegment,
    IllegalNullSegmentSize,
    IllegalOperatorSequence,
    IllegalStreamHeader,
    IllegalTag,
    IllegalVerticalTxSegment,
    ImagePaletteMismatch,
    InternalError,
    MaxGSLevelExceeded,
    MissingAttribute,
    MissingData,
    MissingPalette,
    MissingRequiredSegment,
    NoCurrentFont,
    RasterPatternUndefined,
    StreamUndefined,
    SymbolSetRemapUndefined,
    UnsupportedBinding,
    UnsupportedCharacterClass,
    UnsupportedCharacterFormat,
    UnsupportedClassName,
    UnsupportedProtocol,
    InsufficientMemory,
    UnsupportedCompressedFormat,
    UndefinedFontNotRemoved,
    InternalFontNotRemoved,
    IllegalMediaSource,
    IllegalOrientation,
    IllegalMediaSize,
    IllegalVerticalExcludeSegment,
    SubstitutedFor,
    InvalidFontResolution,
};

static_assert(int(Error::InternalError) == 32 && int(Error::InvalidFontResolution) == 56);

enum class Subsystem : uint8_t {
    kernel,
    text,
    state,
    image,
    vector,
    userStream,
    gsMgr,
    patMgr,
    ge,
    scanLine,
    page,
    jpeg
};

using ErrorText = Block<char>;  // not terminated

struct ErrorRecord {
    Error code = Error::none;
    Subsystem subsystem = Subsystem::kernel;
    uint8_t detail = 0;
    uint32_t savedOpCount = 0;  // the job's count while a user stream executes, else 0
    uint32_t opCount = 0;
    ErrorText prefix;
    ErrorText suffix;
};

struct Warning {
    Error code = Error::none;
    ErrorText prefix;
    ErrorText suffix;
};

struct WarningList {
    std::array<Warning, 12> entries;
    size_t count = 0;
};

inline ErrorRecord errorRecord;
inline WarningList warningList;

// These three return 0, so that a handler can return their result.
int error_Set(Error code, Subsystem subsystem = Subsystem::kernel);
int error_SetDetailed(Error code, Subsystem subsystem, uint8_t detail, ErrorText prefix = {}, ErrorText suffix = {});
int error_OutOfMemory(Subsystem subsystem = Subsystem::kernel);

void error_Reset();
void error_AddWarning(Error code, ErrorText prefix = {}, ErrorText suffix = {});
void error_ClearWarnings();
// Frees the texts of the error and of every warning; the codes stay readable after the job.
void error_FreeTexts();
void error_ErrProcessor();

// The names as the error page prints them, trailing blanks included.
std::string_view error_Name(Error code);
std::string_view error_SubsystemName(Subsystem subsystem);

}  // namespace vesk
