#pragma once

#include <QChar>
#include <QtGlobal>

namespace qv {

// Seat letter of a server token as one character: upper-case N, E, S, W give 0..3, anything else -1.
class BridgeHelper {
public:
    static qint64 playerForLetter(QChar letter);
};

} // namespace qv
