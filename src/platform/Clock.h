#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

namespace qv {

// The current time, replaceable in tests so that nothing has to sleep through long intervals.
class Clock {
public:
    using Source = std::function<QDateTime()>;

    static QDateTime now();
    // Seconds since 1970 with their fraction.
    static double nowSecs();
    static void setSource(Source source);
    static void resetSource();

    // The time the connection watchdogs go by (the event socket's keep-alive, opening time-out and
    // reopen; a call's deadline). A source of its own, real time unless a test steps it: a test that
    // moves the app's time must not make a live connection look dead.
    static QDateTime watchdogNow();
    static void setWatchdogSource(Source source);
    static void resetWatchdogSource();

    // Seconds the game server's clock is ahead of ours, from the server context; 0 without one.
    // The session installs the provider; the answer records and count-downs read it.
    static double serverTimeOffset();
    // Our clock moved to the game server's by that offset.
    static QDateTime serverNow();
    static void setServerTimeOffsetProvider(std::function<double()> provider);

    // Whether the session holds a server context, and the server's date from it (none without one
    // or before the server gave it). The session installs both; without them there is no context.
    static bool hasServerContext();
    static std::optional<QDateTime> serverDate();
    static void setServerContextProvider(std::function<bool()> hasContext,
                                         std::function<std::optional<QDateTime>()> serverDate);
};

} // namespace qv
