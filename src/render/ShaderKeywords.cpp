/*
 * Keeps sets of keyword indices as bits of one int, beside a process-wide name table and a lazy
 * cache of shader property ids. Mask operations go through Bit and name operations through
 * NameIndex, which differ on a bad index: the first reports it and carries on, the second reports
 * it and throws. The start-up hook stores the names of the ShaderKeyword indices, so code that
 * turns a set into names depends on it having run.
 */
#include "render/ShaderKeywords.h"

#include <array>
#include <optional>

#include "engine/assets/Shader.h"
#include "engine/runtime/RunOnLoad.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace Kalvora {

namespace {
// Built on the first call, so code that runs during static initialisation can use the table
// whatever the order of the source files.
std::array<std::string, ShaderKeywords::KeywordCount>& Names() {
    static std::array<std::string, ShaderKeywords::KeywordCount> names;
    return names;
}
bool InRange(int keyword) {
    return keyword >= 0 && keyword < ShaderKeywords::KeywordCount;
}
// Reports a bad index; the mask operations go on with the bit of (index mod 32).
unsigned Bit(int keyword) {
    if (!InRange(keyword)) [[unlikely]]
        engine::Assert(false, "Shader keyword index out of range: " + std::to_string(keyword));
    // Shifting an unsigned 1 keeps bit 31 clear of signed overflow; index 35 wraps to bit 3.
    return 1u << (unsigned(keyword) & 31u);
}
size_t NameIndex(int keyword) {
    if (!InRange(keyword)) {
        engine::Assert(false, "Shader keyword index out of range: " + std::to_string(keyword));
        throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    return size_t(keyword);
}
} // namespace

void ShaderKeywords::SetKeywordName(int keyword, const std::string& name) {
    Names()[NameIndex(keyword)] = name;
}
const std::string& ShaderKeywords::GetKeywordName(int keyword) {
    return Names()[NameIndex(keyword)];
}

void ShaderKeywords::SetKeyword(int keyword) {
    keywords = int(unsigned(keywords) | Bit(keyword));
}
void ShaderKeywords::UnsetKeyword(int keyword) {
    keywords = int(unsigned(keywords) & ~Bit(keyword));
}
void ShaderKeywords::ToggleKeyword(int keyword) {
    keywords = int(unsigned(keywords) ^ Bit(keyword));
}
bool ShaderKeywords::HasKeyword(int keyword) const {
    return (unsigned(keywords) & Bit(keyword)) != 0;
}

bool ShaderKeywords::ShaderKeywordsEnumerator::MoveNext() {
    // Steps past the last index returned before searching, so mask 0b101 yields 0, then 2, then
    // false. After the end current is above 31, and further calls return false until Reset.
    ++current;
    if (current > 31) return false;
    for (; current <= 31; ++current)
        if (unsigned(mask) & (1u << unsigned(current))) return true;
    return false;
}

} // namespace Kalvora

void ShaderKeywordExtensions::Initialize() {
    using Kalvora::ShaderKeywords;
    ShaderKeywords::SetKeywordName(int(ShaderKeyword::ENABLE_MAIN_COLOR), "ENABLE_MAIN_COLOR");
    ShaderKeywords::SetKeywordName(int(ShaderKeyword::ENABLE_TINT_COLOR), "ENABLE_TINT_COLOR");
    ShaderKeywords::SetKeywordName(int(ShaderKeyword::ENABLE_RIM), "ENABLE_RIM");
}

KALVORA_RUN_ON_LOAD(ShaderKeywordExtensions_Initialize, &ShaderKeywordExtensions::Initialize);

namespace {
struct PropertyIds {
    std::optional<int> srcBlend, dstBlend, mainColor, rimIntensity, rimFresnel;
};
PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}
// An empty optional marks an id not looked up yet, so no id value has to be reserved for that.
int Cached(std::optional<int>& slot, const char* name) {
    if (!slot) slot = engine::Shader::PropertyToID(name);
    return *slot;
}
} // namespace

int ShaderProperty::SrcBlend() {
    return Cached(Ids().srcBlend, "_SrcBlend");
}
int ShaderProperty::DstBlend() {
    return Cached(Ids().dstBlend, "_DstBlend");
}
int ShaderProperty::MainColor() {
    return Cached(Ids().mainColor, "_MainColor");
}
int ShaderProperty::RimIntensity() {
    return Cached(Ids().rimIntensity, "_RimIntensity");
}
int ShaderProperty::RimFresnel() {
    return Cached(Ids().rimFresnel, "_RimFresnel");
}
void ShaderProperty::ResetForTest() {
    Ids() = {};
}
