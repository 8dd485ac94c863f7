/*
 * Turns leads, contracts, ranks, results and tagged text into rich text, colours and pictures, and
 * writes some of them into labels. Suit and series pictures are looked up by name in
 * ImageRegistry, while whole contracts are drawn by BidArt. The label setters build their string
 * first and then hand it to fill, which applies text, font, colour and alignment in one place.
 * Tagged text is cut up by attribuatedTextFrom, which asks imageForBalise for a picture per tag
 * and falls back to words when there is none.
 */
#include "ui/kit/BridgeDisplay.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/Contract.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/Tournament.h"
#include "ui/kit/BidArt.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"

#include <QLabel>

#include <cmath>

namespace qv {

namespace {

// 'S' with side 24 gives "s-24-2c". Another letter gives an empty name.
QString suitImageName(QChar suit, int side) {
    const QChar letter = suit.toLower();
    if (letter != u's' && letter != u'h' && letter != u'd' && letter != u'c')
        return {};
    return QStringLiteral("%1-%2-2c").arg(letter).arg(side);
}

// The lead's rank and suit picture in the order the lead format asks for.
AttributedText entame(const QString& lead, const QPixmap& suit, const QSizeF& size) {
    AttributedText out;
    // Without a suit picture the rank is left out as well, so a lead is never shown half.
    if (suit.isNull())
        return out;
    // Needs a non-empty lead; both callers have already turned away those shorter than two
    // characters. The first character is the rank, the second the suit.
    const QString rank = BridgeHelper::rankTextForEntame(lead.at(0));
    if (BridgeHelper::suitFirstInEntame()) {
        out.appendImage(suit, size);
        out.append(rank);
    } else {
        out.append(rank);
        out.appendImage(suit, size);
    }
    out.setAlignment(Qt::AlignHCenter);
    return out;
}

// The pixel size wins when both are set. The number comes back without its unit, and callers scale
// pictures from it directly; absent means the format names no size.
std::optional<qreal> fontSizeOf(const QTextCharFormat& attributes) {
    if (attributes.hasProperty(QTextFormat::FontPixelSize))
        return attributes.font().pixelSize();
    if (attributes.hasProperty(QTextFormat::FontPointSize))
        return attributes.fontPointSize();
    return std::nullopt;
}

// Each suffix gets its map on first use, and later calls reuse it. Codes without a picture are
// left out, so a lookup can miss even for a known series.
const QHash<QString, QPixmap>& seriesDictionary(const QString& suffix) {
    static QHash<QString, QHash<QString, QPixmap>> maps;
    auto it = maps.find(suffix);
    if (it == maps.end()) {
        QHash<QString, QPixmap> map;
        for (const QString& code : BridgeHelper::serieNames()) {
            const QPixmap image = ImageRegistry::named(code + suffix);
            if (!image.isNull())
                map.insert(code, image);
        }
        it = maps.insert(suffix, map);
    }
    return *it;
}

// A null label is ignored. The label is made visible even when the text is empty, and an absent
// alignment leaves the label's own in place.
void fill(QLabel* label, const QString& text, const QFont& font, const QColor& color,
          std::optional<Qt::Alignment> alignment) {
    if (!label)
        return;
    label->setVisible(true);
    if (alignment)
        label->setAlignment(*alignment);
    // Changes a copy of the label's palette, so its other colour roles are kept.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setFont(font);
    // Stops QLabel from guessing rich text, so characters such as "<" in a name appear as typed.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QString countAndWord(qint64 count, bool grouped) {
    const QString number = grouped ? formatInt(count) : QString::number(count);
    return number + QLatin1Char(' ') +
           Localization::shared().noun(count, QStringLiteral("Player"), QStringLiteral("playersMin"));
}

// Until a deal has been played this is the number of players, not a rank. After that, rank 3 of
// 120 gives "3 / 120", rank -1 gives "- / 120", and a total of zero gives a lone "-". A null
// tournament gives an empty string.
QString rankText(const Tournament* tournament, bool grouped) {
    if (!tournament)
        return {};
    const auto& result = tournament->result();
    if (!result || result->nbDealPlayed() == 0)
        return countAndWord(tournament->nbTotalPlayer(), grouped);
    if (result->nbTotalPlayer() == 0)
        return QStringLiteral("-");
    const auto number = [grouped](qint64 n) { return grouped ? formatInt(n) : QString::number(n); };
    const QString rank = result->rank() == -1 ? QStringLiteral("-") : number(result->rank());
    return rank + QStringLiteral(" / ") + number(result->nbTotalPlayer());
}

} // namespace

// An absent lead gives no value, while one shorter than two characters gives an empty text, so
// callers can tell the two apart. The suit is drawn 2 smaller than the font: 14 x 14 at size 16.
std::optional<AttributedText> BridgeDisplay::stringForEntame(const std::optional<QString>& lead,
                                                             float fontSize) {
    if (!lead)
        return std::nullopt;
    if (lead->size() < 2)
        return AttributedText();
    const float side = fontSize - 2.0f;
    AttributedText out =
        entame(*lead, ImageRegistry::named(suitImageName(lead->at(1), 24)), QSizeF(side, side));
    QTextCharFormat colour;
    colour.setForeground(QVColors::textOnBackground());
    out.addFormat(colour);
    return out;
}

// The font must be sized in pixels, since QFont::pixelSize returns -1 for one set in points. At 20
// pixels the suit is 16 x 16, resized here from the 36 picture before it goes into the text.
std::optional<AttributedText> BridgeDisplay::stringForEntame(const std::optional<QString>& lead,
                                                             const QFont& font, const QColor& textColor) {
    if (!lead)
        return std::nullopt;
    if (lead->size() < 2)
        return AttributedText();
    const float side = 0.8f * float(font.pixelSize());
    const QPixmap suit =
        QVXHelper::imageResize(ImageRegistry::named(suitImageName(lead->at(1), 36)), QSizeF(side, side));
    AttributedText out = entame(*lead, suit, QSizeF(side, side));
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(textColor);
    out.addFormat(format);
    return out;
}

// Seats run from 0 to 3; outside that range there is no colour, and the caller has to choose one.
std::optional<QColor> BridgeDisplay::colorForPlayerOnGreenBackground(qint64 seat, QChar vulnerability) {
    if (seat < 0 || seat > 3)
        return std::nullopt;
    return BridgeHelper::isvulnerable(seat, vulnerability) ? QVColors::vulColorRed()
                                                           : QVColors::vulColorGreen();
}

// "A" makes each seat red, "N" seats 0 and 2, "E" seats 1 and 3; other strings make them green.
// With "N", seat 2 is red and seat 1 green.
std::optional<QColor> BridgeDisplay::colorForPlayerOnWhiteBackground(qint64 seat,
                                                                     const QString& vulnerability) {
    if (seat < 0 || seat > 3)
        return std::nullopt;
    const bool red = vulnerability == QLatin1String("A") ||
                     (vulnerability == QLatin1String("N") && seat % 2 == 0) ||
                     (vulnerability == QLatin1String("E") && seat % 2 == 1);
    return red ? QVColors::vulColorRed() : QVColors::vulColorGreen2();
}

// Type 1 turns green from 0.5 up, other types from 0 up, so a result exactly on the threshold is
// green. NaN needs its own test because comparing it with "<" is false, which would make it green.
QColor BridgeDisplay::colorForResult(double result, qint64 type) {
    const double threshold = type == 1 ? 0.5 : 0.0;
    return std::isnan(result) || result < threshold ? QVColors::red() : QVColors::green();
}

const QHash<QString, QPixmap>& BridgeDisplay::seriesImageDictionary() {
    return seriesDictionary(QString());
}

const QHash<QString, QPixmap>& BridgeDisplay::largeSeriesImageDictionary() {
    return seriesDictionary(QStringLiteral("B"));
}

const QHash<QString, QPixmap>& BridgeDisplay::smallSeriesImageDictionary() {
    return seriesDictionary(QStringLiteral("S"));
}

// Numbers pass through formatInt here, whereas the setRank overload taking a tournament writes
// them as plain digits.
QString BridgeDisplay::rankStringForTournament(const Tournament* tournament) {
    return rankText(tournament, true);
}

// An unplayed result shows a fixed word and leaves the label's alignment untouched; the alignment
// argument counts only once started.
void BridgeDisplay::setResult(double result, qint64 type, bool started, QLabel* label, const QFont& font1,
                              const QFont&, const QColor& color, Qt::Alignment alignment) {
    if (started)
        fill(label, BridgeHelper::stringForResult(result, type), font1, color, alignment);
    else
        fill(label, L(QStringLiteral("unplayedMasc")), font1, color, std::nullopt);
}

// Before the start the text is about the total alone; afterwards it is the deals so far, " / " and
// the total.
void BridgeDisplay::setDeal(qint64 deals, qint64 total, bool started, QLabel* label, const QFont& font1,
                            const QFont&, const QColor& color, Qt::Alignment alignment, bool) {
    QString text;
    if (started)
        text = LN(deals, QStringLiteral("DealMin"), QStringLiteral("Deals")) + QStringLiteral(" / ") +
               QString::number(total);
    else
        text = LN(total, QStringLiteral("DealMin"), QStringLiteral("Deals"));
    fill(label, text, font1, color, alignment);
}

void BridgeDisplay::setText(const QString& text1, const QString& text2, QLabel* label, const QFont& font1,
                            const QFont&, const QColor& color, Qt::Alignment alignment, bool) {
    fill(label, text1 + QLatin1Char(' ') + text2, font1, color, alignment);
}

void BridgeDisplay::setText(const QString& text, QLabel* label, const QFont& font, const QColor& color,
                            Qt::Alignment alignment) {
    fill(label, text, font, color, alignment);
}

// A total of zero hides the rank too, giving "-". With a total of 40, rank -1 reads "- / 40".
void BridgeDisplay::setRank(qint64 rank, qint64 total, QLabel* label, const QFont& font1, const QFont&,
                            const QColor& color, Qt::Alignment alignment) {
    QString text;
    if (total == 0)
        text = QStringLiteral("-");
    else
        text = (rank == -1 ? QStringLiteral("-") : QString::number(rank)) + QStringLiteral(" / ") +
               QString::number(total);
    fill(label, text, font1, color, alignment);
}

// A null tournament empties the label but still makes it visible.
void BridgeDisplay::setRank(const Tournament* tournament, QLabel* label, const QFont& font1, const QFont&,
                            const QColor& color, Qt::Alignment alignment) {
    fill(label, rankText(tournament, false), font1, color, alignment);
}

// Braces are removed wherever they stand, so "{S}", "S" and the "{S" that attribuatedTextFrom
// passes all mean the same. Fixed tags are tested before the rest is read as a contract. A null
// picture tells the caller to use text instead.
QPixmap BridgeDisplay::imageForBalise(const QString& balise) {
    QString tag = balise;
    tag.remove(QLatin1Char('{'));
    tag.remove(QLatin1Char('}'));
    // Suits must come out 16 wide, because attribuatedTextFrom recognises them by that width. The
    // match is on capitals only.
    if (tag == QLatin1String("S") || tag == QLatin1String("D") || tag == QLatin1String("C") ||
        tag == QLatin1String("H"))
        return imageColor(suitImageName(tag.at(0), 24), QSizeF(16, 16));
    if (tag == QLatin1String("N"))
        return ImageRegistry::named(L(QStringLiteral("bid_icon"), QStringLiteral("LocalizedHelpers")));
    if (tag == QLatin1String("X") || tag == QLatin1String("XX"))
        return QVXHelper::imageResize(ImageRegistry::named(tag), QSizeF(22, 22));
    // A tag that reads as no contract keeps its text form rather than showing a forfeit.
    const Contract contract = Contract::fromContract(tag, 0);
    if (contract.color() == -1 || contract.value() == -1)
        return {};
    return BidArt::imageForContract(contract, QSizeF(22, 22));
}

// Copies plain text up to each "{", replaces the tag, and goes on after its "}". "Lead {H} now"
// becomes "Lead ", the heart picture and " now". Absent and empty input both give no value.
std::optional<AttributedText> BridgeDisplay::attribuatedTextFrom(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    const QString& s = *text;
    AttributedText out;
    qsizetype from = 0;
    while (from < s.size()) {
        const qsizetype open = s.indexOf(QLatin1Char('{'), from);
        if (open < 0) {
            out.append(s.mid(from));
            break;
        }
        out.append(s.mid(from, open - from));
        const qsizetype close = s.indexOf(QLatin1Char('}'), open);
        // The tag keeps its opening brace and loses the closing one: "{H}" gives "{H". When no "}"
        // follows, the rest of the string is the tag and the loop ends.
        const QString tag = close < 0 ? s.mid(open) : s.mid(open, close - open);
        from = close < 0 ? s.size() : close + 1;
        const QPixmap image = imageForBalise(tag);
        // The width is measured in device-independent units, so a high-density picture of a suit
        // still counts as 16. Other pictures are centred on the line.
        if (image.isNull())
            out.append(BridgeHelper::textForBalise(tag));
        else if (image.deviceIndependentSize().width() == 16)
            out.appendImage(image);
        else
            out.appendCenteredImage(image);
    }
    out.setAlignment(Qt::AlignJustify);
    return out;
}

QPixmap BridgeDisplay::imageColor(const QString& name, const QSizeF& size) {
    return ImageRegistry::named(name, size);
}

// The whole contract is one 35 x 35 picture; a contract with nothing to show gives an empty text.
AttributedText BridgeDisplay::toAttrString(const Contract& contract, const QTextCharFormat&) {
    AttributedText out;
    const QPixmap picture = BidArt::imageForContract(contract, QSizeF(35, 35));
    if (!picture.isNull())
        out.appendImage(picture, QSizeF(35, 35));
    return out;
}

// Builds the contract piece by piece so that it follows the text's font: level, strain, doubling,
// separator, declarer. Pieces out of range are skipped one by one, so a partly filled contract
// still gives what it has.
AttributedText BridgeDisplay::toAttrString(const Contract& contract, const QTextCharFormat& attributes,
                                           const QString& separator) {
    AttributedText out;
    const std::optional<qreal> fontSize = fontSizeOf(attributes);
    // Levels are stored from 0, so value 3 is written "4".
    if (contract.value() >= 0 && contract.value() <= 6)
        out.append(QString::number(contract.value() + 1), attributes);
    if (contract.color() >= 0 && contract.color() <= 3) {
        // Indexed by colour, so the order of the letters matters: colour 2 picks 'h' and the
        // picture "h-24-2c".
        static const char suits[] = "cdhs";
        const QString name = QStringLiteral("%1-24-2c").arg(QLatin1Char(suits[contract.color()]));
        const QPixmap suit = ImageRegistry::named(name);
        if (!suit.isNull()) {
            // Stays an invalid size when the format gives no font size; at size 20 it becomes 16 x
            // 16.
            QSizeF size;
            if (fontSize) {
                const float side = 0.8f * float(*fontSize);
                size = QSizeF(side, side);
            }
            out.appendImage(suit, size, attributes);
        }
    } else if (contract.color() == 4) {
        out.append(L(QStringLiteral("SA")), attributes);
    }
    if (contract.contreSurcontre() == 1 || contract.contreSurcontre() == 2) {
        QPixmap badge = ImageRegistry::named(contract.contreSurcontre() == 1 ? QStringLiteral("X")
                                                                             : QStringLiteral("XX"));
        // The doubling badge is a little larger than the suit, 17 against 16 at size 20. Here the
        // picture itself is resized, so no size is passed when it is appended.
        if (fontSize) {
            const float side = 0.85f * float(*fontSize);
            badge = QVXHelper::imageResize(badge, QSizeF(side, side));
        }
        if (!badge.isNull())
            out.appendImage(badge, {}, attributes);
    }
    // Added even when no declarer follows.
    out.append(separator, attributes);
    if (contract.declarant() >= 0 && contract.declarant() <= 3)
        out.append(BridgeUtils::stringForPlayer(contract.declarant()), attributes);
    return out;
}

} // namespace qv
