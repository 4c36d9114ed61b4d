#include "assets/LoadRawImageURL.h"

#include "engine/data/Type.h"

KALVORA_TYPE(Kalvora::LoadRawImageURL, "Kalvora", engine::Behaviour);

namespace Kalvora {

void LoadRawImageURL::SetURL(const std::string& value) {
    if (url == value) {
        return;
    }
    url = value;
}

void LoadRawImageURL::DeclareFields(engine::FieldList<LoadRawImageURL>& f) {
    f.Add("url", &LoadRawImageURL::url);
}

} // namespace Kalvora
