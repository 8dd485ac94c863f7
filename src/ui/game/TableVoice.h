#pragma once

#include "model/Card.h"
#include "model/Contract.h"
#include "model/QVBid.h"
#include "records/PlayerSettings.h"

#include <QObject>
#include <QPointer>

#include "sound/SpeechQueue.h"

#include <functional>

namespace qv {

// The table's spoken game: bids, the opening lead and the contract, queued so that they never cut
// each other off. Silent unless the player's voices setting is on when a text comes.
class TableVoice : public QObject {
    Q_OBJECT
public:
    // The player's settings as they are now.
    using Settings = std::function<PlayerSettings()>;

    TableVoice(Settings settings, QObject* parent = nullptr);

    void playBidVoice(const QVBid& bid, bool isStop);
    void playCardVoice(const Card& card, bool isLead);
    void playContractVoice(const Contract& contract);
    // The table closes: speech stops and the queue is dropped.
    void stop();

    // Made at the first text.
    SpeechQueue* queue() const { return m_queue; }

private:
    bool voicesOn() const;
    void say(const QString& text);

    Settings m_settings;
    QPointer<SpeechQueue> m_queue;
};

} // namespace qv
