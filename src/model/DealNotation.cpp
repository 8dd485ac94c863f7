/*
 * Converts single characters and small indexes between PBN letters, the card suit order and the
 * bid strain order; every function is static and leaves the deal untouched.
 */
#include "model/Deal.h"

#include "model/BridgeHelper.h"
#include "model/NotationCards.h"

namespace qv {

using namespace notation;

// --- Notation helpers ---

qint64 Deal::convertColorIndex(qint64 color) {
    // Turns a card suit into its strain as bidColorFromPBN numbers them, so spades 0 becomes 3. An
    // unknown suit gives 0, the same as clubs.
    switch (color) {
    case 0:
        return 3;
    case 1:
        return 2;
    case 2:
        return 0;
    case 3:
        return 1;
    default:
        return 0;
    }
}

QChar Deal::letterForCard(qint64 value) {
    return value >= 0 && value < 13 ? QChar(kRanks[value]) : QChar(u' ');
}

qint64 Deal::getTricksIndexForCard(const QString& text, qint64 index, const QStringList& tabCard) {
    if (index < 0 || index >= tabCard.size())
        return 0;
    const qsizetype position = text.indexOf(tabCard.at(index));
    // Eight characters count as one trick, numbered from 1: a match at offset 17 gives 17 / 8 + 1
    // = 3, leaving 0 for not found.
    return position < 0 ? 0 : position / 8 + 1;
}

qint64 Deal::tuyauConvertPosition(QChar letter) {
    return BridgeHelper::playerForLetter(letter);
}

qint64 Deal::tuyauConvertVulnerabilite(QChar letter) {
    switch (letter.unicode()) {
    case u'L':
        return 0;
    case u'N':
        return 1;
    case u'E':
        return 2;
    case u'A':
        return 3;
    default:
        // Also the answer for the blank that a fresh deal holds.
        return -1;
    }
}

qint64 Deal::bidValueFromPBN(QChar c) {
    // Levels count from zero, so "7" gives 6.
    return c >= u'1' && c <= u'7' ? c.unicode() - u'1' : -1;
}

qint64 Deal::bidColorFromPBN(QChar c) {
    switch (upperCase(c).unicode()) {
    case u'C':
        return 0;
    case u'D':
        return 1;
    case u'H':
        return 2;
    case u'S':
        return 3;
    case u'N':
        return 4;
    default:
        return -1;
    }
}

qint64 Deal::cardValueFromPBN(QChar c) {
    return rankIndex(upperCase(c));
}

qint64 Deal::cardColorFromPBN(QChar c) {
    // Clubs are 2 here but 0 as a strain, so the two numberings must not be mixed.
    switch (upperCase(c).unicode()) {
    case u'S':
        return 0;
    case u'H':
        return 1;
    case u'C':
        return 2;
    case u'D':
        return 3;
    default:
        return -1;
    }
}

QString Deal::trimUselessWhiteSpacesAndNewline(const QString& text) {
    QString flat = text;
    flat.replace(u'\n', u' ').replace(u'\r', u' ');
    return flat.simplified();
}

} // namespace qv
