#pragma once

#include <QByteArray>
#include <QtPlugin>

#include <optional>

namespace qv {

// The side of the cipher module that runs the cipher; the client reaches it through Crypto, which
// loads the module by the first call.
class BlockCipher {
public:
    virtual ~BlockCipher() = default;
    // AES-128-CBC with PKCS#7 padding, with a key and an IV of 16 bytes each. Absent on any failure.
    virtual std::optional<QByteArray> aes128Cbc(const QByteArray& data, const QByteArray& key,
                                                const QByteArray& iv, bool encrypt) const = 0;
};

} // namespace qv

#define QvBlockCipher_iid "org.quavindel.BlockCipher/1.0"
Q_DECLARE_INTERFACE(qv::BlockCipher, QvBlockCipher_iid)
