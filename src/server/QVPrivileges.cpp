/*
 * Keeps one shared set of feature flags, a log level and a lesson language. Enciphered JSON
 * arrives from the stored form through load or from a sign-in through update; both decipher it
 * with read and merge it with apply. update then writes the merged state back through save,
 * enciphered with the same key that read uses. The language is worked out from the system and
 * never stored, and each of load, update and resetToDefaults ends by passing the current level to
 * the log.
 */
#include "server/QVPrivileges.h"

#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QMutex>

#include <cmath>
#include <limits>
#include <memory>

namespace qv {

namespace {

QMutex& sharedLock() {
    static QMutex lock;
    return lock;
}

// Callers must hold sharedLock() while they touch the returned pointer.
std::unique_ptr<QVPrivileges>& sharedInstance() {
    static std::unique_ptr<QVPrivileges> instance;
    return instance;
}

// A boolean privilege: JSON true/false, or a number (true unless zero). Other types change nothing.
std::optional<bool> readFlag(const QJsonValue& v) {
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0.0;
    return std::nullopt;
}

// The log level: a number with its fraction cut off.
std::optional<qint64> readLevel(const QJsonValue& v) {
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (!v.isDouble())
        return std::nullopt;
    // Integers are taken exactly, since a double loses digits above 2^53. A result of 0 means
    // either a real zero or a value that is no qint64, so both go on to the double path: 2.7 ends
    // as 2 and 0 as 0.
    if (const qint64 exact = v.toInteger(0); exact != 0)
        return exact;
    const double d = std::trunc(v.toDouble());
    if (!std::isfinite(d))
        return std::nullopt;
    // Converting a double outside the qint64 range is undefined, so values near the limit of about
    // 9.22e18 are clamped first: 1e19 gives the maximum.
    if (d >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

} // namespace

QVPrivileges& QVPrivileges::sharedPrivileges() {
    // Held until load() has finished, so that no other thread gets a half-loaded instance. The
    // mutex is not recursive: load() must not come back here.
    QMutexLocker locker(&sharedLock());
    auto& instance = sharedInstance();
    if (!instance) {
        instance = std::make_unique<QVPrivileges>();
        instance->load();
    }
    return *instance;
}

void QVPrivileges::resetSharedForTesting() {
    QMutexLocker locker(&sharedLock());
    // Destroys the instance, so references handed out earlier must no longer be used.
    sharedInstance().reset();
}

std::optional<QJsonObject> QVPrivileges::read(const QString& enciphered) {
    const std::optional<QString> plain = Crypto::decryptData(enciphered, Config::sharedCipherKey());
    if (!plain)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(plain->toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

void QVPrivileges::apply(const QJsonObject& o) {
    // A missing or ill-typed key leaves its field alone, so a text merges into the current state:
    // {"stats": 1} switches stats on and touches nothing else.
    const auto flag = [&o](const char* key, bool& field) {
        if (const auto v = readFlag(o.value(QLatin1String(key))))
            field = *v;
    };
    flag("serverChange", m_serverChange);
    flag("stats", m_stats);
    flag("sendStats", m_sendStats);
    flag("qvlive", m_QVLive);
    flag("adminLogin", m_adminLogin);
    flag("rpc", m_rpc);
    flag("lin", m_enableAllLin);
    if (const auto level = readLevel(o.value(QLatin1String("log"))))
        m_log = *level;
}

void QVPrivileges::load() {
    if (const auto stored = UserDefaults::standard().stringForKey(kUserDefaultsKey))
        if (const auto object = read(*stored))
            apply(*object);
    // Runs even when nothing was stored, because the language is not part of the stored form.
    updateLinPrivileges();
    QVLog::setLogLevelWithLevel(m_log);
}

void QVPrivileges::update(const QString& enciphered) {
    if (const auto object = read(enciphered)) {
        apply(*object);
        updateLinPrivileges();
        // Stores the merged state rather than the received text, so keys the text lacked also
        // survive a restart.
        save();
    }
    QVLog::setLogLevelWithLevel(m_log);
}

void QVPrivileges::resetToDefaults() {
    *this = QVPrivileges();
    // The assignment above also cleared the language, so it is worked out again.
    updateLinPrivileges();
    UserDefaults& defaults = UserDefaults::standard();
    defaults.removeObjectForKey(kUserDefaultsKey);
    defaults.synchronize();
    QVLog::setLogLevelWithLevel(m_log);
}

QJsonObject QVPrivileges::toJson() const {
    // The keys must match those apply reads, or a stored value would be lost at the next load.
    return QJsonObject{{QStringLiteral("serverChange"), m_serverChange}, {QStringLiteral("stats"), m_stats},
                       {QStringLiteral("sendStats"), m_sendStats},       {QStringLiteral("log"), m_log},
                       {QStringLiteral("lin"), m_enableAllLin},          {QStringLiteral("qvlive"), m_QVLive},
                       {QStringLiteral("adminLogin"), m_adminLogin},     {QStringLiteral("rpc"), m_rpc}};
}

void QVPrivileges::save() {
    const QString text = QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
    const std::optional<QString> enciphered = Crypto::cryptData(text, Config::sharedCipherKey());
    if (!enciphered) {
        // Never store the privileges in the clear.
        QVLog::warning(QStringLiteral("ERROR: privileges could not be enciphered"));
        // Whatever was stored before stays in place.
        return;
    }
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setString(kUserDefaultsKey, *enciphered);
    defaults.synchronize();
}

std::optional<QString> QVPrivileges::linLanguageFor(const QStringList& preferredLanguages) {
    if (preferredLanguages.isEmpty())
        return std::nullopt;
    // Only the part before the first hyphen counts: "sv-SE" becomes "sv" and gives "SW", while
    // "de-DE" falls through to "EN".
    const QString code = preferredLanguages.first().section(QLatin1Char('-'), 0, 0);
    if (code == QLatin1String("da"))
        return QStringLiteral("DK");
    if (code == QLatin1String("sv"))
        return QStringLiteral("SW");
    if (code == QLatin1String("nb") || code == QLatin1String("no"))
        return QStringLiteral("NO");
    if (code == QLatin1String("fr"))
        return QStringLiteral("FR");
    if (code == QLatin1String("tr"))
        return QStringLiteral("TR");
    return QStringLiteral("EN");
}

void QVPrivileges::updateLinPrivileges() {
    // Replaces any value given to setLinLng. The language stays unset only when the system reports
    // no languages.
    m_linLng = linLanguageFor(QLocale::system().uiLanguages());
    // Only the English course ships: a language without its course falls back to it, so that every
    // screen of the course reads one language.
    if (m_linLng && !QFileInfo(QStringLiteral(":/lessons/SW.bundle/KB1/KB1-") + *m_linLng).isDir())
        m_linLng = QStringLiteral("EN");
}

} // namespace qv
