/*
 * Looks up layer indices by name on demand and keeps them in one cache shared by the whole
 * process. The accessors defined here go through Cached, which asks the engine just while a slot
 * is empty. The EditorSupport functions have their own slots in that cache, so their "Walkable" is
 * looked up apart from the game's. GameLayers::ResetForTest empties those slots too, while
 * EditorSupport::ResetForTest leaves the game's alone.
 */
#include "render/GameLayers.h"

#include <optional>

#include "engine/render/LayerNames.h"
#include "engine/scene/Layers.h"

namespace {
struct Cache {
    std::optional<int> walkable, clickable, mainRole, role, areaAtmosphere, water, bigBuilding, smallBuilding,
        uiEffect1, uiEffect2, uiEffect3;
    std::optional<int> editorWalkable, editorWalkableMask;
};
// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
Cache& C() {
    static Cache cache;
    return cache;
}
// An empty optional means "not asked yet", which a plain int could not tell apart from a stored 0
// or -1.
int Cached(std::optional<int>& slot, const char* name) {
    if (!slot) slot = engine::LayerMask::NameToLayer(name);
    return *slot;
}
} // namespace

int GameLayers::Walkable() {
    return Cached(C().walkable, "Walkable");
}
int GameLayers::Clickable() {
    return Cached(C().clickable, "Clickable");
}
int GameLayers::MainRole() {
    return Cached(C().mainRole, "MainRole");
}
int GameLayers::Role() {
    return Cached(C().role, "Role");
}
int GameLayers::AreaAtmosphere() {
    return Cached(C().areaAtmosphere, "AreaAtmosphere");
}
int GameLayers::Water() {
    return Cached(C().water, "Water");
}
int GameLayers::BigBuilding() {
    return Cached(C().bigBuilding, "BigBuilding");
}
int GameLayers::SmallBuilding() {
    return Cached(C().smallBuilding, "SmallBuilding");
}
int GameLayers::UIEffect1() {
    return Cached(C().uiEffect1, "UIEffect1");
}
int GameLayers::UIEffect2() {
    return Cached(C().uiEffect2, "UIEffect2");
}
int GameLayers::UIEffect3() {
    return Cached(C().uiEffect3, "UIEffect3");
}
void GameLayers::ResetForTest() {
    C() = {};
}

namespace EditorSupport {
int LayerDefine::Walkable() {
    return Cached(C().editorWalkable, LayerName::Walkable);
}
int LayerMask::Walkable() {
    // Derived from the cached index, so index 8 gives 256.
    if (!C().editorWalkableMask) C().editorWalkableMask = engine::LayerBit(LayerDefine::Walkable());
    return *C().editorWalkableMask;
}
// Both slots are cleared together, or the mask would go on describing the old index.
void ResetForTest() {
    C().editorWalkable.reset();
    C().editorWalkableMask.reset();
}
} // namespace EditorSupport
