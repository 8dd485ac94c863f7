#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

class CrashReporter;
class UserDefaults;

// The user defaults written at each launch, and the version bookkeeping.
class LaunchDefaults {
public:
    LaunchDefaults() = delete;

    // Marks written YES at every launch (YES means seen).
    static const QStringList& newMarks();
    // Marks forced to NO once per installation.
    static const QStringList& instantMarks();

    // `removeOldVersionData` is started with the stored version when it is set and differs from
    // `currentVersion`; launch does not wait for it.
    static void initialiseUserDefaultsIfNeeded(UserDefaults& defaults, qint64 currentVersion,
                                               const std::function<void(qint64)>& removeOldVersionData);

    // The short version with its dots removed, read as a number; none when it does not read.
    static std::optional<qint64> versionNumber(const QString& shortVersion);
    // Stores "lastVersion" when absent or smaller; an update is logged as "Update Web".
    static void updateLastVersion(UserDefaults& defaults, const QString& shortVersion,
                                  CrashReporter& reporter);
};

} // namespace qv
