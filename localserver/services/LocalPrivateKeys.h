#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// What an account keeps of the private tournaments in its record, as LocalPrivateStore reads and
// writes it.
namespace qv::local::privateKeys {

inline const QString kKept = QStringLiteral("privateTournaments");
inline const QString kFavorites = QStringLiteral("favorites");
inline const QString kGranted = QStringLiteral("granted");
// The runs the player has begun, a deal finished or not.
inline const QString kStarted = QStringLiteral("started");
// Set once the four favourites older data files gave every account are gone.
inline const QString kChecked = QStringLiteral("seedChecked");

inline QStringList textsOf(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        out << e.toString();
    return out;
}

} // namespace qv::local::privateKeys
