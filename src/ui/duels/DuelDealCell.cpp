/*
 * Shows one deal of a duel as two halves, one for each player, around a centre with the result.
 * setRow stores the row's data, gets a look for each half, shows it and then has layOut place the
 * parts by hand. A click on a half is judged by clickOutcome and leads to watching the game,
 * playing on or nothing, while the eye button goes straight to seeGame. Both ways of watching end
 * in watchGame, which needs a deal and a game ID.
 */
#include "ui/duels/DuelDealCell.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "ui/duels/DuelArt.h"
#include "ui/duels/DuelTables.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXClickView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace qv {

namespace {

constexpr qint64 kImpType = 2;
constexpr int kContractWidth = 44;
constexpr int kGroupHeight = 30;
// In the narrow layout each group's middle lies this far above or below the middle of the cell.
constexpr int kNarrowOffset = 20;

// One line of styled text (a lead with its suit, an IMP result), centred.
class StyledLine : public QWidget {
public:
    explicit StyledLine(QWidget* parent)
        : QWidget(parent) {
        // Clicks pass through to the widget beneath, so a lead does not block the click on its
        // half.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setText(const AttributedText& text) {
        m_text = text;
        m_text.setAlignment(Qt::AlignHCenter);
        // The size hint follows the text, so the layout around the line has to be told of the
        // change.
        updateGeometry();
        update();
    }
    const AttributedText& text() const { return m_text; }
    QSize sizeHint() const override {
        const QSizeF s = m_text.size();
        // The width is rounded up with 4 to spare and is at least 24: a text 30.2 wide asks for
        // 35. An empty text still keeps the height of one line.
        return {qMax(24, qCeil(s.width()) + 4), qMax(fontMetrics().height(), qCeil(s.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_text.isEmpty())
            return;
        QPainter painter(this);
        // The text is measured again at the real width, since it can need more height there than
        // the size hint assumed; that height then centres it.
        const QSizeF s = m_text.size(width());
        m_text.draw(painter, QRectF(0, (height() - s.height()) / 2, width(), s.height()));
    }

private:
    AttributedText m_text;
};

QLabel* figure(QWidget* parent) {
    return DuelArt::plainLabel(parent, UIDefs::fontOfSize(16), QVColors::textOnBackground());
}

// The padding in the sheet counts towards the label's size hint, which layOut reads to place it.
void badge(QLabel* label, const QString& text, bool green) {
    label->setText(text);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 4px; "
                                        "padding: 2px 8px; }")
                             .arg((green ? QVColors::green() : QVColors::red()).name()));
    label->adjustSize();
}

} // namespace

DuelDealCell::DuelDealCell(QWidget* parent)
    : QWidget(parent) {
    setMinimumHeight(kHeight);
    setMaximumHeight(kHeight);
    // Players are numbered from 1 throughout the cell, so player 1 is the first entry here.
    m_halves = {makeHalf(1), makeHalf(2)};
    m_scoreView = new QWidget(this);
    m_scoreView->setObjectName(QStringLiteral("scoreView"));
    // This backing lasts until the first setRow, where showCentre paints its own.
    QColor level = QVColors::blue();
    level.setAlphaF(0.2f);
    DuelArt::paintBackground(m_scoreView, level);
    auto* score = new StyledLine(m_scoreView);
    score->setObjectName(QStringLiteral("score"));
    score->setFont(UIDefs::fontOfSize(16));
    // The member is kept under a base type because StyledLine is known in this file only. The
    // casts back to StyledLine hold as long as nothing else is assigned to it; the same goes for
    // each half's lead.
    m_score = score;
    auto* centre = new QHBoxLayout(m_scoreView);
    centre->setContentsMargins(2, 0, 2, 0);
    centre->addWidget(m_score);
}

