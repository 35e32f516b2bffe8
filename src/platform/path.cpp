/*
 * Builds paths in a fixed buffer, and returns an empty one when the text does not fit.
 */
#include "platform/path.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace vesk {

FilePath sys_FormatPath(const char* format, ...) {
    FilePath path;
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(path.text, sizeof path.text, format, arguments);
    va_end(arguments);
    // A negative length, for an error, becomes huge as size_t and fails too; 1023 characters still
    // fit.
    return size_t(length) < sizeof path.text ? path : FilePath{};
}

FilePath sys_JoinPath(const FilePath& folder, const char* name) {
    if (folder.text[0] == '\0') return {};
    FilePath path = sys_FormatPath("%s/%s", folder.text, name);
    // Slashes within the folder stay as they are.
    std::replace(path.text + std::strlen(folder.text), std::end(path.text), '/', kPathSeparator);
    return path;
}

}  // namespace vesk
