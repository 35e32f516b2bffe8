// The trace, which writes nothing in the delivered builds.
#pragma once

namespace vesk {

// The format is checked by the compiler, so a developer only has to give this a body.
[[gnu::format(printf, 1, 2)]] inline void dbg_Trace(const char* /*format*/, ...) {}

}  // namespace vesk
