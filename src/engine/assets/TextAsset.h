#pragma once
// Text and bytes from a bundle. The content is kept byte for byte (zeros included).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Field.h"
#include "engine/scene/Object.h"

namespace engine {

class TextAsset : public Object {
  public:
    TextAsset() = default;
    explicit TextAsset(std::string content, std::string name = "");
    TextAsset(const TextAsset& other);
    ~TextAsset() override;

    // The content as text: UTF-8 with a leading byte-order mark dropped.
    std::string_view text() const;
    // The raw content.
    std::vector<uint8_t> bytes() const { return {data_.begin(), data_.end()}; }
    const std::string& data() const { return data_; }
    size_t length() const { return data_.size(); }
    void SetData(std::string content) { data_ = std::move(content); }
    std::string ToString() const override { return std::string(text()); }

    static void DeclareFields(FieldList<TextAsset>& f);

  private:
    std::string data_;
};

} // namespace engine
