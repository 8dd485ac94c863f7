#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

class LinHelper;

// The shape of the lesson course: its books, their chapters, where a chapter's file lies, and what
// a chapter proposes next from the player's progress.
class LinCourse {
public:
    LinCourse() = delete;

    // "KB1" for a one-book course, else "KB1" to "KB4".
    static QStringList bookCodes(const std::optional<QString>& language);
    // Chapters of the book at that index: 11 in a one-book course's book, else 12, 12, 10, 10.
    static qint64 chapterCount(const std::optional<QString>& language, qsizetype bookIndex);
    // "KB1/KB1-EN/kap03EN.lin" inside the course bundle.
    static QString chapterFile(const QString& book, const QString& language, qint64 chapter);
    // The id the server knows a practice deal by: no leading zero in the chapter.
    static QString practiceChapterID(const QString& book, qint64 chapter, const QString& value);
    // A name that stays inside its folder when it enters a path.
    static bool isPlainName(const QString& name);
    // The chapter's lesson file and an introduction page of the course bundle, read as UTF-8;
    // nothing when unreadable or when a part is no plain name.
    static std::optional<QString> readChapter(const QString& bundle, const QString& book,
                                              const QString& language, qint64 chapter);
    static std::optional<QString> readPage(const QString& bundle, const QString& book,
                                           const QString& language, const QString& file);

    // What the chapter offers next.
    struct Proposal {
        enum class Kind { Deal, NextChapter, Nothing };
        Kind kind = Kind::Nothing;
        qint64 dealIndex = -1; // Deal: the first deal not finished
        bool resume = false;   // Deal: it was started
    };
    static Proposal proposal(const LinHelper& progress, const QString& book, qint64 chapter, qint64 dealCount,
                             qint64 totalChapters);
};

} // namespace qv
