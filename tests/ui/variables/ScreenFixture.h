#pragma once
// A fresh world with helpers that build a screen: a root (inactive until Show) carrying a
// variable table, objects below it with bind components, and variables of each type.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"
#include "ui/UIVariableTable.h"

namespace KalvoraTest {

class ScreenFixture : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = engine::GameObject::Create("Screen");
        root->SetActive(false);
        table = root->AddComponent<Kalvora::UIVariableTable>();
        table->variables.emplace();
    }
    // An object below `parent` (the screen's root by default).
    engine::GameObject* Child(const std::string& name, engine::GameObject* parent = nullptr) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : root)->transform(), false);
        return go;
    }
    Kalvora::UIVariable& Var(const std::string& name, Kalvora::UIVariableType type,
                             Kalvora::UIVariableTable* in = nullptr) {
        auto v = std::make_shared<Kalvora::UIVariable>();
        v->name = name;
        v->type = type;
        Kalvora::UIVariableTable* t = in ? in : table;
        if (!t->variables) t->variables.emplace();
        t->variables->push_back(v);
        return *v;
    }
    // Activates the root: the table's creation binds the subtree.
    void Show() { root->SetActive(true); }

    engine::GameObject* root = nullptr;
    Kalvora::UIVariableTable* table = nullptr;
};

} // namespace KalvoraTest
