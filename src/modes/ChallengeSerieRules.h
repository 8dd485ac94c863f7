#pragma once

#include "records/ChallengeSerieData.h"

#include <QString>

namespace qv {

// What the elite (10) and easy (29) tournament screen decides without drawing: the mode's texts,
// the header, and the rows of the player's last tournaments of the mode.
class ChallengeSerieRules {
public:
    struct Mode {
        QString titleKey;
        QString helpAnchor;
        QString icon;
        QString descriptionKey;
        QString seenFlag;
    };
    struct Header {
        QString buttonKey; // "Play" or "Resume"
        bool enabled = false;
        bool changeEnabled = false; // without data the button keeps its state
        QString line;               // empty without data
        qint64 available = 0;
    };
    enum class Row { Text, Archive, SeeMore };

    static constexpr qint64 kElites = 10;
    static constexpr qint64 kEasy = 29;
    static constexpr qint64 kArchivesToLoad = 10;
    static constexpr int kRowHeight = 40;
    static constexpr int kLastRowHeight = 54;

    // The server's exceptions for a closed mode and a period being changed.
    static constexpr qint64 kErrorClosed = 10158;
    static constexpr qint64 kErrorPeriodProcessing = 10159;

    ChallengeSerieRules() = delete;

    // Any category but 29 is the elite mode.
    static Mode modeFor(qint64 category);
    static bool hasTournamentInProgress(const ChallengeSerieData& data);
    // Signed: may fall below 0 when the counts disagree.
    static qint64 availableCount(const ChallengeSerieData& data);
    static Header header(const ChallengeSerieDataPtr& data);
    // Failures that send the player back with an information popup.
    static bool isModeUnavailable(qint64 errorCode) {
        return errorCode == kErrorClosed || errorCode == kErrorPeriodProcessing;
    }

    static qsizetype archiveCount(const ChallengeSerieDataPtr& data);
    static int rowCount(const ChallengeSerieDataPtr& data);
    static int rowHeight(int row, int rowCount, qint64 toLoad);
    static Row rowKind(int row, const ChallengeSerieDataPtr& data);
};

} // namespace qv
