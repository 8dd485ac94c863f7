#pragma once

#include "ui/kit/ImageLoader.h"

#include <QPointer>

class QNetworkAccessManager;

namespace qv {

// Pictures over http and https through one network manager, with a time-out without progress and
// a cap on the bytes read; anything else completes with a null image.
class NetworkImageLoader : public ImageLoader {
public:
    NetworkImageLoader() = default;

    void load(const QUrl& url, Completion completion) override;

    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    qint64 maxBytes() const { return m_maxBytes; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }

private:
    QNetworkAccessManager* manager();

    QPointer<QNetworkAccessManager> m_manager;
    int m_timeoutMs = 30000;
    qint64 m_maxBytes = 8 * 1024 * 1024;
};

} // namespace qv
