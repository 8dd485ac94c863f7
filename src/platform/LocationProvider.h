#pragma once

#include <QList>
#include <QObject>

namespace qv {

// The platform's location services as the session uses them. This stand-in never asks the desktop
// for a position: it reports the services on and the application not authorised, so that the
// session sends its default position. A real provider overrides the virtual members.
class LocationProvider : public QObject {
    Q_OBJECT
public:
    enum class Authorization { notDetermined, restricted, denied, authorized };

    struct Position {
        double latitude = 0;
        double longitude = 0;
    };

    explicit LocationProvider(QObject* parent = nullptr)
        : QObject(parent) {}

    virtual bool servicesEnabled() const { return true; }
    virtual Authorization authorizationStatus() const { return Authorization::notDetermined; }
    // Starts delivering positions (positionsUpdated) or a failure, later; mayAsk lets the platform
    // ask the user for the authorisation first. The stand-in has no position to give: it fails.
    virtual void startUpdating(bool mayAsk) {
        Q_UNUSED(mayAsk);
        QMetaObject::invokeMethod(this, &LocationProvider::failed, Qt::QueuedConnection);
    }
    virtual void stopUpdating() {}

Q_SIGNALS:
    void positionsUpdated(const QList<qv::LocationProvider::Position>& positions);
    void failed();
};

} // namespace qv
