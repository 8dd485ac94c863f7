#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// One command of a lesson file: a two-letter name and its value ("" when empty).
struct LinCommand {
    QString cmd;
    QString value;

    bool operator==(const LinCommand&) const = default;
};

// Reads lesson files: "|"-separated commands and values, line breaks counting as blanks.
class LinReader {
public:
    // What a chapter file lists of its deals.
    struct TableOfContents {
        QStringList deals;    // display names
        QStringList chapters; // deal tags, one per entry (can be more than deals)
        QList<qint64> types;  // per name: 1 introduction, 2 practice deal, 0 other
        QString descr;        // the chapter's description
        QString lessonFile;   // the chapter's lesson page file
    };

    static constexpr qint64 kTypeOther = 0;
    static constexpr qint64 kTypeIntroduction = 1;
    static constexpr qint64 kTypePracticeDeal = 2;

    LinReader() = delete;

    // The commands in file order, the ignored ones left out.
    static QList<LinCommand> commands(const QString& text);
    static TableOfContents tableOfContents(const QString& text);
    // The first "pd" value after the "qx" of the tag and before the next "qx".
    static std::optional<QString> trainingDealIndex(const QString& text, const QString& tag);
    // The deal tag a "qx" value names: its text before the first comma.
    static QString dealTag(const QString& qxValue);
};

} // namespace qv
