#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// Developer features the server grants an account. Kept enciphered in the user defaults so that
// the next start applies them before any sign-in.
class QVPrivileges {
public:
    static inline const QString kUserDefaultsKey = QStringLiteral("privileges");

    // Made on first use, then `load`.
    static QVPrivileges& sharedPrivileges();
    // Tests: the next `sharedPrivileges` makes and loads a new instance.
    static void resetSharedForTesting();

    QVPrivileges() = default;

    // Reads the stored form, works out the lesson language and hands `log` to the log.
    void load();
    // Applies an enciphered privileges text of a sign-in answer and stores the result; a text that
    // does not decipher to a JSON object changes and stores nothing. Always hands `log` to the log.
    void update(const QString& enciphered);
    // Back to the values of a fresh install, the stored form removed; hands `log` to the log.
    void resetToDefaults();
    // Stores the eight keys enciphered under "privileges".
    void save();
    void updateLinPrivileges();

    // The lesson course language for the system's preferred languages (only the first counts).
    static std::optional<QString> linLanguageFor(const QStringList& preferredLanguages);

    QJsonObject toJson() const;

    bool serverChange() const { return m_serverChange; }
    void setServerChange(bool v) { m_serverChange = v; }
    bool stats() const { return m_stats; }
    void setStats(bool v) { m_stats = v; }
    bool sendStats() const { return m_sendStats; }
    void setSendStats(bool v) { m_sendStats = v; }
    bool QVLive() const { return m_QVLive; }
    void setQVLive(bool v) { m_QVLive = v; }
    bool adminLogin() const { return m_adminLogin; }
    void setAdminLogin(bool v) { m_adminLogin = v; }
    bool rpc() const { return m_rpc; }
    void setRpc(bool v) { m_rpc = v; }
    bool enableAllLin() const { return m_enableAllLin; }
    void setEnableAllLin(bool v) { m_enableAllLin = v; }
    qint64 log() const { return m_log; }
    void setLog(qint64 v) { m_log = v; }
    std::optional<QString> linLng() const { return m_linLng; }
    void setLinLng(std::optional<QString> v) { m_linLng = std::move(v); }

private:
    // Deciphers and parses a privileges text; nothing when it is no JSON object.
    static std::optional<QJsonObject> read(const QString& enciphered);
    void apply(const QJsonObject& object);

    bool m_serverChange = false;
    bool m_stats = false;
    bool m_sendStats = false;
    bool m_QVLive = false;
    bool m_adminLogin = false;
    bool m_rpc = false;
    bool m_enableAllLin = false;
    qint64 m_log = 0;
    std::optional<QString> m_linLng;
};

} // namespace qv