// Builds the widgets of one half: contract, declarer and lead in the top group, tricks, score and
// eye button in the bottom one, and a badge over both. The groups have layouts inside, but the
// groups and the badge themselves are placed by layOut. The player's number ends each object name,
// which keeps the halves apart.
DuelDealCell::Half DuelDealCell::makeHalf(int player) {
    Half h;
    const QString suffix = QString::number(player);
    h.seeView = new QVXClickView(this);
    h.seeView->setObjectName(QStringLiteral("seeView") + suffix);
    h.top = new QWidget(h.seeView);
    h.bottom = new QWidget(h.seeView);
    auto* top = new QHBoxLayout(h.top);
    auto* bottom = new QHBoxLayout(h.bottom);
    for (QHBoxLayout* row : {top, bottom}) {
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
    }
    h.contract = new BidViewX(h.top);
    h.contract->setObjectName(QStringLiteral("contract") + suffix);
    h.contract->setFlat(true);
    h.contract->setFixedSize(kContractWidth, kGroupHeight - 2);
    h.contract->setAttribute(Qt::WA_TransparentForMouseEvents);
    h.declarer = figure(h.top);
    h.declarer->setObjectName(QStringLiteral("declarer") + suffix);
    auto* lead = new StyledLine(h.top);
    lead->setFont(UIDefs::fontOfSize(16));
    h.lead = lead;
    h.lead->setObjectName(QStringLiteral("lead") + suffix);
    top->addWidget(h.contract);
    top->addWidget(h.declarer);
    top->addWidget(h.lead);
    h.nbTricks = figure(h.bottom);
    h.nbTricks->setObjectName(QStringLiteral("nbTricks") + suffix);
    h.score = figure(h.bottom);
    h.score->setObjectName(QStringLiteral("score") + suffix);
    h.seeGameBtn = new QPushButton(h.bottom);
    h.seeGameBtn->setObjectName(QStringLiteral("seeGameBtn") + suffix);
    h.seeGameBtn->setFlat(true);
    h.seeGameBtn->setCursor(Qt::PointingHandCursor);
    // Clicking the eye leaves the keyboard focus where it was.
    h.seeGameBtn->setFocusPolicy(Qt::NoFocus);
    h.seeGameBtn->setIcon(DuelArt::named(QStringLiteral("eye"), QSize(22, 22), QVColors::buttonGrey()));
    h.seeGameBtn->setIconSize(QSize(22, 22));
    h.seeGameBtn->setFixedSize(28, 28);
    h.seeGameBtn->setToolTip(L(QStringLiteral("seeGame")));
    bottom->addWidget(h.nbTricks);
    bottom->addWidget(h.score);
    bottom->addWidget(h.seeGameBtn);
    h.unplayed = new QLabel(h.seeView);
    h.unplayed->setObjectName(QStringLiteral("unplayed") + suffix);
    h.unplayed->setTextFormat(Qt::PlainText);
    h.unplayed->setFont(UIDefs::fontOfSize(16));
    h.unplayed->setAlignment(Qt::AlignCenter);
    badge(h.unplayed, L(QStringLiteral("unplayed")), false);

    // The handler is stored in the click view, so it checks that the cell still exists before
    // using it.
    const QPointer<DuelDealCell> self(this);
    h.seeView->setHandler([self, player] {
        if (self)
            self->clickHalf(player);
    });
    connect(h.seeGameBtn, &QPushButton::clicked, this, [this, player] { seeGame(player); });
    return h;
}

// Fills the cell for a row and can be called again to reuse it. Either pointer may be null; both
// halves then get a fallback look with the unplayed text and a score of zero. The layout comes
// last because the size hints depend on what the halves show.
void DuelDealCell::setRow(const DuelPtr& duel, const DuelDealPtr& deal, qsizetype index,
                          const DuelHistoryPtr& history, bool robotAhead) {
    m_duel = duel;
    m_deal = deal;
    m_history = history;
    for (int player = 1; player <= 2; ++player) {
        DuelDealHalf look;
        if (duel && deal) {
            look = DuelDealHalf::of(*duel, *deal, index, player, robotAhead);
        } else {
            look.badge = L(QStringLiteral("unplayed"));
            look.scoreText = Localization::format(QStringLiteral("%+zd"), {qint64(0)});
        }
        // Players count from 1 and the looks from 0. The look is stored before showHalf, which
        // reads it back.
        m_looks[size_t(player - 1)] = look;
        showHalf(player);
    }
    showCentre();
    layOut();
}

