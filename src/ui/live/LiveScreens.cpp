/*
 * Connects the live views to the application by setting the auction factory and having the view
 * controllers register themselves.
 */
#include "ui/live/LiveScreens.h"

#include "ui/live/LiveEmbeddedAuction.h"
#include "ui/live/QVXTVCoreViewController.h"
#include "ui/live/QVXTVGameViewController.h"
#include "ui/live/QVXTVHomeViewController.h"

namespace qv {

void LiveScreens::registerScreens() {
    // Each call makes a new wrapper, owned by the caller.
    EmbeddedAuction::setFactory([] { return std::make_unique<LiveEmbeddedAuction>(); });
    QVXTVHomeViewController::registerScreen();
    QVXTVGameViewController::registerScreen();
    QVXTVCoreViewController::registerScreen();
}

} // namespace qv
