/*
 * Holds one pass pointer: a new install replaces it, and null switches Run off.
 */
#include "engine/runtime/TriggerPassHook.h"

namespace engine::TriggerPassHook {
namespace {
Pass installed = nullptr;
}
void Install(Pass pass) {
    installed = pass;
}
void Run() {
    if (installed) installed();
}
} // namespace engine::TriggerPassHook
