#pragma once
// A set of shader keyword indices (0..31) as a 32-bit mask, over one process-wide table of
// keyword names. Renderers keep one set each; the material-variant cache turns a set into
// real shader keywords by name. An index out of 0..31 reports a failed assertion; the mask
// operations then use it modulo 32 (-1 is bit 31), the name operations raise an index error.
#include <string>

namespace Kalvora {

struct ShaderKeywords {
    static constexpr int KeywordCount = 32;
    int keywords = 0;

    static void SetKeywordName(int keyword, const std::string& name);
    // Empty when no name was stored.
    static const std::string& GetKeywordName(int keyword);

    void SetKeyword(int keyword);
    void UnsetKeyword(int keyword);
    void ToggleKeyword(int keyword);
    bool HasKeyword(int keyword) const;
    void Merge(ShaderKeywords other) { keywords |= other.keywords; }
    bool IsEmpty() const { return keywords == 0; }
    bool Equals(ShaderKeywords other) const { return keywords == other.keywords; }
    int GetHashCode() const { return keywords; }
    bool operator==(const ShaderKeywords&) const = default;

    // Walks the set indices in ascending order over a copy of the mask.
    struct ShaderKeywordsEnumerator {
        int mask = 0;
        int current = -1;
        bool MoveNext();
        int Current() const { return current; }
        void Reset() { current = -1; }
        void Dispose() {}
    };
    ShaderKeywordsEnumerator GetEnumerator() const { return {keywords, -1}; }

    // Range-for over the indices.
    struct Iterator {
        ShaderKeywordsEnumerator e;
        bool done = false;
        int operator*() const { return e.current; }
        Iterator& operator++() {
            done = !e.MoveNext();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return done != other.done; }
    };
    Iterator begin() const {
        Iterator it{GetEnumerator()};
        ++it;
        return it;
    }
    Iterator end() const { return Iterator{{}, true}; }
};

} // namespace Kalvora

// The keyword indices the game assigns at start-up.
enum class ShaderKeyword : int { ENABLE_MAIN_COLOR = 0, ENABLE_TINT_COLOR = 1, ENABLE_RIM = 2 };

struct ShaderKeywordExtensions {
    // Registers the names of ShaderKeyword; run once after the first scene has loaded.
    static void Initialize();
};

// Shader property ids the game sets through property blocks, looked up on first read.
class ShaderProperty {
  public:
    static int SrcBlend();
    static int DstBlend();
    static int MainColor();
    static int RimIntensity();
    static int RimFresnel();
    // Tests: forgets the cached ids.
    static void ResetForTest();
};
