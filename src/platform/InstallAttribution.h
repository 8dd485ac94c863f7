#pragma once

#include <QString>

#include <optional>

namespace qv {

// Where the install-attribution link file would ship. Linux packages ship none, so there is no
// resource folder to look in.
class InstallAttribution {
public:
    static std::optional<QString> linkFilePath() { return std::nullopt; }
};

} // namespace qv