// Turns a half's look into visible widgets. A played deal shows the contract and all the figures,
// a forfeit or passed-out deal only the contract, and an unplayed or hidden one only the badge.
void DuelDealCell::showHalf(int player) {
    const Half& h = half(player);
    const DuelDealHalf& l = look(player);
    const bool mine = player == 1;
    using Case = DuelDealHalf::Case;
    h.score->setText(l.scoreText);
    const bool figures = l.shown == Case::played;
    h.contract->setVisible(l.shown == Case::forfeit || l.shown == Case::passedOut || figures);
    for (QWidget* w : {static_cast<QWidget*>(h.declarer), h.lead, static_cast<QWidget*>(h.nbTricks),
                       static_cast<QWidget*>(h.score), static_cast<QWidget*>(h.seeGameBtn)})
        w->setVisible(figures);
    const bool marked = l.shown == Case::unplayed || l.shown == Case::hidden;
    h.unplayed->setVisible(marked);
    if (marked)
        badge(h.unplayed, l.badge, l.badgeGreen);
    // Visibility is settled before this return, so a cell reused without a deal does not keep
    // showing the figures of its last one.
    if (!m_deal)
        return;
    const auto& contract = mine ? m_deal->contract1() : m_deal->contract2();
    if (l.shown == Case::forfeit)
        h.contract->displayForfait();
    else if ((l.shown == Case::passedOut || figures) && contract)
        h.contract->displayContract(*contract);
    if (!figures || !contract)
        return;
    const qint64 declarer = mine ? m_deal->declarer1() : m_deal->declarer2();
    // A declarer of -1 stands for none and leaves the text blank.
    h.declarer->setText(declarer == -1 ? QString() : BridgeUtils::stringForPlayer(declarer));
    h.nbTricks->setText(BridgeHelper::GetStringForNbLev(
        mine ? m_deal->nbTricksPlayer1() : m_deal->nbTricksPlayer2(), *contract));
    const auto lead = BridgeDisplay::stringForEntame(mine ? m_deal->leadPlayer1() : m_deal->leadPlayer2(),
                                                     h.lead->font(), QVColors::textOnBackground());
    // Without a lead the line is emptied, so that a reused cell drops the earlier one.
    static_cast<StyledLine*>(h.lead)->setText(lead.value_or(AttributedText()));
}

// The result and its tint appear only once both players have played the deal; until then the
// centre holds dots on the plain background.
void DuelDealCell::showCentre() {
    auto* score = static_cast<StyledLine*>(m_score);
    QTextCharFormat format;
    format.setFont(score->font());
    format.setForeground(QVColors::textOnBackground());
    if (m_deal && m_deal->playedPlayer1() && m_deal->playedPlayer2()) {
        score->setText(QVXHelper::attrStringForResult(m_deal->result(), kImpType, format, 1.0f));
        DuelArt::paintBackground(m_scoreView, DuelArt::tint(DuelHistoryRows::tintOf(m_deal->result(), 0.0)));
    } else {
        score->setText(AttributedText(QStringLiteral("..."), format));
        DuelArt::paintBackground(m_scoreView, QVColors::lightBackground());
    }
}

QString DuelDealCell::scoreText() const {
    return static_cast<StyledLine*>(m_score)->text().text();
}

void DuelDealCell::setBigCell(bool bigCell) {
    m_bigCell = bigCell;
    layOut();
}

void DuelDealCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// Places the centre, the halves and their groups by hand; it runs on each resize, row change and
// switch of cell size. The groups' size hints leave out hidden widgets, so a contract shown alone
// is centred by its own width in the narrow layout.
void DuelDealCell::layOut() {
    const int w = width();
    const int h = height();
    const DuelDetailLayout::RowConstants c =
        DuelDetailLayout::rowConstants(m_bigCell, w, kScoreViewWidth, kScoreViewMargin, kScoreViewMargin);
    // The right half is placed from the right edge, so an odd pixel falls between it and the
    // centre: 301 pixels left over give two halves of 150 and one spare.
    const int halfWidth = (w - kScoreViewWidth - 2 * kScoreViewMargin) / 2;
    m_scoreView->setGeometry(halfWidth + kScoreViewMargin, 0, kScoreViewWidth, h);
    for (int player = 1; player <= 2; ++player) {
        const Half& half = this->half(player);
        const int left = player == 1 ? 0 : w - halfWidth;
        half.seeView->setGeometry(left, 0, halfWidth, h);
        const QSize top = half.top->sizeHint();
        const QSize bottom = half.bottom->sizeHint();
        const int mid = h / 2;
        if (m_bigCell) {
            // Side by side: the first group ends where the second begins.
            const int topRight = halfWidth - int(c.topTrailing);
            const int bottomLeft = qMin(int(c.bottomLeading), halfWidth - bottom.width());
            // The group ends 6 pixels before its right limit: with a limit of 100 and a width of
            // 80 it starts at 14. A group too wide for that starts at 0.
            half.top->setGeometry(qMax(0, topRight - top.width() - 6), mid - top.height() / 2, top.width(),
                                  top.height());
            // The minimum taken above keeps the group inside the right edge: in a half of 200, a
            // group 90 wide that should start at 130 starts at 110. The maximum here does the same
            // on the left.
            half.bottom->setGeometry(qMax(0, bottomLeft), mid - bottom.height() / 2, bottom.width(),
                                     bottom.height());
        } else {
            // Stacked: in a cell 100 high the groups are centred at y 30 and y 70.
            half.top->setGeometry((halfWidth - top.width()) / 2, mid - kNarrowOffset - top.height() / 2,
                                  top.width(), top.height());
            half.bottom->setGeometry((halfWidth - bottom.width()) / 2,
                                     mid + kNarrowOffset - bottom.height() / 2, bottom.width(),
                                     bottom.height());
        }
        const QSize badgeSize = half.unplayed->sizeHint();
        half.unplayed->setGeometry((halfWidth - badgeSize.width()) / 2, mid - badgeSize.height() / 2,
                                   badgeSize.width(), badgeSize.height());
    }
}

void DuelDealCell::clickHalf(int player) {
    if (!m_duel)
        return;
    const DuelDealHalf& l = look(player);
    // clickOutcome needs a deal even when the row has none, so an empty one takes its place.
    const DuelDeal empty = DuelDeal();
    switch (DuelDealHalf::clickOutcome(l, m_deal ? *m_deal : empty, player, *m_duel)) {
    case DuelDealHalf::Click::watch:
        seeGame(player);
        break;
    case DuelDealHalf::Click::playOn:
        onPlay();
        break;
    case DuelDealHalf::Click::nothing:
        break;
    }
}

// Picks the game, score and tricks of the given player. A missing game ID becomes an empty string,
// which watchGame turns away, so a click then has no effect.
void DuelDealCell::seeGame(int player) {
    if (!m_deal)
        return;
    const bool mine = player == 1;
    const auto& gameID = mine ? m_deal->gameIDPlayer1() : m_deal->gameIDPlayer2();
    watchGame(gameID.value_or(QString()), mine ? m_deal->scorePlayer1() : m_deal->scorePlayer2(),
              mine ? m_deal->nbTricksPlayer1() : m_deal->nbTricksPlayer2());
}

void DuelDealCell::onPlay() {
    if (m_duel)
        DuelTables::playOn(this, m_duel->tournamentID(), m_history);
}

void DuelDealCell::watchGame(const QString& gameID, qint64 score, qint64 nbTricks) {
    if (!m_deal || gameID.isEmpty())
        return;
    // The result is the deal's own, the same whichever player's game is watched.
    DuelTables::watch(this, {gameID, score, nbTricks, m_deal->result()}, m_history);
}

} // namespace qv
