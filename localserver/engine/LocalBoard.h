#pragma once

#include <QChar>
#include <QString>

namespace qv::local {

// A board of the local server: dealer and vulnerability follow the duplicate board number, the
// cards come from a seeded shuffle so that a board can be dealt again.
class LocalBoard {
public:
    LocalBoard() = default;
    LocalBoard(qint64 number, QChar dealer, QChar vulnerability, const QString& distribution);

    static LocalBoard forBoard(qint64 number, quint64 seed);
    // Board numbers repeat their dealer every 4 and their vulnerability every 16.
    static QChar dealerForBoard(qint64 number);
    static QChar vulnerabilityForBoard(qint64 number);

    qint64 number() const { return m_number; }
    QChar dealer() const { return m_dealer; }
    // "L" none, "N" North-South, "E" East-West, "A" all.
    QChar vulnerability() const { return m_vulnerability; }
    // 52 seat letters: clubs, diamonds, hearts, spades, each from the two up.
    const QString& distribution() const { return m_distribution; }
    // As the client receives it: the shared cipher, lower-case hex.
    QString encipheredDistribution() const;

    bool isVulnerable(qint64 seat) const;

private:
    qint64 m_number = 1;
    QChar m_dealer = u'N';
    QChar m_vulnerability = u'L';
    QString m_distribution;
};

} // namespace qv::local
