/*
 * Describes one player found by a search as an object that can be neither copied nor changed
 * through its public members. fromDictionary creates it, fills the private fields and returns a
 * shared pointer. After that only const getters are offered, so several holders can read one
 * instance without seeing it change.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class SearchResult;
using SearchResultPtr = std::shared_ptr<SearchResult>;

// One hit of the player search. Read-only once built.
class SearchResult {
    // Acts as a key to the constructor: outside code can't name this type, and the explicit
    // default constructor also rules out passing {}. Objects are therefore made through
    // fromDictionary.
    struct Private {
        explicit Private() = default;
    };

public:
    explicit SearchResult(Private) {}
    SearchResult(const SearchResult&) = delete;
    SearchResult& operator=(const SearchResult&) = delete;

    // Strict: a value of the wrong JSON type gives the default.
    static SearchResultPtr fromDictionary(const QJsonObject& dictionary);
    static SearchResultPtr initWithDictionary(const QJsonObject& dictionary) {
        return fromDictionary(dictionary);
    }

    qint64 playerID() const { return m_playerID; }
    const QString& pseudo() const { return m_pseudo; }
    bool connected() const { return m_connected; }
    const QString& country() const { return m_country; }
    const QString& serie() const { return m_serie; }
    qint64 relationMask() const { return m_relationMask; }
    bool avatar() const { return m_avatar; }
    const std::optional<QString>& requestMessage() const { return m_requestMessage; }
    const std::optional<QString>& firstName() const { return m_firstName; }
    const std::optional<QString>& lastName() const { return m_lastName; }

private:
    qint64 m_playerID = 0;
    QString m_pseudo;
    bool m_connected = false;
    // The same "no country" code that fromDictionary falls back on; keep the two in step.
    QString m_country = QStringLiteral("00");
    QString m_serie;
    qint64 m_relationMask = 0;
    bool m_avatar = false;
    std::optional<QString> m_requestMessage;
    std::optional<QString> m_firstName;
    std::optional<QString> m_lastName;
};

} // namespace qv
