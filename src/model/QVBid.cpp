/*
 * Turns the two-character call codes of the server and the broadcast into value and strain
 * numbers, and those numbers back into code or PBN text. The factories parse through
 * valueFromWebBid and colorFromWebBid; the text methods go back through the letter helpers, which
 * refuse numbers outside their range. Special calls branch off first when text is made, since
 * their values lie beyond the level letters. Ordering and distance work on value and strain alone,
 * ignoring seat and alert.
 */
#include "model/QVBid.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/QVLog.h"

#include <cstdlib>

namespace qv {

namespace {
// Levels first, then the strain letters: the letter of strain s is entry 7 + s.
const char16_t kBidLetters[] = u"1234567CDHSN";

// The upper bound keeps special values out: a pass, 7, would otherwise pick "C", the first strain
// letter.
std::optional<QChar> levelLetter(qint64 value) {
    if (value < 0 || value > 6)
        return std::nullopt;
    return QChar(kBidLetters[value]);
}

std::optional<QChar> strainLetter(qint64 color) {
    if (color < 0 || color > 4)
        return std::nullopt;
    return QChar(kBidLetters[7 + color]);
}

// An unknown seat adds nothing to the text instead of making the whole call absent.
QString seatLetter(qint64 player) {
    return BridgeUtils::letterForPlayer(player).value_or(QString());
}

std::optional<QString> notFound() {
    QVLog::error(QStringLiteral("ERROR: bid Value not found"));
    return std::nullopt;
}
} // namespace

QVBid::QVBid(qint64 value, qint64 color, qint64 player, bool isAlert)
    : m_isAlert(isAlert)
    , m_value(value)
    , m_color(color)
    , m_player(player) {}

// "X1WA" gives value 8, strain 5, the seat of W and an alert. The third and fourth characters are
// read only when the token is long enough, so a bare "1C" keeps seat 0 and no alert.
QVBidPtr QVBid::fromServerBid(const QString& text) {
    auto bid = std::make_shared<QVBid>(valueFromWebBid(text), colorFromWebBid(text), 0, false);
    if (text.size() >= 3)
        bid->m_player = BridgeHelper::playerForLetter(text.at(2));
    if (text.size() >= 4)
        bid->m_isAlert = text.at(3) == u'A';
    return bid;
}

QVBidPtr QVBid::fromQVTVValue(const QString& text, qint64 player, bool isAlert) {
    return std::make_shared<QVBid>(valueFromWebBid(text), colorFromWebBid(text), player, isAlert);
}

qint64 QVBid::valueFromWebBid(const QString& text) {
    const QStringView head = QStringView(text).left(2);
    if (head == u"PA")
        return kPass;
    if (head == u"X1")
        return kDouble;
    if (head == u"X2")
        return kRedouble;
    if (head == u"NC")
        return kNC;
    // Levels are stored from zero: "3N" gives '3' - '1' = 2.
    if (!head.isEmpty() && head.at(0) >= u'1' && head.at(0) <= u'7')
        return head.at(0).unicode() - u'1';
    return -1;
}

qint64 QVBid::colorFromWebBid(const QString& text) {
    const QStringView head = QStringView(text).left(2);
    // Without this test the second character, A, 1 or 2, would be taken for an unknown strain and
    // give -1.
    if (head == u"PA" || head == u"X1" || head == u"X2")
        return kSpecialColor;
    if (head.size() < 2)
        return -1;
    switch (head.at(1).unicode()) {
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

std::optional<QString> QVBid::stringForBidWithValue(qint64 value, qint64 color) {
    if (color == kSpecialColor) {
        switch (value) {
        case kPass:
            return QStringLiteral("PA");
        case kDouble:
            return QStringLiteral("X1");
        case kRedouble:
            return QStringLiteral("X2");
        default:
            return notFound();
        }
    }
    // Value 2 with strain 4 takes entries 2 and 11 of the letters, giving "3N". A number out of
    // range, as in an unset bid, gives no text and logs nothing.
    const auto level = levelLetter(value);
    const auto strain = strainLetter(color);
    if (!level || !strain)
        return std::nullopt;
    return QString(*level) + *strain;
}

std::optional<QString> QVBid::stringForBidWithValue(qint64 value, qint64 color, qint64 player) {
    if (color == kSpecialColor) {
        switch (value) {
        case kPass:
            return QStringLiteral("PA") + seatLetter(player);
        case kDouble:
            return QStringLiteral("X1") + seatLetter(player);
        case kRedouble:
            return QStringLiteral("X2") + seatLetter(player);
        case kQuestion:
            return QStringLiteral("?") + seatLetter(player);
        default:
            return notFound();
        }
    }
    const auto bid = stringForBidWithValue(value, color);
    if (!bid)
        return std::nullopt;
    return *bid + seatLetter(player);
}

qint64 QVBid::bidColorToCardColor(qint64 color) {
    switch (color) {
    case 0:
        return 2;
    case 1:
        return 3;
    case 2:
        return 1;
    case 3:
        return 0;
    default:
        return -1;
    }
}

std::optional<QString> QVBid::toString() const {
    // Seat -1 selects the form without a letter, in which a question call has no text.
    if (m_player != -1)
        return stringForBidWithValue(m_value, m_color, m_player);
    return stringForBidWithValue(m_value, m_color);
}

std::optional<QString> QVBid::toUlvaneString() const {
    return stringForBidWithValue(m_value, m_color);
}

QString QVBid::toPBNString() const {
    if (m_color == kSpecialColor) {
        switch (m_value) {
        case kPass:
            return QStringLiteral("Pass");
        case kDouble:
            return QStringLiteral("X");
        case kRedouble:
            return QStringLiteral("XX");
        default:
            return QString();
        }
    }
    const auto level = levelLetter(m_value);
    const auto strain = strainLetter(m_color);
    if (!level || !strain)
        return QString();
    // The shared strain letter would give "3N", while PBN writes "3NT".
    if (m_color == 4)
        return QString(*level) + QStringLiteral("NT");
    return QString(*level) + *strain;
}

QString QVBid::description() const {
    return toString().value_or(QString());
}

// Five strains make a level, so for ordinary bids this counts steps up the bidding ladder: 1C (0,
// 0) to 2D (1, 1) is 5 + 1 = 6. The order of the two bids does not matter.
qint64 QVBid::distanceWith(const QVBid& other) const {
    return std::llabs(5 * (m_value - other.m_value) + (m_color - other.m_color));
}

int QVBid::compareWith(const QVBid& other) const {
    if (m_color == other.m_color && m_value == other.m_value)
        return 0;
    const bool special = m_color == kSpecialColor;
    const bool otherSpecial = other.m_color == kSpecialColor;
    if (special != otherSpecial)
        return special ? -1 : 1;
    // The values differ here, equal calls having returned above: a pass (7) against a double (8)
    // gives 1.
    if (special)
        return other.m_value > m_value ? 1 : -1;
    // Level outweighs strain, so 1N is below 2C; strain decides only within one level.
    if (m_value != other.m_value)
        return m_value < other.m_value ? -1 : 1;
    return m_color < other.m_color ? -1 : 1;
}

void QVBid::reset() {
    m_value = -1;
    m_color = -1;
    m_player = -1;
    m_isAlert = false;
}

} // namespace qv
