#pragma once

#include "server/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace qv {

// Sends a JSON body by POST and hands back the page the server answers. Certificates are checked
// as usual: nothing here ever accepts a failing one.
class JsonPostLoader : public QObject {
    Q_OBJECT
public:
    // The page as text with the address it came from, or the error.
    using Completion =
        std::function<void(const std::optional<QString>& html, const QUrl& base, const ErrorPtr&)>;

    // A POST that makes no progress for this long fails.
    static constexpr int kTimeoutMs = 60000;

    explicit JsonPostLoader(QObject* parent = nullptr);

    static QNetworkRequest postRequest(const QUrl& url, const QByteArray& body,
                                       const QDateTime& now = QDateTime::currentDateTimeUtc());
    // A plain load, answered from the cache only when shouldCache.
    static QNetworkRequest plainRequest(const QUrl& url, bool shouldCache);
    // Only http and https addresses are ever loaded.
    static bool isAllowedAddress(const QUrl& url);
    // The address cut before its first "#", then "#top".
    static QUrl topAddress(const QUrl& url);

    // Text that is not valid UTF-8 is dropped: the completion gets neither page nor error.
    void post(const QUrl& url, const QByteArray& body, Completion completion);

private:
    QNetworkAccessManager* m_network;
};

} // namespace qv
