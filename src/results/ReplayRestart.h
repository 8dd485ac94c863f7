#pragma once

#include <QObject>

#include <functional>

namespace qv {

// What the replay result asks of the card table that opened it: playing the deal again. The table
// asks the player first; onAccept runs once the player accepts, before the replay choices show, and
// onCancel once he keeps the deal.
class ReplayRestart {
public:
    virtual ~ReplayRestart() = default;
    virtual void restartReplay(QObject* sender, std::function<void()> onAccept,
                               std::function<void()> onCancel) = 0;
};

} // namespace qv
