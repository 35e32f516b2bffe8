/*
 * Keeps the finished patterns in one hash index per lifetime, so that a whole scope can be dropped
 * at once. Definitions with the same id may exist in several scopes, and the serial number decides
 * which of them is selected. When the newest goes with its scope, an older one in a longer-lived
 * scope becomes selectable again.
 */
#include "raster/pattern/raster_pattern.h"

#include <array>

#include "base/hash_index.h"
#include "raster/lifecycle.h"
#include "raster/pattern/tile.h"

namespace vesk {
namespace {

// Patterns that go at the same moment share a scope: the session, the page, or one of the 30 saved levels.
constexpr size_t kSessionScope = 0;
constexpr size_t kPageScope = 1;
// Session is 0, page is 1, and saved levels 1 to 30 take 2 to 31, which makes 32 scopes.
constexpr size_t kScopeCount = kPageScope + 31;

struct PatternStore {
    std::array<HashIndex<RasterPattern>, kScopeCount> scopes;
    size_t scopesInUse = 0;  // those from here on are empty
    uint64_t definitions = 0;
};

PatternStore store;

size_t scopeOf(const RasterPattern& pattern) {
    if (pattern.persistence == Persistence::session) return kSessionScope;
    // A temporary pattern defined at level 0 shares the page scope; one from level 3 goes to scope
    // 4.
    return pattern.persistence == Persistence::page ? kPageScope : kPageScope + pattern.definitionLevel;
}

RasterPattern* findIn(size_t scope, int id) {
    return store.scopes[scope].find(hashWord(0, id), [id](const RasterPattern& pattern) { return pattern.id == id; });
}

void dropScopesFrom(size_t first) {
    while (store.scopesInUse > first) store.scopes[--store.scopesInUse].clear();
}

}  // namespace

bool pat_AddPattern(RasterPattern pattern) {
    const size_t scope = scopeOf(pattern);
    // An older definition in the same scope would be dropped at the same moment as the new one, so
    // it could not be selected again. Those in other scopes stay.
    if (RasterPattern* hiddenForGood = findIn(scope, pattern.id)) pat_UnlinkPattern(hiddenForGood);
    store.scopesInUse = std::max(store.scopesInUse, scope + 1);
    pattern.serial = ++store.definitions;
    return store.scopes[scope].add(hashWord(0, pattern.id), pattern) != nullptr;
}

RasterPattern* pat_SelectPattern(int id) {
    RasterPattern* newest = nullptr;
    for (size_t scope = 0; scope < store.scopesInUse; ++scope) {
        RasterPattern* found = findIn(scope, id);
        // Age decides, not scope: a session pattern defined after a temporary one with the same id
        // hides it.
        if (found && (!newest || found->serial > newest->serial)) newest = found;
    }
    return newest;
}

bool pat_IsSessionPattern(int id) {
    const RasterPattern* pattern = pat_SelectPattern(id);
    return pattern && pattern->persistence == Persistence::session;
}

void pat_UnlinkPattern(RasterPattern* pattern) { store.scopes[scopeOf(*pattern)].erase(pattern); }

Point<int64_t> pat_TileSize(const RasterPattern& pattern, PixelPoint screenSize) {
    return pat_HalftoneRepeat({pattern.data->format.width, pattern.data->height}, screenSize);
}

// Level n lies in scope n + 1, so dropping starts at level + 2. Returning to level 2 clears scope
// 4 and up and keeps the patterns of level 2 itself.
void pat_DropTemporary(int level) { dropScopesFrom(kPageScope + level + 1); }

void pat_EndPageCleanup() {
    pat_AbandonDefinition();
    dropScopesFrom(kPageScope);
}

void pat_EndSessionCleanup() {
    pat_AbandonDefinition();
    dropScopesFrom(kSessionScope);
    // The pen and brush may still share pattern data, so clearing the store alone would not
    // release it.
    colorState.pen = colorState.brush = {};
}

void pat_ResetAll() {
    pat_AbandonDefinition();
    pat_FreePageTiles();
    store = {};
}

}  // namespace vesk
