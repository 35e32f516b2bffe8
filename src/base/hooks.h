// The extension points that do nothing in this system.
#pragma once

namespace vesk {

inline void band_NoOpHookA() {}
inline void band_NoOpHookB() {}
inline void band_NoOpHookC() {}
inline void band_NoOpHookD() {}
inline void band_NoOpHookE() {}
inline void band_NoOpHookF() {}
inline void band_NoOpHookG() {}
inline void font_NoOpHook() {}
inline void job_EndSessionHook() {}
inline void job_NoOpHook() {}
inline void page_NoOpHook() {}
inline int ge_ReturnOne() { return 1; }
inline int job_NoOp() { return 0; }
inline int scan_RunHookA(int /*level*/, int /*flag*/) { return 1; }
inline int scan_RunHookB(int /*level*/, int /*flag*/) { return 1; }

}  // namespace vesk
