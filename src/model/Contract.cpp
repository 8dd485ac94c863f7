/*
 * Parses contract texts into level, strain, doubling and declarer, and writes them out in server,
 * PBN and short notation. The reading of level and strain is left to QVBid; this code adds the
 * doubling marks and the seat. Strains count C, D, H, S, no trump from 0, unlike the suit numbers
 * of Card.
 */
#include "model/Contract.h"

#include "model/BridgeUtils.h"
#include "model/QVBid.h"

namespace qv {

namespace {
QString levelDigit(qint64 value) {
    return value >= 0 && value <= 6 ? QString::number(value + 1) : QString();
}

QString pbnDoubling(qint64 state) {
    if (state == 1)
        return QStringLiteral("X");
    if (state == 2)
        return QStringLiteral("XX");
    return QString();
}
} // namespace

Contract::Contract(qint64 value, qint64 color, qint64 contreSurcontre, qint64 declarant)
    : m_color(color)
    , m_value(value)
    , m_contreSurcontre(contreSurcontre)
    , m_declarant(declarant) {}

Contract Contract::fromContract(const QString& text, qint64 declarant) {
    // A text too short for level and strain gives the empty contract, and the declerer passed in
    // is dropped with it.
    if (text.size() < 2)
        return Contract();
    qint64 doubling = 0;
    // The length tells which doubling marks to expect: none for "4S", one character for "3NX", two
    // for "2HX1" or "6CXX". Five or more leave the state unset at -1.
    if (text.size() == 3) {
        doubling = text.at(2) == u'X' ? 1 : 0;
    } else if (text.size() == 4) {
        const QStringView tail = QStringView(text).right(2);
        if (tail == u"X1")
            doubling = 1;
        else if (tail == u"X2" || tail == u"XX")
            doubling = 2;
    } else if (text.size() >= 5) {
        doubling = -1;
    }
    return Contract(QVBid::valueFromWebBid(text), QVBid::colorFromWebBid(text), doubling, declarant);
}

Contract Contract::fromWebContract(const QString& text) {
    // Passed-out auctions never come here; a text without "-" simply has no declarer.
    const qsizetype dash = text.indexOf(u'-');
    // Takes the piece between the first dash and the next one, of which the first letter names the
    // seat: "3NX1-E" gives "E", seat 1.
    const QString seatPiece = dash < 0 ? QString() : text.mid(dash + 1).section(u'-', 0, 0);
    const qint64 declarant = BridgeUtils::playerForLetter(seatPiece.left(1));

    const qint64 color = QVBid::colorFromWebBid(text);
    if (color == QVBid::kSpecialColor)
        return Contract();
    qint64 doubling = 0;
    if (text.size() != 4) {
        // The marks follow directly after level and strain, at positions 2 and 3.
        const QStringView marks = QStringView(text).mid(2, 2);
        if (marks == u"X1")
            doubling = 1;
        else if (marks == u"X2")
            doubling = 2;
    }
    return Contract(QVBid::valueFromWebBid(text), color, doubling, declarant);
}

qint64 Contract::requiredTrickNumber() const {
    // Six tricks plus the level, which is stored one lower: value 3 needs 10.
    return isPass() ? 0 : m_value + 7;
}

QString Contract::toServerString() const {
    QString text = QVBid::stringForBidWithValue(m_value, m_color).value_or(QString());
    if (m_contreSurcontre == 1)
        text += QStringLiteral("X1");
    else if (m_contreSurcontre == 2)
        text += QStringLiteral("X2");
    return text;
}

// A declarer outside 0..3 leaves out the dash as well as the letter.
QString Contract::toServerStringWithPlayer() const {
    const auto letter = BridgeUtils::letterForPlayer(m_declarant);
    return letter ? toServerString() + u'-' + *letter : toServerString();
}

QString Contract::toPBN() const {
    if (m_color == 5) {
        switch (m_value) {
        case 7:
            return QStringLiteral("Pass");
        case 8:
            return QStringLiteral("X");
        case 9:
            return QStringLiteral("XX");
        default:
            return QString();
        }
    }
    static const char* const kStrains[] = {"C", "D", "H", "S", "NT"};
    if (m_color < 0 || m_color > 4)
        return QString();
    return levelDigit(m_value) + QLatin1String(kStrains[m_color]) + pbnDoubling(m_contreSurcontre);
}

// The letters differ from toPBN: "C" is strain 2 here but strain 0 there. A passed-out deal has
// neither level digit nor strain, so without doubling it gives empty text.
QString Contract::toShortString() const {
    static const char* const kStrains[] = {"T", "D", "C", "P", "SA"};
    const QString strain = m_color >= 0 && m_color <= 4 ? QLatin1String(kStrains[m_color]) : QString();
    return levelDigit(m_value) + strain + pbnDoubling(m_contreSurcontre);
}

} // namespace qv
