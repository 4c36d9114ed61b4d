/*
 * Stores content unchanged and strips a UTF-8 byte-order mark only when it is read as text.
 */
#include "engine/assets/TextAsset.h"

namespace engine {

TextAsset::TextAsset(std::string content, std::string name)
    : Object(std::move(name)), data_(std::move(content)) {}
TextAsset::TextAsset(const TextAsset& other) : Object(other.name()), data_(other.data_) {}
TextAsset::~TextAsset() = default;

// The view points into data_, so SetData invalidates it.
std::string_view TextAsset::text() const {
    std::string_view v(data_);
    if (v.size() >= 3 && v.substr(0, 3) == "\xEF\xBB\xBF") v.remove_prefix(3);
    return v;
}

void TextAsset::DeclareFields(FieldList<TextAsset>& f) {
    // Uses the raw data, keeping any byte-order mark.
    f.Property("text", &TextAsset::data, &TextAsset::SetData);
}

} // namespace engine
