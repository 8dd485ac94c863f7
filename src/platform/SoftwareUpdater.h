#pragma once

namespace qv {

// Software updates. Linux installs come from the package manager, so the updater is unavailable:
// checks do nothing and the menu leaves its item out.
class SoftwareUpdater {
public:
    static SoftwareUpdater& shared();

    bool isAvailable() const { return false; }
    void setAutomaticallyChecksForUpdates(bool on) { m_automatic = on; }
    bool automaticallyChecksForUpdates() const { return m_automatic; }
    void checkForUpdatesInBackground() {}
    void checkForUpdates() {}

private:
    SoftwareUpdater() = default;
    bool m_automatic = false;
};

} // namespace qv
