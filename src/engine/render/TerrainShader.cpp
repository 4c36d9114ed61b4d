/*
 * Registers the terrain shader component with the engine's type system.
 */
#include "engine/render/TerrainShader.h"

#include "engine/data/Type.h"

KALVORA_TYPE(engine::TerrainShader, "engine", engine::Behaviour);
