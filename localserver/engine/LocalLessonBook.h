#pragma once

#include "engine/LocalBoard.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qv::local {

// The practice deals of the lesson course as the local server deals them: for each practice id
// ("KB1-<chapter>-<value>") the board, the expert's contract and result, and the comments the
// course shows once the deal is played.
class LocalLessonBook {
public:
    struct Entry {
        QString chapterID;
        QChar dealer;
        QChar vulnerability; // "L" none, "N", "E", "A" all
        QStringList hands;   // North, East, South, West in lesson notation ("SAK2HQJ...")
        QString auction;     // the expert's calls from the dealer in lesson notation ("1SP2SPPP")
        QString contract;    // "1N", "4S"
        QChar declarer;
        qint64 tricks = 0;
        QString commentsBids; // plain text with suit tags {S} {H} {D} {C}
        QString commentsCards;
    };

    LocalLessonBook() = delete;

    static const QList<Entry>& entries();
    static std::optional<Entry> find(const QString& chapterID);
    // The entry's board; none when its hands do not make a deal of 52 distinct cards, 13 each.
    static std::optional<LocalBoard> board(const Entry& entry);
    // The expert's auction as the server lists calls: call text and seat letter joined by "-"
    // ("1NS-PAW-PAN-PAE").
    static QString bidList(const Entry& entry);
};

} // namespace qv::local
