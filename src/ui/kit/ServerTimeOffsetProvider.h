#pragma once

#include <memory>
#include <optional>

namespace qv {

// How the kit learns the server clock: seconds to add to the local clock, or nothing while the
// session holds no server context. The session installs its implementation.
class ServerTimeOffsetProvider {
public:
    virtual ~ServerTimeOffsetProvider() = default;
    virtual std::optional<double> serverTimeOffset() const = 0;

    static void install(std::shared_ptr<ServerTimeOffsetProvider> provider);
    static std::shared_ptr<ServerTimeOffsetProvider> installed();
    // The offset in seconds; 0 without a provider, a context or a finite value.
    static double currentOffset();
};

} // namespace qv
