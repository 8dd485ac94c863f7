/*
 * Builds a board from its number and a seed, and answers which seats are vulnerable. Dealer and
 * vulnerability come from the number alone through two repeating tables; the cards also depend on
 * the seed. The stored deal stays in plain letters and is enciphered anew on each request.
 */
#include "engine/LocalBoard.h"

#include "model/Crypto.h"
#include "platform/Config.h"

#include <QRandomGenerator>

#include <array>

namespace qv::local {

LocalBoard::LocalBoard(qint64 number, QChar dealer, QChar vulnerability, const QString& distribution)
    : m_number(number)
    , m_dealer(dealer)
    , m_vulnerability(vulnerability)
    , m_distribution(distribution) {}

QChar LocalBoard::dealerForBoard(qint64 number) {
    static const char16_t kDealers[] = u"NESW";
    // The second modulo keeps the index in 0 to 3 for numbers below 1 too: board 0 gives 3, West.
    const qint64 n = ((number - 1) % 4 + 4) % 4;
    return QChar(kDealers[n]);
}

QChar LocalBoard::vulnerabilityForBoard(qint64 number) {
    static const char16_t kCycle[] = u"LNEANEALEALNALNE";
    const qint64 n = ((number - 1) % 16 + 16) % 16;
    return QChar(kCycle[n]);
}

LocalBoard LocalBoard::forBoard(qint64 number, quint64 seed) {
    const std::array<quint32, 4> words{quint32(seed), quint32(seed >> 32), quint32(number),
                                       quint32(quint64(number) >> 32)};
    // Both halves of seed and number feed the generator, so equal pairs deal equal cards.
    QRandomGenerator rng(words.data(), words.data() + words.size());
    QString letters = QStringLiteral("NNNNNNNNNNNNNEEEEEEEEEEEEESSSSSSSSSSSSSWWWWWWWWWWWWW");
    // Our own Fisher-Yates so that a seed deals the same board with every standard library.
    for (qsizetype i = letters.size() - 1; i > 0; --i) {
        const qsizetype j = qsizetype(rng.bounded(quint32(i + 1)));
        std::swap(letters[i], letters[j]);
    }
    return LocalBoard(number, dealerForBoard(number), vulnerabilityForBoard(number), letters);
}

QString LocalBoard::encipheredDistribution() const {
    // A failed encipherment yields an empty string.
    return Crypto::cryptData(m_distribution, Config::sharedCipherKey()).value_or(QString());
}

bool LocalBoard::isVulnerable(qint64 seat) const {
    if (m_vulnerability == u'A')
        return true;
    if (m_vulnerability == u'N')
        return seat == 0 || seat == 2;
    if (m_vulnerability == u'E')
        return seat == 1 || seat == 3;
    return false;
}

} // namespace qv::local
