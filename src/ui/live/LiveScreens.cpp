#include "ui/live/LiveScreens.h"

#include "ui/live/LiveEmbeddedAuction.h"

namespace qv {

void LiveScreens::registerScreens() {
    EmbeddedAuction::setFactory([] { return std::make_unique<LiveEmbeddedAuction>(); });
}

} // namespace qv
