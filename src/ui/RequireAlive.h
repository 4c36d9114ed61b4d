#pragma once
// The receiver check of the extension helpers: a missing (null or destroyed) object is the
// platform's null-reference error, before anything is changed.
#include "engine/scene/Object.h"
#include "engine/support/Errors.h"

namespace Kalvora {

template <class T> T& RequireAlive(T* object) {
    if (!engine::IsAlive(object))
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    return *object;
}

} // namespace Kalvora
