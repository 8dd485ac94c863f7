/*
 * Decides whether an address is the login page's return address and, if so, takes the token, its
 * lifetime and the error text out of it. read() checks scheme, host, port and path before it looks
 * at any value, and gives null when one of them does not match.
 */
#include "accounts/FacebookRedirect.h"

#include <QHostAddress>
#include <QStringList>
#include <QUrlQuery>

namespace qv {

namespace {

// A missing key and an empty value both give null.
std::optional<QString> item(const QUrlQuery& query, const QString& key) {
    if (!query.hasQueryItem(key))
        return std::nullopt;
    // Form encoding: "+" stands for a space.
    QString raw = query.queryItemValue(key, QUrl::FullyEncoded);
    // Done before decoding, so that an encoded plus, "%2B", stays a plus: "a+b%2Bc" becomes "a
    // b+c".
    raw.replace(QLatin1Char('+'), QStringLiteral("%20"));
    const QString value = QUrl::fromPercentEncoding(raw.toLatin1());
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

bool allDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

bool FacebookRedirect::isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Reads plain seconds or colon-separated parts from the right, each worth 60 times the one after
// it: "1:30" gives 30 + 60 = 90. A part that is not all digits adds nothing but keeps its place,
// so "1:x:5" gives 3605.
double FacebookRedirect::secondsFrom(const QString& value) {
    const QStringList parts = value.split(QLatin1Char(':'));
    double seconds = 0;
    double unit = 1;
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (allDigits(parts.at(i)))
            seconds += parts.at(i).toDouble() * unit;
        unit *= 60;
    }
    return seconds;
}

std::optional<FacebookRedirect> FacebookRedirect::read(const QUrl& url, const QUrl& webHost) {
    if (!url.isValid() || !webHost.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    // Plain http is accepted only for a loopback host.
    if (!secure && !(scheme == QLatin1String("http") && isLoopback(url.host())))
        return std::nullopt;
    if (url.host().compare(webHost.host(), Qt::CaseInsensitive) != 0 ||
        url.port(secure ? 443 : 80) != webHost.port(webHost.scheme() == QLatin1String("https") ? 443 : 80))
        return std::nullopt;
    if (url.path(QUrl::FullyDecoded) != kPath)
        return std::nullopt;
    const QUrlQuery fragment(url.fragment(QUrl::FullyEncoded));
    const QUrlQuery query(url.query(QUrl::FullyEncoded));
    FacebookRedirect redirect;
    redirect.token = item(fragment, QStringLiteral("access_token"));
    if (const auto expires = item(fragment, QStringLiteral("expires_in")))
        redirect.expiresIn = secondsFrom(*expires);
    redirect.error = item(fragment, QStringLiteral("error_description"));
    // The fragment's error text wins; the query is the fallback. With neither token nor error the
    // result is still not null.
    if (!redirect.error)
        redirect.error = item(query, QStringLiteral("error_description"));
    return redirect;
}

} // namespace qv
