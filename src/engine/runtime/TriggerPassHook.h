#pragma once
// The trigger pass at the end of each fixed step. The physics module installs it (it lies
// above the world), and World::Step calls it after the fixed-step work of each step.
namespace engine::TriggerPassHook {
using Pass = void (*)();
void Install(Pass pass);
// Runs the installed pass, if any.
void Run();
} // namespace engine::TriggerPassHook
