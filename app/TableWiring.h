#pragma once

namespace qv {

// Installs the kit's and the card table's seams: their popups go through the window, players' pictures come
// from the session, the side bar reads deal summaries and settings from the signed-in session.
void installTableWiring();

} // namespace qv
