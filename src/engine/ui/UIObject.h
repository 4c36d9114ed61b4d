#pragma once
// Creating UI objects at run time: an object whose transform is a rect transform, under
// `parent` (at the root of the active scene when null), live at once.
#include <string>

namespace engine {

class GameObject;
class Transform;

GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);

} // namespace engine
