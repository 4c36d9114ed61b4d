/*
 * Keeps one entry per property id in a small list that is searched from the front. The setters all
 * go through Put, and the getters read the entry found without checking its kind.
 */
#include "engine/assets/MaterialPropertyBlock.h"

namespace engine {

const MaterialPropertyBlock::Value* MaterialPropertyBlock::Find(int id) const {
    for (const Value& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

// Overwriting keeps the entry's place. Blocks compare entry by entry, so the same values first set
// in another order are not equal.
void MaterialPropertyBlock::Put(int id, Kind kind, const Vector4& v, std::shared_ptr<Texture> t) {
    for (Value& e : values_)
        if (e.id == id) {
            e.kind = kind;
            e.value = v;
            e.texture = std::move(t);
            return;
        }
    values_.push_back({id, kind, v, std::move(t)});
}

float MaterialPropertyBlock::GetFloat(int id) const {
    const Value* v = Find(id);
    return v ? v->value.x : 0.0f;
}
Color MaterialPropertyBlock::GetColor(int id) const {
    const Value* v = Find(id);
    return v ? Color(v->value.x, v->value.y, v->value.z, v->value.w) : Color(0, 0, 0, 0);
}
Vector4 MaterialPropertyBlock::GetVector(int id) const {
    const Value* v = Find(id);
    return v ? v->value : Vector4();
}
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(int id) const {
    const Value* v = Find(id);
    return v ? v->texture : nullptr;
}

} // namespace engine
