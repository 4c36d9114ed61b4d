/*
 * Composes the text of engine errors at construction and renders caught exceptions for logging.
 */
#include "engine/support/Errors.h"

namespace engine {

Exception::Exception(std::string message, SourceLocation where)
    : std::runtime_error(message), message_(std::move(message)) {
    where_ = std::string(where.function) + " (" + where.file + ":" + std::to_string(where.line) + ")";
}

std::string Exception::FullText() const {
    return std::string(TypeName()) + ": " + message_ + "\n  at " + where_;
}

std::string FullText(const std::exception& e) {
    // The cast also matches derived errors, whose TypeName override then supplies the prefix.
    if (auto* ours = dynamic_cast<const Exception*>(&e)) return ours->FullText();
    return std::string("System.Exception: ") + e.what();
}

} // namespace engine
