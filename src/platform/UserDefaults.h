#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class QSettings;
class QTemporaryDir;

namespace qv {

// Persistent user choices over QSettings, with a layer of registered defaults beneath: a key never
// written reads its registered default.
class UserDefaults {
public:
    static UserDefaults& standard();
    // Tests: replace the store by an empty one in a temporary folder (dropped with the process).
    static void useTemporaryStore();

    void registerDefaults(const QVariantMap& defaults);

    QVariant objectForKey(const QString& key) const;
    bool hasValue(const QString& key) const; // written or registered
    std::optional<QString> stringForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;

    void setObject(const QString& key, const QVariant& value);
    void setBool(const QString& key, bool value) { setObject(key, value); }
    void setInteger(const QString& key, qint64 value) { setObject(key, value); }
    void setDouble(const QString& key, double value) { setObject(key, value); }
    void setString(const QString& key, const QString& value) { setObject(key, value); }
    void removeObjectForKey(const QString& key);

    bool synchronize();
    // Changes stay in memory until releaseSaves() or synchronize(), so that the first window
    // paints without waiting on the disk; the store still saves what it holds as it closes.
    void holdSaves();
    void releaseSaves();
    QString fileName() const;

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;
    ~UserDefaults();

private:
    UserDefaults();
    void openStore(const QString& path);

    std::unique_ptr<QSettings> m_settings;
    QPointer<QObject> m_hold; // a child of m_settings, gone with it
    std::unique_ptr<QTemporaryDir> m_tempDir;
    QVariantMap m_registered;
};

} // namespace qv
