#pragma once

#include "model/Contract.h"
#include "model/Deal.h"
#include "model/Table.h"
#include "records/Tournament.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace qv {

class SessionShell;

// The report of a deal to the service's deal-report page: its JSON body and address.
class DealReport {
public:
    DealPtr deal;
    TournamentPtr tournament;
    TablePtr table;
    qint64 rankingType = 1;
    quint64 conventionProfile = 0;
    // The player's own conventions of the free profiles; none is written as JSON null.
    std::optional<QString> conventionFreeProfile;
    quint64 conventionCardsProfile = 0;
    std::optional<QString> conventionCardsFreeProfile;
    qint64 nbTricks = 0;
    qint64 engineVersion = 0;
    // The signed-in player.
    qint64 authorID = -1;

    QJsonObject json() const;
    // The compact UTF-8 body.
    QByteArray postData() const;

    // "=" when the contract is made exactly, else the signed difference ("+1", "-2").
    static QString frenchStringForNbLev(qint64 tricks, const Contract& contract);
    // <scheme><host>/dealsReporting/?ts=<seconds since 1 January 2001 UTC, six decimals>; the
    // scheme is "http://" only for a loopback host, else "https://".
    static QUrl pageURL(const QString& host, const QDateTime& now,
                        const QString& protocol = QStringLiteral("https://"));

    // Builds the body and hands the page to the shell (none: nothing shown); always true.
    bool open(const QString& host, SessionShell* shell,
              const QString& protocol = QStringLiteral("https://")) const;
};

} // namespace qv
