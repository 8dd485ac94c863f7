/*
 * Turns bids, cards and contracts into words for one speech queue, and asks for the player's
 * settings anew at each text, so that switching the voices on or off counts from the next one.
 */
#include "ui/game/TableVoice.h"

#include "game/SpeechWords.h"
#include "model/BridgeHelper.h"
#include "sound/SpeechQueue.h"
#include "sound/SpeechVoice.h"

namespace qv {

TableVoice::TableVoice(Settings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings)) {}

bool TableVoice::voicesOn() const {
    return m_settings().playVoices();
}

// Callers test voicesOn() first; with the voices off no queue is ever made.
void TableVoice::say(const QString& text) {
    if (!m_queue)
        m_queue = new SpeechQueue(SpeechVoice::makeDefault(), this);
    m_queue->speak(text);
}

void TableVoice::playBidVoice(const QVBid& bid, bool isStop) {
    if (voicesOn())
        say(SpeechWords::bidText(bid, isStop));
}

void TableVoice::playCardVoice(const Card& card, bool isLead) {
    if (voicesOn())
        say(SpeechWords::cardText(card, isLead));
}

void TableVoice::playContractVoice(const Contract& contract) {
    if (voicesOn())
        say(BridgeHelper::playContractVoice(contract));
}

void TableVoice::stop() {
    if (m_queue)
        m_queue->stop();
}

} // namespace qv
