#pragma once
// Loads an instance of a template and attaches it under its own object. The attach bind
// writes its asset; the actors subsystem gives it the loading and attaching. It sits here,
// with the UI, because the actors' library is above the UI's.
#include "assets/AssetID.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"

namespace Kalvora {

class GameObjectAttach : public engine::Behaviour {
  public:
    const AssetID& Asset() const { return asset; }
    // An equal identity (bundle and asset names) does nothing.
    void SetAsset(const AssetID& value);

    static void DeclareFields(engine::FieldList<GameObjectAttach>& f);

    AssetID asset;
};

} // namespace Kalvora
