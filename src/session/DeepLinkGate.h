#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv {

class CoreServer;

// Passes the install's deep-link data to the server, only once it shows a clicked link.
class DeepLinkGate {
public:
    // The compact JSON text to send, or none when the data shows no clicked link.
    static std::optional<QString> payload(const std::optional<QJsonObject>& data);
    // Sends the data with the presence call when the gate lets it through; the answer is only
    // logged.
    static void setDeviceDeeplinkData(CoreServer& server, const std::optional<QJsonObject>& data);
};

} // namespace qv
