/*
 * Builds the address of a help page from the kind of server in use, the user's language and the
 * current time. The current host only chooses between two configured sites; it does not appear in
 * the address itself. The instance method gathers these inputs, and the static composer turns them
 * into a checked URL, so it can be run with fixed values.
 */
#include "shell/URLManager.h"

#include "platform/Config.h"
#include "platform/Localization.h"
#include "server/CoreServer.h"
#include "session/QVCore.h"

namespace qv {

namespace {
constexpr qint64 kReferenceEpoch = 978307200; // 2001-01-01 00:00:00 UTC in Unix seconds
}

URLManager& URLManager::shared() {
    static URLManager manager;
    return manager;
}

// Milliseconds survive as a fraction: 978307201500 ms since the Unix epoch gives 1.5, and times
// before 2001 come out negative.
double URLManager::referenceSeconds(const QDateTime& time) {
    return double(time.toMSecsSinceEpoch()) / 1000.0 - double(kReferenceEpoch);
}

std::optional<QUrl> URLManager::getFAQURLWithAnchor(const QString& anchor) const {
    const QString language = L(QStringLiteral("helpLng"), QStringLiteral("LocalizedHelpers"));

    std::optional<QString> current;
    // An installed provider is final: when it answers none, the session's server is not asked.
    if (m_hostProvider) {
        current = m_hostProvider();
    } else {
        const QString host = QVCore::sharedCore().coreServer().server().host();
        if (!host.isEmpty())
            current = host;
    }
    // No known host counts as not production, so the development site is used.
    const bool production = current && *current == CoreServer::productionServer().host();
    const QString site = Config::string(production ? QStringLiteral("productSiteHost")
                                                   : QStringLiteral("developmentSiteHost"));

    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
    return composeFAQURL(site, language, referenceSeconds(now), anchor);
}

std::optional<QUrl> URLManager::composeFAQURL(const QString& site, const QString& language, double seconds,
                                              const QString& anchor) {
    // C locale whatever the user's: the site reads a point as the decimal separator.
    const QString stamp = QString::asprintf("%f", seconds);
    const QString scheme =
        CoreServer::isLoopbackHost(site) ? QStringLiteral("http://") : QStringLiteral("https://");
    // The anchor follows the timestamp as it stands, so it must bring its own separator such as
    // "#". With 1.5 seconds the text ends in "ts=1.500000" plus the anchor.
    const QString text = scheme + site + QStringLiteral("/") + language +
                         QStringLiteral("faq/tessel/content?ts=") + stamp + anchor;
    const QUrl url(text, QUrl::StrictMode);
    if (site.isEmpty() || !url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace qv
