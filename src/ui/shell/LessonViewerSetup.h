#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace qv {

// A lesson page shown by the lesson page viewer.
struct LessonViewerSetup {
    std::optional<QString> content; // the page description
    QString title;
    std::optional<QString> kursa;
    qint64 chapterInteger = 1;
    qint64 dealIndex = 1;
    QString lang;
    std::function<void()> closeHandler;
    std::function<void()> nextHandler;
    bool showBottomButton = true;
    std::optional<QString> btnTitle;
};

} // namespace qv
