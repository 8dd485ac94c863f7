#pragma once

#include <QList>
#include <QString>

namespace qv {

// The style markers of a lesson text ("^*I" italic, "^*B" bold, "^*U" underlined, each up to the
// next "^*N" or the end; any letter case) read into runs over the text without its markers.
class LessonMarkup {
public:
    enum class Font { Regular, Italic, Bold };
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        Font font = Font::Regular;
        bool underline = false;

        bool operator==(const Run&) const = default;
    };
    struct Styled {
        QString text;
        // Consecutive, covering the whole text; neighbours differ.
        QList<Run> runs;
    };

    LessonMarkup() = delete;

    static Styled process(const QString& text);
};

} // namespace qv
