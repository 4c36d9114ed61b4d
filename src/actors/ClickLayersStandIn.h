#pragma once
// TEMPORARY: the layer indices of world clicks until the game's layer table lands; then
// click handling reads GameLayers and this file goes.
namespace Kalvora::ClickLayers {

inline int Walkable() {
    return 8;
}
inline int Clickable() {
    return 9;
}

} // namespace Kalvora::ClickLayers
