/*
 * Runs AES-128-CBC over a whole byte array through OpenSSL, in either direction, and gives nullopt
 * when a size check or an OpenSSL call fails.
 */
#include "cipher/CipherPlugin.h"

#include <openssl/evp.h>

#include <memory>

namespace qv {

namespace {
constexpr int kBlock = 16;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
} // namespace

std::optional<QByteArray> CipherPlugin::aes128Cbc(const QByteArray& data, const QByteArray& key,
                                                  const QByteArray& iv, bool encrypt) const {
    // OpenSSL gets bare pointers and reads 16 bytes from each, so a shorter array would be read
    // past its end.
    if (key.size() != kBlock || iv.size() != kBlock)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return std::nullopt;

    // Default padding adds 1 to 16 bytes: 15 bytes encrypt to 16, but 16 encrypt to 32.
    QByteArray out(data.size() + kBlock, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(data.constData()),
                         int(data.size())) != 1)
        return std::nullopt;
    // Decryption fails here on bad padding or an incomplete last block.
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1)
        return std::nullopt;
    out.resize(written + last);
    return out;
}

} // namespace qv
