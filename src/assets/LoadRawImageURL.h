#pragma once
// Shows a picture from a local file path or a URL in the raw image on its object.
#include <string>

#include "engine/data/Field.h"
#include "engine/scene/Component.h"

namespace Kalvora {

class LoadRawImageURL : public engine::Behaviour {
  public:
    const std::string& URL() const { return url; }
    // An equal text does nothing.
    void SetURL(const std::string& value);

    static void DeclareFields(engine::FieldList<LoadRawImageURL>& f);

    std::string url;
};

} // namespace Kalvora
