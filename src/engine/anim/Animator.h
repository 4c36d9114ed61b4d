#pragma once
// The animator as a stand-in: no clips play. It holds its initialised flag and boolean
// parameters by name, and passes on the named events that its controller's state behaviours
// raise (a test raises them through RaiseStateEvent) to its listeners, with the event's text
// parameter and the state record.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0;
    float length = 0;
};

class Animator : public Behaviour {
  public:
    using StateEventHandler = std::function<void(const std::string& event, const std::string& parameter,
                                                 const AnimatorStateInfo& state)>;

    // Initialised once awake in an active object (the controller is bound); tests may clear it.
    bool isInitialized() const { return initialized_; }
    void SetInitializedForTest(bool initialized) { initialized_ = initialized; }

    // An unknown name reads false.
    bool GetBool(const std::string& name) const;
    void SetBool(const std::string& name, bool value);

    int AddStateEventListener(StateEventHandler handler);
    void RemoveStateEventListener(int id);
    // What a state behaviour does: listeners hear it in the order added (a copy of the list, so
    // they may add and remove listeners); one that throws is logged and the others still run.
    void RaiseStateEvent(const std::string& event, const std::string& parameter = {},
                         const AnimatorStateInfo& state = {});

    void Awake() override { initialized_ = true; }

  private:
    bool initialized_ = false;
    std::unordered_map<std::string, bool> bools_;
    struct Listener {
        int id;
        StateEventHandler handler;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

} // namespace engine
