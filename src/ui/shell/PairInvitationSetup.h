#pragma once

#include <QJsonObject>

namespace qv {

// A partner-training invitation (isInvitation) or a partner's acceptance, as the server event
// carries it.
struct PairInvitationSetup {
    QJsonObject datas;
    bool isInvitation = true;
};

} // namespace qv
