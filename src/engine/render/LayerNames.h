#pragma once
// The project's layer-name table: 32 layers, some named. Built in: "Default" 0,
// "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5; the project (or a test) names the
// rest. NameToLayer counts its lookups so callers that cache can be checked.
#include <string>

namespace engine {

class LayerMask {
  public:
    // The index of the layer with this name, -1 when none has it.
    static int NameToLayer(const std::string& name);
    // The name of layer `layer`, empty when unnamed or out of 0..31.
    static std::string LayerToName(int layer);
    // Names a layer (an empty name unnames it); out of 0..31 is ignored.
    static void SetLayerName(int layer, std::string name);
    static int lookups();
    // Tests: the built-in table again and no lookups counted.
    static void ResetForTest();
};

} // namespace engine
