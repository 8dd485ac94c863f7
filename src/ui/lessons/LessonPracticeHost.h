#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

namespace qv {

// Plays the practice deal of a lesson: the server seats the player at a learning tournament and
// the game table opens on it, carrying the lesson's position. The table opens even when the
// screen that asked is gone by then; opened runs once it has.
class LessonPracticeHost {
public:
    LessonPracticeHost() = delete;

    static void play(const QString& chapterID, const QJsonObject& lessonDealInfo,
                     std::function<void()> opened = {});
};

} // namespace qv
