#pragma once

#include "ui/kit/AttributedText.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QTextCharFormat>

#include <optional>

class QLabel;

namespace qv {

class Contract;
class Tournament;

// Bridge facts as pictures, attributed texts and colours: leads, seat and result colours, series
// badges, rank labels, markup tags and contracts.
class BridgeDisplay {
public:
    BridgeDisplay() = delete;

    // The rank and the small suit picture at (fontSize - 2), centred, in the text colour.
    static std::optional<AttributedText> stringForEntame(const std::optional<QString>& entame,
                                                         float fontSize);
    // The rank and the large suit picture at 0.8 x the font's size, centred, in font and colour.
    static std::optional<AttributedText> stringForEntame(const std::optional<QString>& entame,
                                                         const QFont& font, const QColor& textColor);

    // No colour for a seat outside 0..3.
    static std::optional<QColor> colorForPlayerOnGreenBackground(qint64 seat, QChar vulnerability);
    static std::optional<QColor> colorForPlayerOnWhiteBackground(qint64 seat, const QString& vulnerability);
    static QColor colorForResult(double result, qint64 type);

    // Code -> picture, filled on first use and kept.
    static const QHash<QString, QPixmap>& seriesImageDictionary();
    static const QHash<QString, QPixmap>& largeSeriesImageDictionary();
    static const QHash<QString, QPixmap>& smallSeriesImageDictionary();

    static QString rankStringForTournament(const Tournament* tournament);

    // Label fillers: each shows the label and sets its colour, first font and text; the second
    // font and toLine are accepted for the callers and change nothing.
    static void setResult(double result, qint64 type, bool started, QLabel* label, const QFont& font1,
                          const QFont& font2, const QColor& color, Qt::Alignment alignment);
    static void setDeal(qint64 deals, qint64 total, bool started, QLabel* label, const QFont& font1,
                        const QFont& font2, const QColor& color, Qt::Alignment alignment, bool toLine);
    static void setText(const QString& text1, const QString& text2, QLabel* label, const QFont& font1,
                        const QFont& font2, const QColor& color, Qt::Alignment alignment, bool toLine);
    static void setText(const QString& text, QLabel* label, const QFont& font, const QColor& color,
                        Qt::Alignment alignment);
    static void setRank(qint64 rank, qint64 total, QLabel* label, const QFont& font1, const QFont& font2,
                        const QColor& color, Qt::Alignment alignment);
    static void setRank(const Tournament* tournament, QLabel* label, const QFont& font1, const QFont& font2,
                        const QColor& color, Qt::Alignment alignment);

    // Picture of a markup tag; null when there is none, so that its text form is shown.
    static QPixmap imageForBalise(const QString& balise);
    static std::optional<AttributedText> attribuatedTextFrom(const std::optional<QString>& text);
    // A copy of the named picture at size; null for an unknown name.
    static QPixmap imageColor(const QString& name, const QSizeF& size);

    // The contract's picture at 35 x 35; the attributes are not applied.
    static AttributedText toAttrString(const Contract& contract, const QTextCharFormat& attributes);
    // Level, suit picture or no-trump text, doubling picture, separator, declarer letter.
    static AttributedText toAttrString(const Contract& contract, const QTextCharFormat& attributes,
                                       const QString& separator);
};

} // namespace qv
