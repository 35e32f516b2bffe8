/*
 * Puts the pen and the scale state back to fixed values, the latter also before retries.
 */
#include "text/text_state.h"

#include "base/hooks.h"
#include "text/lifecycle.h"

namespace vesk {

void text_ResetPen() { textState.textPen = {100, 200}; }

void text_ResetScaleState() { textState.scaleState = {}; }

void text_RunRetryHooks() {
    font_NoOpHook();
    text_ResetScaleState();
}

}  // namespace vesk
