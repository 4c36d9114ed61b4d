#pragma once
// Stand-in for the terrain package's shader component: its creation step (Awake) sets up the
// terrain's material; here it only counts how often it ran, so tests can see a harness run
// it again.
#include "engine/data/Field.h"
#include "engine/scene/Component.h"

namespace engine {

class TerrainShader : public Behaviour {
  public:
    void Awake() override { ++creationRuns_; }
    int creationRuns() const { return creationRuns_; }
    static void DeclareFields(FieldList<TerrainShader>&) {}

  private:
    int creationRuns_ = 0;
};

} // namespace engine
