#pragma once

#include <QSize>

class QWidget;

namespace qv {

class UserDefaults;

// The main window's size, place and maximized or full-screen state, kept in the user defaults
// between runs. A first run's window fits the screen's available area.
class WindowPlacement {
public:
    static constexpr QSize kPreferredSize{1024, 720};
    static constexpr QSize kMinimumSize{800, 600};

    // Before the window is first shown: the kept geometry where it fits the screen, else the
    // preferred size centred on the available area (maximized where it does not fit). The minimum
    // size never exceeds the screen. Once on screen the window is placed again by its real frame.
    static void restore(QWidget* window, const UserDefaults& defaults);
    // A window that is not maximized: its frame moved, and shrunk where needed, into the available
    // area; with centre, to its middle.
    static void fitFrame(QWidget* window, bool centre);
    static void save(const QWidget* window, UserDefaults& defaults);
    static QString key();
};

} // namespace qv
