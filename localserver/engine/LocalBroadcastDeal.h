#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace qv::local {

// One deal of a broadcast table as the robots play it beforehand, step by step: the DEAL step
// with the table's teams and players, the bids (an alerted call with its meaning), the contract,
// the cards and tricks and the score. A featured deal has a referee at the open room and a claim
// at the closed one; the closed room leads another card than the open one, so the rooms can differ.
class LocalBroadcastDeal {
public:
    struct Step {
        QString type;
        QJsonObject value;
    };
    struct Setup {
        qint64 dealIndex = 1;
        qint64 nbDeals = 1;
        quint64 seed = 0;
        bool closedRoom = false;
        bool featured = false;
        QJsonObject teamNS;
        QJsonObject teamEW;
        // {"name", "countryCode"} of the North-South and East-West sides, by which the seats are named.
        QJsonObject sideNS;
        QJsonObject sideEW;
    };

    static QList<Step> play(const Setup& setup);
    // The step's value with its deal index.
    static QJsonObject withDeal(qint64 dealIndex, QJsonObject value);
};

} // namespace qv::local
