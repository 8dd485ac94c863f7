#pragma once

namespace qv {

// Installs the card table's seams: its panels go through the window, the side bar reads deal
// summaries and settings from the signed-in session.
void installTableWiring();

} // namespace qv
