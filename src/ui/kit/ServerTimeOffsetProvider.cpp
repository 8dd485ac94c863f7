/*
 * Holds the one installed provider in a function-local static and turns its answer into a plain
 * number. Installing replaces the previous provider, and a null pointer removes it.
 */
#include "ui/kit/ServerTimeOffsetProvider.h"

#include <cmath>

namespace qv {

namespace {
std::shared_ptr<ServerTimeOffsetProvider>& slot() {
    static std::shared_ptr<ServerTimeOffsetProvider> provider;
    return provider;
}
} // namespace

void ServerTimeOffsetProvider::install(std::shared_ptr<ServerTimeOffsetProvider> provider) {
    slot() = std::move(provider);
}

std::shared_ptr<ServerTimeOffsetProvider> ServerTimeOffsetProvider::installed() {
    return slot();
}

double ServerTimeOffsetProvider::currentOffset() {
    // This copy keeps the provider alive during the call, even if another is installed meanwhile.
    const auto provider = slot();
    if (!provider)
        return 0.0;
    const std::optional<double> offset = provider->serverTimeOffset();
    return offset && std::isfinite(*offset) ? *offset : 0.0;
}

} // namespace qv
