/*
 * Builds one page of the day-tournament carousel: a caption with a count-down above two cards of
 * equal weight. One helper builds both cards and hands their value labels back through reference
 * parameters, so the page can refill them later without searching for them. The labels stay empty
 * until updateTournament is called. That call sets the caption, restarts the count-down from the
 * IMP tournament and passes each tournament with its three labels to fill, which chooses between a
 * missing, a started and a coming tournament.
 */
#include "ui/modes/TZCarouselViewX.h"

#include "model/NumberFormat.h"
#include "modes/DayTournamentRules.h"
#include "platform/Localization.h"
#include "records/TournamentResultForPlayer.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// A one-pixel rule between two rows of a card. A plain widget paints its Window colour only when
// it fills its own background, hence the auto-fill beside the palette change.
QWidget* separator(QWidget* parent, const QString& name) {
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(line, QPalette::Window, QVColors::outlineGrey());
    return line;
}

// The shared look of the six value labels. The minimum width of 10 replaces the one a label would
// take from its text, so a long value can't force a card wider than the page allows.
QLabel* valueLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(UIDefs::fontOfSize(20));
    label->setMinimumWidth(10);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    return label;
}

} // namespace

TZCarouselViewX::TZCarouselViewX(QWidget* parent)
    : QWidget(parent) {
    // The page paints no ground of its own, so what lies behind it stays visible around the pill
    // and the cards.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 6, 20, 10);
    column->setSpacing(8);

    // The zone's lit land behind the caption is nearly as light as its white text: a dark pill keeps
    // it readable wherever the land falls.
    auto* caption = new QWidget(this);
    caption->setObjectName(QStringLiteral("captionBand"));
    caption->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the dark ground on the pill alone. A bare rule would also apply to the
    // two labels inside it.
    caption->setStyleSheet(
        QStringLiteral("#captionBand { background: rgba(0, 0, 0, 102); border-radius: 14px; }"));
    auto* top = new QHBoxLayout(caption);
    top->setContentsMargins(14, 2, 14, 2);
    m_zoneLabel = new QLabel(caption);
    m_zoneLabel->setObjectName(QStringLiteral("zoneLabel"));
    m_zoneLabel->setTextFormat(Qt::PlainText);
    m_countdown = new CountDownLabelX(caption);
    m_countdown->setObjectName(QStringLiteral("countdown"));
    // The delegate's countDownExpired is empty in this class, so nothing on the page changes when
    // the time runs out; new content comes only with the next updateTournament.
    m_countdown->setCountDownDelegate(this);
    // Both labels need the same font, because the gap between them is measured from the zone
    // label's font alone.
    for (QLabel* label : {m_zoneLabel, static_cast<QLabel*>(m_countdown)}) {
        label->setFont(UIDefs::boldFontOfSize(18));
        ViewUtils::setPaletteColor(label, QPalette::WindowText, Qt::white);
    }
    // The two labels read as one line: the colon and the time one space apart.
    top->setSpacing(QFontMetrics(m_zoneLabel->font()).horizontalAdvance(u' '));
    top->addWidget(m_zoneLabel);
    top->addWidget(m_countdown);
    column->addWidget(caption, 0, Qt::AlignHCenter);

    auto* halves = new QHBoxLayout;
    halves->setSpacing(16);
    // The stretches are 1, 6, 6 and 1. Of 700 pixels to share out, each card gets 300 and each
    // side 50. A card stops growing at 360, and the sides take what is left on a wider page.
    halves->addStretch(1);
    halves->addWidget(
        makeHalf(QStringLiteral("IMP"), QStringLiteral("IMPRanking"), m_impRank, m_impResult, m_impDeals), 6);
    halves->addWidget(
        makeHalf(QStringLiteral("MP"), QStringLiteral("PerPeer"), m_mpRank, m_mpResult, m_mpDeals), 6);
    halves->addStretch(1);
    column->addLayout(halves, 1);
}

