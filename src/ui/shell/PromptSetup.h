#pragma once

#include <functional>
#include <optional>

namespace qv {

// The account prompts (e-mail, pseudo, password): which prompt and who hears of its close.
struct PromptSetup {
    std::optional<int> type;
    std::function<void()> dismissHandler;
};

} // namespace qv
