#include "render/screen_index.h"

#include "render/player.h"

namespace vesk {

bool band_EnableScreenIndex() {
    screenIndex = {Block<uint8_t>::zeroed(kBytePlaneBytes)};
    return screenIndex.enabled();
}

void band_DisableScreenIndex() { screenIndex.BandScreenIndexPlane = {}; }

uint8_t band_CurrentScreenIndex() {
    const ScreenSet* current = bandPlayer.currentScreenSet;
    auto& table = screenIndex.ScreenSetTable;
    if (!screenIndex.enabled() || !current) return 0;
    for (size_t index = 1; index < screenIndex.count; ++index) {
        if (table[index] == current || *table[index] == *current) return uint8_t(index);
    }
    // A full table still names the sets it holds; only a new one goes without.
    if (screenIndex.count == table.size()) return 0;
    table[screenIndex.count] = current;
    return uint8_t(screenIndex.count++);
}

}  // namespace vesk
