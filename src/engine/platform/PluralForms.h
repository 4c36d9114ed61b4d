#pragma once
// The plural rule of a gettext catalogue: the C expression over n from its "Plural-Forms"
// header (?:, ||, &&, comparisons, + - * / %, !, parentheses, decimal numbers), evaluated in
// 64-bit arithmetic that wraps; division or remainder by zero gives 0. Catalogues are outside
// input: a malformed or too deeply nested expression is refused, never evaluated.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PluralForms {
  public:
    // Without a header: two forms, (n != 1).
    PluralForms();

    // The whole header value ("nplurals=3; plural=...;"); nullopt with the reason when it is
    // malformed.
    static std::optional<PluralForms> Parse(std::string_view header, std::string* error = nullptr);
    // The expression alone, with the number of forms given.
    static std::optional<PluralForms> ParseExpression(std::string_view expression, int nplurals,
                                                      std::string* error = nullptr);

    int nplurals() const { return nplurals_; }
    // The expression's value for n (not clamped to the forms).
    int64_t Evaluate(int64_t n) const;
    // The form index for n: 0 for a value below 0 or at or beyond nplurals.
    int Index(int64_t n) const;

    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxPlurals = 64;
    // Evaluation recurses over the terms, so their number is bounded too.
    static constexpr size_t kMaxNodes = 1000;

  private:
    enum class Op : uint8_t {
        Number,
        N,
        Not,
        Neg,
        Mul,
        Div,
        Mod,
        Add,
        Sub,
        Lt,
        Le,
        Gt,
        Ge,
        Eq,
        Ne,
        And,
        Or,
        Cond
    };
    struct Node {
        Op op;
        int64_t value = 0;
        int32_t a = -1, b = -1, c = -1;
    };
    friend class PluralParser;
    int64_t Eval(int32_t node, int64_t n) const;

    std::vector<Node> nodes_;
    int32_t root_ = -1;
    int nplurals_ = 2;
    // Counts shown in a UI are mostly small: their indexes are kept once evaluated (the rule
    // is a function of n alone). -1: not evaluated yet.
    static constexpr int64_t kCached = 1024;
    mutable std::vector<int8_t> cache_;
};

} // namespace engine
