#pragma once
// The layer names the game relies on, each turned into the engine's layer index on its first
// read and kept (a missing layer's -1 is kept like any value). Scenes and models must use
// exactly these names.

class GameLayers {
  public:
    static int Default() { return 0; }
    static int Walkable();
    static int Clickable();
    static int MainRole();
    static int Role();
    static int AreaAtmosphere();
    static int Water();
    static int BigBuilding();
    static int SmallBuilding();
    static int UIEffect1();
    static int UIEffect2();
    static int UIEffect3();
    // Tests: forgets every cached index.
    static void ResetForTest();
};

namespace EditorSupport {
struct LayerName {
    static constexpr const char* Walkable = "Walkable";
};
// The index of "Walkable" and its bit (index modulo 32: a missing layer gives bit 31), each
// computed once.
struct LayerDefine {
    static int Walkable();
};
struct LayerMask {
    static int Walkable();
};
// Tests: the next reads look up again.
void ResetForTest();
} // namespace EditorSupport
