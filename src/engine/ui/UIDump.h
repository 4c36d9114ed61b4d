#pragma once
// A compact text form of a UI hierarchy for assertions, one line per object, pre-order:
//   <2 spaces per depth><name> [<active self: on|off>/<in hierarchy: on|off>] #<sibling index>
//   rect=(x, y, w, h)          the rectangle in its root canvas's space (rect transforms)
//   order=<n>                  a canvas's sorting order
//   graphic enabled=<0|1> color=RGBA(...) <details>   each graphic, with its own details
//                              (sprite=<name>, texture=<name>, ...)
// Numbers are written with up to two decimals, trailing zeros dropped.
#include <string>

namespace engine {

class GameObject;

std::string DumpHierarchy(const GameObject* root);

} // namespace engine
