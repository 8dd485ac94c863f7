#pragma once

#include "records/Club.h"
#include "records/Federation.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// The calls of the service "club": the federations, the clubs of a federation page by page, a
// suggested club, and the player's federation and club.
//
// A light handle on a CoreServer (the shared one by default); it holds no state. Every completion
// runs once, later, on the main thread. An answer without the expected key is the empty result with
// no error; a failed call gives the empty result with its error.
class ClubService {
public:
    using FederationsHandler =
        std::function<void(const std::optional<QList<FederationPtr>>& federations, const ErrorPtr& error)>;
    using BoolHandler = std::function<void(bool result, const ErrorPtr& error)>;
    // offset and totalSize are 0 when the answer does not give them as integers.
    using ClubsHandler = std::function<void(const std::optional<QList<ClubPtr>>& clubs, qint64 offset,
                                            qint64 totalSize, const ErrorPtr& error)>;
    using ClubHandler = std::function<void(const ClubPtr& club, const ErrorPtr& error)>;
    using FederationAndClubHandler =
        std::function<void(const FederationPtr& federation, const ClubPtr& club, const ErrorPtr& error)>;

    explicit ClubService(CoreServer& server = CoreServer::shared())
        : m_server(server) {}

    void getFederationsWithSearch(const QString& search, FederationsHandler completion);
    // Without an id the player leaves the federation.
    void setFederationForPlayerWithFederationID(const std::optional<QString>& federationID,
                                                BoolHandler completion);
    void getClubsWithFederationID(const QString& federationID, const QString& search, qint64 offset,
                                  qint64 nbMax, ClubsHandler completion);
    // The three contact fields are sent only when given.
    struct NewClub {
        QString federationID;
        QString name;
        QString address;
        QString city;
        QString zipCode;
        QString region;
        QString country;
        std::optional<QString> email;
        std::optional<QString> phoneNumber;
        std::optional<QString> contactName;
        QJsonObject toJson() const;
    };
    void insertClub(const NewClub& club, ClubHandler completion);
    // Without an id the player leaves the club.
    void setClubForPlayerWithClubID(const std::optional<QString>& clubID, BoolHandler completion);
    void getFederationAndClubForPlayer(FederationAndClubHandler completion);

private:
    CoreServer& m_server;
};

} // namespace qv
