#include "ui/game/TableVoice.h"

#include "game/SpeechWords.h"
#include "model/BridgeHelper.h"
#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "sound/SpeechQueue.h"
#include "sound/SpeechVoice.h"

namespace qv {

TableVoice::TableVoice(QObject* parent, Settings settings)
    : QObject(parent)
    , m_settings(std::move(settings)) {
    if (!m_settings)
        m_settings = [] {
            const PlayerInfoPtr player = QVCore::sharedCore().player();
            return player ? player->settings() : PlayerSettingsPtr();
        };
}

bool TableVoice::voicesOn() const {
    const PlayerSettingsPtr s = m_settings();
    return s ? s->playVoices() : PlayerSettings().playVoices();
}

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
