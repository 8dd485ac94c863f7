#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace qv {

// What Facebook's OAuth dialog hands back on its redirect page. Only the page itself counts: https
// (http only on loopback), the configured host and port exactly, the path exactly; the token and its
// lifetime come from the fragment, where the token flow puts them.
struct FacebookRedirect {
    static inline const QString kPath = QStringLiteral("/connect/login_success.html");

    std::optional<QString> token;
    double expiresIn = 0;
    std::optional<QString> error;

    // Nothing when url is not the redirect page of the web host.
    static std::optional<FacebookRedirect> read(const QUrl& url, const QUrl& webHost);
    // "h:m:s" read from the right; a part that is not all decimal digits counts 0.
    static double secondsFrom(const QString& value);
    static bool isLoopback(const QString& host);
};

} // namespace qv
