#pragma once

#include "model/Card.h"
#include "model/QVBid.h"

#include <QString>

namespace qv {

// The words the table speaks. The keys are French words; the localisation tables give each
// language its spoken words.
class SpeechWords {
public:
    SpeechWords() = delete;

    // "stop" only for a call that carries a STOP and is not alerted.
    static QString bidText(const QVBid& bid, bool isStop);
    static QString cardText(const Card& card, bool isLead);

    // Level 1..7 as a bid's value index 0..6; empty outside.
    static QString levelKey(qint64 valueIndex);
    // Strain 0 clubs .. 4 no-trump; empty outside.
    static QString strainKey(qint64 color);
    // Card rank 0 (two) .. 12 (ace); suit in card order 0 spades, 1 hearts, 2 clubs, 3 diamonds.
    static QString rankKey(qint64 value);
    static QString suitKey(qint64 color);
};

} // namespace qv
