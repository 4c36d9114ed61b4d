#pragma once
// Registers the UI and camera component types with the type registry (once; also done at
// program start by any program that uses a UI component).
namespace engine {
void RegisterUITypes();
}
