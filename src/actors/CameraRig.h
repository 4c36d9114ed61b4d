#pragma once
// What the script utilities need of a camera rig: the follow rig on one of the main camera's
// parents takes a field of view. The follow camera implements it; until one is on the parent
// chain nothing is found.
namespace Kalvora {

class ICameraRig {
  public:
    virtual ~ICameraRig() = default;
    virtual void SetFieldOfView(float fieldOfView) = 0;
};

} // namespace Kalvora
