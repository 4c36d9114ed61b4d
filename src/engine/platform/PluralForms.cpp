#include "engine/platform/PluralForms.h"

#include <cctype>
#include <limits>

namespace engine {

class PluralParser {
  public:
    PluralParser(std::string_view text, PluralForms& out) : text_(text), out_(out) {}

    bool Parse(std::string* error) {
        const int32_t root = Conditional(0);
        Skip();
        if (root < 0 || pos_ != text_.size()) {
            if (error)
                *error = failure_.empty() ? "unexpected text at offset " + std::to_string(pos_) : failure_;
            return false;
        }
        out_.root_ = root;
        return true;
    }

  private:
    using Op = PluralForms::Op;

    void Skip() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }
    bool Eat(std::string_view token) {
        Skip();
        if (text_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }
    int32_t Fail(std::string why) {
        if (failure_.empty()) failure_ = std::move(why);
        return -1;
    }
    int32_t Add(Op op, int32_t a = -1, int32_t b = -1, int32_t c = -1, int64_t value = 0) {
        if (out_.nodes_.size() >= PluralForms::kMaxNodes)
            return Fail("the expression has more than " + std::to_string(PluralForms::kMaxNodes) + " terms");
        out_.nodes_.push_back({op, value, a, b, c});
        return static_cast<int32_t>(out_.nodes_.size() - 1);
    }
    // Each level of nesting goes through here, so the depth bounds the recursion.
    bool Deeper(int depth) {
        if (depth <= PluralForms::kMaxDepth) return true;
        Fail("the expression nests deeper than " + std::to_string(PluralForms::kMaxDepth));
        return false;
    }

    int32_t Conditional(int depth) {
        if (!Deeper(depth)) return -1;
        const int32_t cond = Or(depth + 1);
        if (cond < 0) return -1;
        if (!Eat("?")) return cond;
        const int32_t yes = Conditional(depth + 1);
        if (yes < 0) return -1;
        if (!Eat(":")) return Fail("':' expected at offset " + std::to_string(pos_));
        const int32_t no = Conditional(depth + 1);
        if (no < 0) return -1;
        return Add(Op::Cond, cond, yes, no);
    }
    int32_t Or(int depth) {
        int32_t left = And(depth);
        while (left >= 0 && Eat("||")) {
            const int32_t right = And(depth);
            left = right < 0 ? -1 : Add(Op::Or, left, right);
        }
        return left;
    }
    int32_t And(int depth) {
        int32_t left = Equality(depth);
        while (left >= 0 && Eat("&&")) {
            const int32_t right = Equality(depth);
            left = right < 0 ? -1 : Add(Op::And, left, right);
        }
        return left;
    }
    int32_t Equality(int depth) {
        int32_t left = Relation(depth);
        while (left >= 0) {
            Op op;
            if (Eat("=="))
                op = Op::Eq;
            else if (Eat("!="))
                op = Op::Ne;
            else
                break;
            const int32_t right = Relation(depth);
            left = right < 0 ? -1 : Add(op, left, right);
        }
        return left;
    }
    int32_t Relation(int depth) {
        int32_t left = Sum(depth);
        while (left >= 0) {
            Op op;
            if (Eat("<="))
                op = Op::Le;
            else if (Eat(">="))
                op = Op::Ge;
            else if (Eat("<"))
                op = Op::Lt;
            else if (Eat(">"))
                op = Op::Gt;
            else
                break;
            const int32_t right = Sum(depth);
            left = right < 0 ? -1 : Add(op, left, right);
        }
        return left;
    }
    int32_t Sum(int depth) {
        int32_t left = Product(depth);
        while (left >= 0) {
            Op op;
            if (Eat("+"))
                op = Op::Add;
            else if (Eat("-"))
                op = Op::Sub;
            else
                break;
            const int32_t right = Product(depth);
            left = right < 0 ? -1 : Add(op, left, right);
        }
        return left;
    }
    int32_t Product(int depth) {
        int32_t left = Unary(depth);
        while (left >= 0) {
            Op op;
            if (Eat("*"))
                op = Op::Mul;
            else if (Eat("/"))
                op = Op::Div;
            else if (Eat("%"))
                op = Op::Mod;
            else
                break;
            const int32_t right = Unary(depth);
            left = right < 0 ? -1 : Add(op, left, right);
        }
        return left;
    }
    int32_t Unary(int depth) {
        if (!Deeper(depth)) return -1;
        Skip();
        if (pos_ < text_.size() && text_[pos_] == '!' && text_.substr(pos_, 2) != "!=") {
            ++pos_;
            const int32_t inner = Unary(depth + 1);
            return inner < 0 ? -1 : Add(Op::Not, inner);
        }
        if (Eat("-")) {
            const int32_t inner = Unary(depth + 1);
            return inner < 0 ? -1 : Add(Op::Neg, inner);
        }
        return Primary(depth);
    }
    int32_t Primary(int depth) {
        Skip();
        if (Eat("(")) {
            const int32_t inner = Conditional(depth + 1);
            if (inner < 0) return -1;
            if (!Eat(")")) return Fail("')' expected at offset " + std::to_string(pos_));
            return inner;
        }
        if (pos_ < text_.size() && text_[pos_] == 'n') {
            ++pos_;
            return Add(Op::N);
        }
        if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            uint64_t value = 0;
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
                value =
                    value * 10 + static_cast<uint64_t>(text_[pos_] - '0'); // wraps, as the arithmetic does
                ++pos_;
            }
            return Add(Op::Number, -1, -1, -1, static_cast<int64_t>(value));
        }
        return Fail("a number, 'n' or '(' expected at offset " + std::to_string(pos_));
    }

    std::string_view text_;
    PluralForms& out_;
    size_t pos_ = 0;
    std::string failure_;
};

