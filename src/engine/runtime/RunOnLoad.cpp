/*
 * Collects plain function hooks and runs them once, in registration order.
 */
#include "engine/runtime/RunOnLoad.h"

#include <exception>
#include <vector>

#include "engine/support/Console.h"

namespace engine {

namespace {
struct Hooks {
    std::vector<void (*)()> list;
    bool ran = false;
};
Hooks& H() {
    // Built on first use, so Register works from static initialisers whatever order the .cpp files
    // initialise in.
    static Hooks hooks;
    return hooks;
}
} // namespace

void RunOnLoad::Register(void (*hook)()) {
    if (hook) H().list.push_back(hook);
}

void RunOnLoad::RunAfterFirstScene() {
    if (H().ran) return;
    // Set before the loop: a hook that calls back in returns at once.
    H().ran = true;
    for (auto* hook : H().list) {
        try {
            hook();
        } catch (const std::exception& error) {
            Console::LogException(error);
        }
    }
}

bool RunOnLoad::ran() {
    return H().ran;
}

void RunOnLoad::ResetForTest() {
    H().ran = false;
}

} // namespace engine
