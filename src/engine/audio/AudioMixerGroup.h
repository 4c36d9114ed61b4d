#pragma once
// A mixer group as a named asset: sources name the group they feed; nothing is mixed.
#include "engine/data/Field.h"
#include "engine/scene/Object.h"

namespace engine {

class AudioMixerGroup : public Object {
  public:
    static void DeclareFields(FieldList<AudioMixerGroup>&) {}
};

} // namespace engine
