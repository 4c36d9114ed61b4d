#pragma once
// A source of uniform numbers in [0, 1] that a component draws from, so tests can script the
// exact draws. The default source is the engine's process-wide Random.
namespace engine {

class IUniformSource {
  public:
    virtual ~IUniformSource() = default;
    virtual float Next() = 0;
};

// Draws Random::value().
class EngineRandomSource final : public IUniformSource {
  public:
    float Next() override;
    static EngineRandomSource& Instance();
};

} // namespace engine
