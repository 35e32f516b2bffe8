// File names, and the folders that the system names.
#pragma once

#include <cstddef>

namespace vesk {

// A name that would not fit is left empty, and so names no file.
struct FilePath {
    char text[1024] = {};
};

extern const char kPathSeparator;
extern const char kLibrarySuffix[];

[[gnu::format(printf, 1, 2)]] FilePath sys_FormatPath(const char* format, ...);
// `name` may lead through folders, with '/' between them on every platform.
FilePath sys_JoinPath(const FilePath& folder, const char* name);

FilePath sys_SystemDirectory();
FilePath sys_ModuleFileName();
// Where a developer's dumps and logs go.
FilePath sys_DumpDirectory();

}  // namespace vesk
