#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace qv {

// Addresses of the help pages of the product web site.
class URLManager {
public:
    // The host of the current game server, none when it has none.
    using HostProvider = std::function<std::optional<QString>()>;
    using Clock = std::function<QDateTime()>;

    static URLManager& shared();

    // None when the composed text is not a valid address.
    std::optional<QUrl> getFAQURLWithAnchor(const QString& anchor = {}) const;

    // Tests: the current server and the time; empty restores the defaults.
    void setHostProvider(HostProvider provider) { m_hostProvider = std::move(provider); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // "<scheme><site>/<language>faq/tessel/content?ts=<seconds>" + anchor; none when not valid.
    static std::optional<QUrl> composeFAQURL(const QString& site, const QString& language, double seconds,
                                             const QString& anchor);
    // Seconds since 2001-01-01 00:00:00 UTC.
    static double referenceSeconds(const QDateTime& time);

private:
    URLManager() = default;
    HostProvider m_hostProvider;
    Clock m_clock;
};

} // namespace qv
