#pragma once
// Hands the script surfaces of the host's classes to the binding registry; the start-up calls
// it before it binds, tests before they bind a state of their own.
namespace Kalvora {

void InstallHostSurfaces();

} // namespace Kalvora
