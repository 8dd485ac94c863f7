#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

class UserDefaults;

// Install attribution. No link file ships on Linux, so the shipped checker never asks the
// attribution service anything; the decision after a lookup is kept for subclasses.
class QVDynamicLinkManager {
public:
    using LinkData = QJsonObject;
    using HandOver = std::function<void(const QJsonObject& payload)>;

    static QVDynamicLinkManager& manager();

    // `handOver` receives the payload (default: the shared session's setDeviceDeeplinkData).
    explicit QVDynamicLinkManager(UserDefaults& defaults, HandOver handOver = {});
    virtual ~QVDynamicLinkManager() = default;

    virtual std::optional<QString> linkFileURL() const;
    virtual bool checkIfExist() const;
    virtual std::optional<QString> readLink() const;
    // Calls completion at most once, with the answer's "data" object; never in the shipped checker.
    virtual void fetchLinkData(std::function<void(const LinkData&)> completion);
    virtual void checkDeepLinking();
    virtual void saveAndSendLinkData(const LinkData& linkData);
    virtual void resetDeepLinkInfos();

protected:
    UserDefaults& defaults() const { return m_defaults; }

private:
    void onLinkData(const LinkData& linkData);
    UserDefaults& m_defaults;
    HandOver m_handOver;
};

} // namespace qv
