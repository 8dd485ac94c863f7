/*
 * Exposes the AES-128-CBC routine as a Qt plugin, so that a plugin loader can reach it through the
 * BlockCipher interface.
 */
#pragma once

#include "model/BlockCipher.h"

#include <QObject>

namespace qv {

class CipherPlugin : public QObject, public BlockCipher {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QvBlockCipher_iid FILE "cipher.json")
    Q_INTERFACES(qv::BlockCipher)
public:
    std::optional<QByteArray> aes128Cbc(const QByteArray& data, const QByteArray& key, const QByteArray& iv,
                                        bool encrypt) const override;
};

} // namespace qv
