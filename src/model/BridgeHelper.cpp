#include "model/BridgeHelper.h"

namespace qv {

qint64 BridgeHelper::playerForLetter(QChar letter) {
    switch (letter.unicode()) {
    case u'N':
        return 0;
    case u'E':
        return 1;
    case u'S':
        return 2;
    case u'W':
        return 3;
    default:
        return -1;
    }
}

} // namespace qv
