#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// A lesson page description: one "key=value" per line. Read only; the viewer builds the page.
class LessonPage {
public:
    struct Line {
        QString key;
        QString value;

        bool operator==(const Line&) const = default;
    };

    LessonPage() = delete;

    // The lines that make something, in order: blank lines and lines whose key is empty are left
    // out; unknown keys stay for the reader to skip. "\n" (backslash, n) in a value is a line break.
    static QList<Line> parse(const QString& content);
    // Picture names of an "image" value, untrimmed.
    static QStringList imageNames(const QString& value) { return value.split(QLatin1Char(',')); }
    // The width of the page's elements for a content view of that width.
    static qreal elementWidth(qreal contentWidth);
    static constexpr qreal kInitialWidth = 560;
    static constexpr int kMargin = 20;
    static constexpr int kImageGap = 20;
    static constexpr int kButtonHeight = 50;
};

} // namespace qv
