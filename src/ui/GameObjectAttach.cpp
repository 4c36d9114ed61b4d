#include "ui/GameObjectAttach.h"

#include "engine/data/Type.h"

KALVORA_TYPE(Kalvora::GameObjectAttach, "Kalvora", engine::Behaviour);

namespace Kalvora {

void GameObjectAttach::SetAsset(const AssetID& value) {
    if (asset == value) return;
    asset = value;
}

void GameObjectAttach::DeclareFields(engine::FieldList<GameObjectAttach>& f) {
    f.Add("asset", &GameObjectAttach::asset);
}

} // namespace Kalvora