// Builds one card: a title band over three rows for rank, result and deals. The last three
// parameters are references to the caller's member pointers, which are set here; fill must not run
// before that. The prefix starts every object name, so "IMP" gives "IMPBg" and "IMPRank", and the
// style rules of the two cards can't match each other's widgets.
QWidget* TZCarouselViewX::makeHalf(const QString& prefix, const QString& titleKey, QLabel*& rank,
                                   QLabel*& result, QLabel*& deals) {
    auto* bg = new QWidget(this);
    bg->setObjectName(prefix + QStringLiteral("Bg"));
    bg->setAttribute(Qt::WA_StyledBackground, true);
    bg->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 8px; }").arg(bg->objectName()));
    bg->setMaximumWidth(360);
    auto* column = new QVBoxLayout(bg);
    // No margin at the top or sides, so the title band lies flush with the card's edges. The 6 at
    // the bottom keeps the last row off the rounded corners.
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(0);
    auto* band = new QWidget(bg);
    band->setObjectName(prefix + QStringLiteral("BgTitle"));
    band->setAttribute(Qt::WA_StyledBackground, true);
    // Only the top corners are rounded, with the card's own radius of 8. Square ones would stick
    // out over the card's corners.
    band->setStyleSheet(QStringLiteral("#%1 { background: %2; border-top-left-radius: 8px; "
                                       "border-top-right-radius: 8px; }")
                            .arg(band->objectName(), QVColors::lightBackground().name()));
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(8, 6, 8, 6);
    auto* title = new QLabel(band);
    title->setObjectName(prefix + QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(UIDefs::boldFontOfSize(18));
    title->setText(L(titleKey));
    ViewUtils::setPaletteColor(title, QPalette::WindowText, QVColors::textOnBackground());
    bandRow->addWidget(title);
    column->addWidget(band);
    rank = valueLabel(bg, prefix + QStringLiteral("Rank"));
    result = valueLabel(bg, prefix + QStringLiteral("Result"));
    deals = valueLabel(bg, prefix + QStringLiteral("Deals"));
    // The three values share the height equally, while the separators have no stretch and stay one
    // pixel high.
    column->addWidget(rank, 1);
    column->addWidget(separator(bg, prefix + QStringLiteral("sep1")));
    column->addWidget(result, 1);
    column->addWidget(separator(bg, prefix + QStringLiteral("sep2")));
    column->addWidget(deals, 1);
    return bg;
}

// Can be called again and again on the same page, since it only rewrites labels. Without an IMP
// tournament the count-down is not touched and keeps the date and state it had.
void TZCarouselViewX::updateTournament(const TournamentPtr& imp, const TournamentPtr& mp, qint64 index) {
    Q_UNUSED(index)
    m_zoneLabel->setText(Localization::shared().labelled(L(QStringLiteral("Remaining time"))).trimmed());
    if (imp) {
        m_countdown->setEndDate(imp->endDate());
        m_countdown->start();
    }
    fill(imp, m_impRank, m_impResult, m_impDeals);
    fill(mp, m_mpRank, m_mpResult, m_mpDeals);
}

// Writes one card in one of three forms. No tournament gives three dashes. A started one gives the
// player's rank, result and deals played. One still to come gives the number of players in the
// place of the rank, and no result yet.
void TZCarouselViewX::fill(const TournamentPtr& t, QLabel* rank, QLabel* result, QLabel* deals) {
    const QFont font = UIDefs::fontOfSize(20);
    const QColor color = QVColors::textOnBackground();
    if (!t) {
        for (QLabel* label : {rank, result, deals}) {
            label->setText(QStringLiteral("-"));
            label->show();
        }
        return;
    }
    const TournamentResultForPlayerPtr& r = t->result();
    if (DayTournamentRules::isStarted(t)) {
        BridgeDisplay::setRank(t.get(), rank, font, font, color, Qt::AlignCenter);
        BridgeDisplay::setDeal(r->nbDealPlayed(), t->dealCount(), true, deals, font, font, color,
                               Qt::AlignCenter, false);
        BridgeDisplay::setResult(r->result(), t->RankingType(), true, result, font, font, color,
                                 Qt::AlignCenter);
        return;
    }
    // With 12 players, the rank label gets the formatted 12 and the noun form that Localization
    // picks for 12. The noun depends on the count, so it must be asked for with the same number
    // that is shown.
    const QString players = Localization::shared().noun(t->nbTotalPlayer(), QStringLiteral("Player"),
                                                        QStringLiteral("playersMin"));
    BridgeDisplay::setText(formatInt(t->nbTotalPlayer()), players, rank, font, font, color, Qt::AlignCenter,
                           false);
    BridgeDisplay::setResult(0, 0, false, result, font, font, color, Qt::AlignCenter);
    // Before the start the player may have no result record; he then counts as having played 0
    // deals.
    BridgeDisplay::setDeal(r ? r->nbDealPlayed() : 0, t->dealCount(), false, deals, font, font, color,
                           Qt::AlignCenter, false);
}

} // namespace qv
