// File names, and the folders that the system names.
#pragma once

#include <cstddef>

namespace vesk {

// A name that would not fit is left empty, and so names no file.
struct Path {
    char text[1024] = {};
};

extern const char kPathSeparator;
extern const char kLibrarySuffix[];

[[gnu::format(printf, 1, 2)]] Path sys_FormatPath(const char* format, ...);
// `name` may lead through folders, with '/' between them on every platform.
Path sys_JoinPath(const Path& folder, const char* name);

Path sys_SystemDirectory();
Path sys_ModuleFileName();
// Where a developer's dumps and logs go.
Path sys_DumpDirectory();

}  // namespace vesk
