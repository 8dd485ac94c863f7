#pragma once

namespace qv {

// Every screen the application opens by name, registered once before the first window.
void registerAppScreens();

} // namespace qv
