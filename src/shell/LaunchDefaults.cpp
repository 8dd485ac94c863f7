/*
 * Brings the stored defaults into a known state at launch and keeps two separate version records.
 * initialiseUserDefaultsIfNeeded tells a first launch from a later one by a stored flag, and
 * writes some keys each time, some only when missing and some once. updateLastVersion works on its
 * own key, "lastVersion", and does not touch the "appVersion" used for removing old data.
 */
#include "shell/LaunchDefaults.h"

#include "platform/CrashReporter.h"
#include "platform/UserDefaults.h"

namespace qv {

const QStringList& LaunchDefaults::newMarks() {
    static const QStringList marks{QStringLiteral("NEW-CommentDeal"),
                                   QStringLiteral("NEW-Elites"),
                                   QStringLiteral("NEW_LIN"),
                                   QStringLiteral("NEW_TEAMS"),
                                   QStringLiteral("NEW_FSB"),
                                   QStringLiteral("NEW_NBF"),
                                   QStringLiteral("NEW_EBU"),
                                   QStringLiteral("NEW_TBF"),
                                   QStringLiteral("NEW_WBF"),
                                   QStringLiteral("NEW_EBL"),
                                   QStringLiteral("NEW_FPB"),
                                   QStringLiteral("NEW_RBBF"),
                                   QStringLiteral("NEW_PBU"),
                                   QStringLiteral("NEW_CBS"),
                                   QStringLiteral("NEW_DBF"),
                                   QStringLiteral("NEW_CHAT"),
                                   QStringLiteral("NEW_PRIVATE_TOURNAMENTS"),
                                   QStringLiteral("NEW_CHALLENGE_ULVANE")};
    return marks;
}

const QStringList& LaunchDefaults::instantMarks() {
    static const QStringList marks{QStringLiteral("NEW_ACBL"), QStringLiteral("NEW_PQ"),
                                   QStringLiteral("NEW_FFB"), QStringLiteral("NEW_AEB")};
    return marks;
}

void LaunchDefaults::initialiseUserDefaultsIfNeeded(UserDefaults& d, qint64 currentVersion,
                                                    const std::function<void(qint64)>& removeOldVersionData) {
    const QString appVersionKey = QStringLiteral("appVersion");
    // Read before anything is written, since both branches below overwrite the key. Zero stands
    // for no stored version.
    const qint64 storedVersion = d.hasValue(appVersionKey) ? d.integerForKey(appVersionKey) : 0;

    const QString countKey = QStringLiteral("lauchCount");
    // The first launch stores 1, each later one adds 1 to the stored count.
    d.setInteger(countKey, d.hasValue(countKey) ? d.integerForKey(countKey) + 1 : 1);
    d.setBool(QStringLiteral("voteRemindedForThisLaunch"), false);
    d.setBool(QStringLiteral("facebookRemindedForThisLaunch"), false);

    // A first launch has nothing to remove, and an unchanged version is left alone. The function
    // itself is tested too, because calling an empty std::function throws.
    if (storedVersion != 0 && storedVersion != currentVersion && removeOldVersionData)
        removeOldVersionData(storedVersion);

    if (d.boolForKey(QStringLiteral("UserDefaultsLoaded"))) {
        // Only missing reminders are filled in, so one that was switched off stays off at later
        // launches.
        for (const QString& key : {QStringLiteral("voteReminder"), QStringLiteral("remindFacebookShare")})
            if (!d.hasValue(key))
                d.setBool(key, true);
        d.setInteger(appVersionKey, currentVersion);
    } else {
        // This list includes the flag tested above, so the next launch takes the other branch and
        // these values are not forced again.
        for (const QString& key :
             {QStringLiteral("autoConnect"), QStringLiteral("remindLocation"), QStringLiteral("voteReminder"),
              QStringLiteral("UserDefaultsLoaded"), QStringLiteral("remindFacebookShare")})
            d.setBool(key, true);
        d.setInteger(appVersionKey, currentVersion);
        // Blanked in this branch only; a later launch keeps the stored account values.
        for (const QString& key : {QStringLiteral("login"), QStringLiteral("password"),
                                   QStringLiteral("fbID"), QStringLiteral("token")})
            d.setString(key, QString());
    }

    for (const QString& key : newMarks())
        d.setBool(key, true);

    const QString resetKey = QStringLiteral("RESET_FOR_INSTANTS");
    // The presence of the key decides, not its value. After the first pass a mark set to true is
    // no longer put back to false.
    if (!d.hasValue(resetKey)) {
        for (const QString& key : instantMarks())
            d.setBool(key, false);
        d.setBool(resetKey, true);
    }

    // Key only: spell checking stays off and no debugging port is opened.
    d.setBool(QStringLiteral("WebKitDeveloperExtras"), true);
}

// The digits are joined without padding: "4.2.1" reads as 421, while "4.2b" fails to parse and
// gives none.
std::optional<qint64> LaunchDefaults::versionNumber(const QString& shortVersion) {
    QString digits = shortVersion;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 number = digits.trimmed().toLongLong(&ok);
    if (!ok || digits.trimmed().isEmpty())
        return std::nullopt;
    return number;
}

void LaunchDefaults::updateLastVersion(UserDefaults& d, const QString& shortVersion,
                                       CrashReporter& reporter) {
    const auto current = versionNumber(shortVersion);
    if (!current)
        return;
    const QString key = QStringLiteral("lastVersion");
    // The first stored version is not logged, as there is no earlier one to update from.
    if (!d.hasValue(key)) {
        d.setInteger(key, *current);
        d.synchronize();
        return;
    }
    // An equal or smaller version changes nothing, so the event is sent once for each rise of the
    // number.
    if (d.integerForKey(key) < *current) {
        d.setInteger(key, *current);
        d.synchronize();
        reporter.logCustomEvent(QStringLiteral("Update Web"), {{QStringLiteral("Version"), shortVersion}});
    }
}

} // namespace qv
