#pragma once
// Hooks run once, after the first scene has loaded: the program calls RunAfterFirstScene
// then; later calls do nothing. Hooks register at static initialisation with
// KALVORA_RUN_ON_LOAD in the .cpp that defines them.
#include <functional>

namespace engine {

class RunOnLoad {
  public:
    static void Register(void (*hook)());
    // Runs every registered hook once, in registration order; an error is logged and the
    // next one runs.
    static void RunAfterFirstScene();
    static bool ran();
    // Tests: the hooks may run again.
    static void ResetForTest();
};

struct RunOnLoadRegistration {
    explicit RunOnLoadRegistration(void (*hook)()) { RunOnLoad::Register(hook); }
};

} // namespace engine

#define KALVORA_RUN_ON_LOAD(Name, Hook)                                                                      \
    static const ::engine::RunOnLoadRegistration Name##_runOnLoad {                                          \
        Hook                                                                                                 \
    }
