#pragma once

namespace qv {

// The lesson course's screens.
class LessonScreens {
public:
    LessonScreens() = delete;

    static void registerScreens();
};

} // namespace qv
