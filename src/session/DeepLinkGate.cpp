/*
 * Filters deep-link data by its clicked flag and forwards what passes to the server as JSON text.
 */
#include "session/DeepLinkGate.h"

#include "platform/QVLog.h"
#include "server/CoreServer.h"

#include <QJsonDocument>

namespace qv {

std::optional<QString> DeepLinkGate::payload(const std::optional<QJsonObject>& data) {
    if (!data)
        return std::nullopt;
    const QJsonValue clicked = data->value(QStringLiteral("+clicked_branch_link"));
    // The flag is accepted as a boolean or as a number: true and 1 pass, while 0, the text "true"
    // and a missing key do not.
    const bool yes = clicked.isBool() ? clicked.toBool() : (clicked.isDouble() && clicked.toDouble() != 0);
    if (!yes)
        return std::nullopt;
    return QString::fromUtf8(QJsonDocument(*data).toJson(QJsonDocument::Compact));
}

void DeepLinkGate::setDeviceDeeplinkData(CoreServer& server, const std::optional<QJsonObject>& data) {
    const std::optional<QString> text = payload(data);
    if (!text)
        return;
    // The callback captures nothing, so it does not depend on the data or the text still existing
    // when the answer comes.
    server.setDeviceDeeplinkData(*text, [](bool success, const ErrorPtr&) {
        if (success)
            QVLog::info(QStringLiteral("setDeviceDeeplinkData SUCCESS"));
        else
            QVLog::warning(QStringLiteral("setDeviceDeeplinkData FAILED"));
    });
}

} // namespace qv