PluralForms::PluralForms() {
    nodes_ = {{Op::N}, {Op::Number, 1}, {Op::Ne, 0, 0, 1}};
    root_ = 2;
}

std::optional<PluralForms> PluralForms::ParseExpression(std::string_view expression, int nplurals,
                                                        std::string* error) {
    if (nplurals < 1 || nplurals > kMaxPlurals) {
        if (error) *error = "nplurals " + std::to_string(nplurals) + " is out of range";
        return std::nullopt;
    }
    PluralForms forms;
    forms.nodes_.clear();
    forms.root_ = -1;
    forms.nplurals_ = nplurals;
    PluralParser parser(expression, forms);
    if (!parser.Parse(error)) return std::nullopt;
    return forms;
}

namespace {
// The value after "name=" in a "a=1; b=2;" list, up to the next ';' (or the end).
std::optional<std::string_view> Setting(std::string_view header, std::string_view name) {
    for (size_t at = header.find(name); at != std::string_view::npos; at = header.find(name, at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(header[at - 1])) || header[at - 1] == '_'))
            continue;
        size_t i = at + name.size();
        while (i < header.size() && header[i] == ' ')
            ++i;
        if (i >= header.size() || header[i] != '=') continue;
        const size_t end = header.find(';', i + 1);
        return header.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
    }
    return std::nullopt;
}
} // namespace

std::optional<PluralForms> PluralForms::Parse(std::string_view header, std::string* error) {
    const auto count = Setting(header, "nplurals");
    const auto plural = Setting(header, "plural");
    if (!count || !plural) {
        if (error) *error = "\"nplurals\" and \"plural\" are both needed";
        return std::nullopt;
    }
    int nplurals = 0;
    size_t digits = 0;
    for (char c : *count) {
        if (c == ' ') continue;
        if (!std::isdigit(static_cast<unsigned char>(c)) || ++digits > 3) {
            if (error) *error = "nplurals is not a small number";
            return std::nullopt;
        }
        nplurals = nplurals * 10 + (c - '0');
    }
    return ParseExpression(*plural, nplurals, error);
}

int64_t PluralForms::Eval(int32_t i, int64_t n) const {
    const Node& node = nodes_[static_cast<size_t>(i)];
    auto wrap = [](uint64_t v) { return static_cast<int64_t>(v); };
    switch (node.op) {
    case Op::Number:
        return node.value;
    case Op::N:
        return n;
    case Op::Not:
        return Eval(node.a, n) == 0;
    case Op::Neg:
        return wrap(0 - static_cast<uint64_t>(Eval(node.a, n)));
    case Op::Cond:
        return Eval(node.a, n) != 0 ? Eval(node.b, n) : Eval(node.c, n);
    case Op::And:
        return Eval(node.a, n) != 0 && Eval(node.b, n) != 0;
    case Op::Or:
        return Eval(node.a, n) != 0 || Eval(node.b, n) != 0;
    default:
        break;
    }
    const int64_t a = Eval(node.a, n), b = Eval(node.b, n);
    switch (node.op) {
    case Op::Mul:
        return wrap(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    case Op::Div:
        if (b == 0) return 0;
        if (b == -1) return wrap(0 - static_cast<uint64_t>(a));
        return a / b;
    case Op::Mod:
        if (b == 0 || b == -1) return 0;
        return a % b;
    case Op::Add:
        return wrap(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
    case Op::Sub:
        return wrap(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
    case Op::Lt:
        return a < b;
    case Op::Le:
        return a <= b;
    case Op::Gt:
        return a > b;
    case Op::Ge:
        return a >= b;
    case Op::Eq:
        return a == b;
    case Op::Ne:
        return a != b;
    default:
        return 0;
    }
}

int64_t PluralForms::Evaluate(int64_t n) const {
    return root_ < 0 ? 0 : Eval(root_, n);
}

int PluralForms::Index(int64_t n) const {
    const bool cached = n >= 0 && n < kCached;
    if (cached && !cache_.empty() && cache_[static_cast<size_t>(n)] >= 0)
        return cache_[static_cast<size_t>(n)];
    const int64_t value = Evaluate(n);
    const int index = value < 0 || value >= nplurals_ ? 0 : static_cast<int>(value);
    if (cached) {
        if (cache_.empty()) cache_.assign(static_cast<size_t>(kCached), -1);
        cache_[static_cast<size_t>(n)] = static_cast<int8_t>(index);
    }
    return index;
}

} // namespace engine
