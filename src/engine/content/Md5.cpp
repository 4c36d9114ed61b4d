/*
 * Computes MD5 digests through OpenSSL's EVP interface. NewContext hands out a ready context, the
 * callers feed it bytes, and Finish takes the digest out; file input differs from memory input in
 * arriving by chunks. A context is spent once finished, so each digest makes its own.
 */
#include "engine/content/Md5.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

struct CtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxDeleter>;

Ctx NewContext() {
    Ctx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest is not available");
    return ctx;
}

Md5::Digest Finish(EVP_MD_CTX* ctx) {
    Md5::Digest out{};
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx, out.data(), &len);
    return out;
}

} // namespace

Md5::Digest Md5::OfBytes(const void* data, size_t size) {
    Ctx ctx = NewContext();
    // Empty input may come with a null pointer, so it is not passed on.
    if (size > 0) EVP_DigestUpdate(ctx.get(), data, size);
    return Finish(ctx.get());
}

std::optional<Md5::Digest> Md5::OfFile(const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "Cannot open '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    Ctx ctx = NewContext();
    unsigned char buffer[64 * 1024];
    size_t n;
    // fread gives 0 both at the end and on an error, so ferror must tell them apart, before fclose
    // ends the stream's life. A 150000-byte file can arrive as 65536, 65536 and 18928 bytes.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        EVP_DigestUpdate(ctx.get(), buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        if (error) *error = "Cannot read '" + path + "'";
        return std::nullopt;
    }
    return Finish(ctx.get());
}

std::string Md5::ToHex(const Digest& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string s(32, '0');
    for (size_t i = 0; i < 16; ++i) {
        // High half first: byte 0xAF gives 10 then 15, so 'a' then 'f'.
        s[2 * i] = kHex[digest[i] >> 4];
        s[2 * i + 1] = kHex[digest[i] & 15];
    }
    return s;
}

std::optional<std::string> Md5::HexOfFile(const std::string& path, std::string* error) {
    auto d = OfFile(path, error);
    if (!d) return std::nullopt;
    return ToHex(*d);
}

} // namespace engine
