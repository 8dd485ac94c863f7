/*
 * Shows what a bid means: a coloured band with the bid and its player, four suit boxes, an
 * explanation and a button to play the bid. The constructor builds the widgets, and setup() then
 * styles them and connects the button. Both loadSequence() overloads store how the server is to be
 * asked and meet in load(), which answers from the caller's cache or goes on to doLoadSequence(),
 * at once or after a delay. The answer comes back asynchronously and is matched against
 * m_bidSequence, so a late one can't overwrite a newer bid. updateWithInfo() is where both paths
 * end.
 */
#include "ui/table/QVXBidAdvisorViewController.h"

#include "calls/GameService.h"
#include "game/BidAdvisorRules.h"
#include "model/EnvInfo.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "session/QVCore.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// One requester serves every instance. It is created on first use and stays empty until
// setRequester() fills it; while it is empty, doLoadSequence() falls back to serverRequest().
QVXBidAdvisorViewController::Requester& requester() {
    static QVXBidAdvisorViewController::Requester r;
    return r;
}

void serverRequest(const QVXBidAdvisorViewController::Request& request,
                   QVXBidAdvisorViewController::Answer answer) {
    GameService service(QVCore::sharedCore().coreServer());
    // An error turns into nullopt even if info came with it, so the receiver has a single failure
    // case to test.
    auto handler = [answer = std::move(answer)](const std::optional<RegletteInfo>& info,
                                                const ErrorPtr& error) {
        answer(error ? std::nullopt : info);
    };
    // The deal ID alone picks the route: if it is set, the player and category go along and the
    // game ID is ignored. This is why each loadSequence() overload clears the ID of the other
    // route.
    if (!request.dealID.isEmpty())
        service.getRegletteWithBids(request.bids, request.dealID, request.playerID, request.categoryID,
                                    std::move(handler));
    else
        service.getRegletteWithBids(request.bids, request.gameID, std::move(handler));
}

// Without auto-fill a plain child widget leaves its background unpainted, and the palette colour
// would not show.
void fill(QWidget* widget, const QColor& color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

void textColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Plain text keeps a "<" in a name or suit range from being read as markup, which QLabel's default
// automatic detection could do.
QLabel* plainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

void QVXBidAdvisorViewController::setRequester(Requester r) {
    requester() = std::move(r);
}

// Only builds the widget tree; Qt parents own all the children. Fonts, most colours and the
// button's click handler come from setup(), so the view isn't usable before that call.
QVXBidAdvisorViewController::QVXBidAdvisorViewController(QWidget* parent)
    : QWidget(parent) {
    fill(this, Qt::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_topBg = new QWidget(this);
    m_topBg->setFixedHeight(50);
    auto* band = new QHBoxLayout(m_topBg);
    band->setContentsMargins(10, 7, 10, 7);
    band->setSpacing(0);
    m_bidView = new BidViewX(m_topBg);
    m_bidView->setFixedSize(36, 36);
    band->addWidget(m_bidView);
    band->addSpacing(10);
    m_titleLabel = plainLabel(m_topBg);
    band->addWidget(m_titleLabel);
    m_playerLabel = plainLabel(m_topBg);
    band->addWidget(m_playerLabel);
    band->addStretch();
    column->addWidget(m_topBg);

    // Tight enough for the four lengths side by side in the narrowest side bar (800x600), beside the
    // scroll bar of a long meaning too; wider, the boxes share the room.
    auto* suits = new QHBoxLayout;
    suits->setContentsMargins(6, 10, 6, 0);
    suits->setSpacing(4);
    // The order clubs, diamonds, hearts, spades fixes the index used for m_suitBoxes and
    // m_suitLabels. updateWithInfo() relies on it, and so does the red colour for 1 and 2 below.
    static const QString kSymbols[4] = {QStringLiteral("\u2663"), QStringLiteral("\u2666"),
                                        QStringLiteral("\u2665"), QStringLiteral("\u2660")};
    for (int suit = 0; suit < 4; ++suit) {
        m_suitBoxes[suit] = new QWidget(this);
        auto* box = new QHBoxLayout(m_suitBoxes[suit]);
        box->setContentsMargins(3, 6, 3, 6);
        box->setSpacing(3);
        QLabel* symbol = plainLabel(m_suitBoxes[suit]);
        symbol->setText(kSymbols[suit]);
        symbol->setFont(UIDefs::fontOfSize(18));
        textColor(symbol, suit == 1 || suit == 2 ? QVColors::cardRed() : QColor(Qt::black));
        box->addWidget(symbol);
        m_suitLabels[suit] = plainLabel(m_suitBoxes[suit]);
        m_suitLabels[suit]->setAlignment(Qt::AlignCenter);
        box->addWidget(m_suitLabels[suit], 1);
        suits->addWidget(m_suitBoxes[suit]);
    }
    column->addLayout(suits);

    m_explanations = new QLabel(this);
    m_explanations->setWordWrap(true);
    m_explanations->setAlignment(Qt::AlignCenter);
    m_explanations->setTextInteractionFlags(Qt::NoTextInteraction);
    m_explanations->setContentsMargins(10, 10, 10, 0);
    // The only stretch in the column: the explanation takes all spare height and keeps the play
    // row at the bottom.
    column->addWidget(m_explanations, 1);

    m_playRow = new QWidget(this);
    auto* play = new QHBoxLayout(m_playRow);
    play->setContentsMargins(10, 10, 10, 10);
    m_playBidButton = new QVXRoundedButton(QRect(0, 0, 160, 50), m_playRow);
    play->addStretch();
    play->addWidget(m_playBidButton);
    play->addStretch();
    column->addWidget(m_playRow);
}

void QVXBidAdvisorViewController::setup() {
    m_bidView->setFlat(true);
    m_titleLabel->setFont(UIDefs::boldFontOfSize(16));
    m_titleLabel->setText(L(QStringLiteral("meaning")));
    textColor(m_titleLabel, Qt::white);
    textColor(m_playerLabel, Qt::white);
    setBand(QVColors::blueWhale());
    for (int suit = 0; suit < 4; ++suit) {
        fill(m_suitBoxes[suit], QVColors::lightBackground());
        m_suitLabels[suit]->setFont(UIDefs::semiBoldFontOfSize(14));
        textColor(m_suitLabels[suit], QVColors::textOnBackground());
    }
    m_explanations->setFont(UIDefs::fontOfSize(14));
    textColor(m_explanations, QVColors::textOnBackground());
    m_playBidButton->setColor(QVColors::green());
    m_playBidButton->setTitleColor(Qt::white);
    m_playBidButton->setCommon(true);
    m_playBidButton->setFont(UIDefs::buttonFontMedium());
    m_playBidButton->setClickHandler([this](QVXRoundedButton*) { onPlayBid(); });
    reset();
    // There is no bid to play yet; load() decides anew for each sequence.
    setPlayButtonVisible(false);
}

void QVXBidAdvisorViewController::setBand(const QColor& color) {
    fill(m_topBg, color);
}

// The state shown while an answer is pending: dashes instead of values. The band colour, player
// label, stored request and spinner are left alone, so callers handle those themselves.
void QVXBidAdvisorViewController::reset() {
    m_bidView->reset();
    m_titleLabel->setText(L(QStringLiteral("meaning")));
    for (QLabel* label : m_suitLabels)
        label->setText(QStringLiteral("-"));
    // updateWithInfo() switches this label to rich text, so the format has to be put back for the
    // placeholder.
    m_explanations->setTextFormat(Qt::PlainText);
    m_explanations->setText(QStringLiteral("-"));
}

// Goes further than reset(): the dashes are blanked too and the stored sequence is dropped. With
// m_bidSequence empty, a delayed load still waiting on its timer returns without asking, and an
// answer already under way no longer matches and isn't displayed.
void QVXBidAdvisorViewController::empty() {
    reset();
    hideActivityIndicator();
    m_bidSequence.clear();
    m_bid.reset();
    setPlayButtonVisible(false);
    m_playerLabel->clear();
    for (QLabel* label : m_suitLabels)
        label->clear();
    m_explanations->clear();
}

// The row itself stays in the column, so its height is reduced by hand: 10 + 50 + 10 = 70 pixels
// with the button, only the top margin of 10 without it.
void QVXBidAdvisorViewController::setPlayButtonVisible(bool visible) {
    m_playBidButton->setFixedHeight(visible ? 50 : 0);
    m_playBidButton->setVisible(visible);
    m_playRow->layout()->setContentsMargins(10, 10, 10, visible ? 10 : 0);
}

void QVXBidAdvisorViewController::setButtonTitle(const QVBid& bid) {
    const QString title = BidAdvisorRules::buttonTitle(bid);
    m_playBidButton->setTitle(title);
    m_playBidButton->titleAutoWidthWithPadding(24);
}

void QVXBidAdvisorViewController::setTitle(quint64 index, qint64 seat, bool alert) {
    // The "not found" index is translated before the cast, because this class and the rules each
    // have their own constant, one unsigned and one signed.
    const BidAdvisorRules::Title t =
        BidAdvisorRules::title(alert, index == kNotFound ? BidAdvisorRules::kNotFound : qint64(index), seat,
                               EnvInfo::getCurrentLanguage());
    m_titleLabel->setText(t.title);
    m_playerLabel->setText(t.player);
    if (t.playerLeading)
        m_playerLabel->setContentsMargins(*t.playerLeading, 0, 0, 0);
    m_titleLabel->setFont(UIDefs::boldFontOfSize(float(t.fontSize)));
    m_playerLabel->setFont(UIDefs::boldFontOfSize(float(t.fontSize)));
}

// Route by game. An empty sequence resets only the band and title and starts no load.
void QVXBidAdvisorViewController::loadSequence(const QString& sequence, const QVBidPtr& bid,
                                               const QString& gameID, quint64 index, AdvisorCache* cache,
                                               QObject* cacheOwner, bool isReplay, float wait) {
    setBand(QVColors::blueWhale());
    m_titleLabel->setText(L(QStringLiteral("meaning")));
    if (sequence.isEmpty())
        return;
    m_gameID = gameID;
    // Must be empty here, or serverRequest() would take the deal route with the ID of an earlier
    // call.
    m_dealID.clear();
    m_playerID = -1;
    load(sequence, bid, index, cache, cacheOwner, isReplay, wait);
}

// Route by deal. dealID must not be empty, since serverRequest() would then ask by game with the
// game ID cleared below.
void QVXBidAdvisorViewController::loadSequence(const QString& sequence, const QVBidPtr& bid,
                                               const QString& dealID, qint64 playerID, qint64 categoryID,
                                               quint64 index, AdvisorCache* cache, QObject* cacheOwner,
                                               bool isReplay, float wait) {
    setBand(QVColors::blueWhale());
    m_titleLabel->setText(L(QStringLiteral("meaning")));
    if (sequence.isEmpty())
        return;
    m_gameID.clear();
    m_dealID = dealID;
    m_playerID = playerID;
    m_categoryID = categoryID;
    load(sequence, bid, index, cache, cacheOwner, isReplay, wait);
}

// The fields are stored first because everything after reads them: updateWithInfo() needs m_bid
// and m_playIndex, and doLoadSequence() the sequence and IDs. A null bid is allowed; the bid view
// then stays reset, and the button and title texts aren't set here.
void QVXBidAdvisorViewController::load(const QString& sequence, const QVBidPtr& bid, quint64 index,
                                       AdvisorCache* cache, QObject* owner, bool isReplay, float wait) {
    m_cache = cache;
    m_cacheOwner = owner;
    m_bid = bid;
    m_bidSequence = sequence;
    m_dealIsReplay = isReplay;
    m_playIndex = index;
    reset();
    if (bid)
        m_bidView->setBidAndUpdate(bid);
    setPlayButtonVisible(BidAdvisorRules::playButtonVisible(
        index == kNotFound ? BidAdvisorRules::kNotFound : qint64(index), m_disallowPlayButton));
    if (bid) {
        setButtonTitle(*bid);
        // The alert isn't known before the answer, so the title starts without it;
        // updateWithInfo() sets it again with the real value.
        setTitle(index, bid->player(), false);
    }
    // The cache is used only while its owner is set as well. A hit fills the view at once, with no
    // spinner or request.
    const bool cacheAlive = m_cache && m_cacheOwner;
    if (cacheAlive && m_cache->contains(sequence)) {
        updateWithInfo(m_cache->value(sequence));
    } else if (wait != 0) {
        QPointer<QVXBidAdvisorViewController> self(this);
        // wait is in seconds: 0.5 gives 500 ms. The sequence isn't captured, so the timer loads
        // whichever one is current when it fires.
        QTimer::singleShot(int(wait * 1000), this, [self] {
            if (self)
                self->doLoadSequence();
        });
    } else {
        doLoadSequence();
    }
}

void QVXBidAdvisorViewController::doLoadSequence() {
    // Copied so that the answer can be tied to the sequence it was asked for, even if the view has
    // moved on by then.
    const QString sequence = m_bidSequence;
    if (sequence.isEmpty())
        return;
    addActivityIndicator();
    Request request{sequence, m_gameID, m_dealID, m_playerID, m_categoryID};
    QPointer<QVXBidAdvisorViewController> self(this);
    // May run after the view is gone, hence the guarded pointer. On failure the dashes from
    // reset() stay, and nothing is cached, so a later load of the same sequence asks again.
    Answer answer = [self, sequence](const std::optional<RegletteInfo>& info) {
        if (!self)
            return;
        // A spinner that never stops would say the answer is still coming.
        self->hideActivityIndicator();
        if (!info) {
            QVLog::warning(QStringLiteral("ERROR REGLETTE INFO NIL"));
            return;
        }
        if (self->m_cache && self->m_cacheOwner)
            self->m_cache->insert(sequence, info);
        // An answer for an earlier sequence is still worth caching under its own key, but must not
        // replace what is shown now.
        if (sequence == self->m_bidSequence)
            self->updateWithInfo(info);
    };
    if (requester())
        requester()(request, std::move(answer));
    else
        serverRequest(request, std::move(answer));
}

// False during the delay before a request too, as the spinner is created only when
// doLoadSequence() runs.
bool QVXBidAdvisorViewController::isLoading() const {
    return m_activityIndicator && m_activityIndicator->isAnimating();
}

void QVXBidAdvisorViewController::addActivityIndicator() {
    if (!m_activityIndicator) {
        m_activityIndicator = new QVXActivityIndicator(this);
        m_activityIndicator->resize(30, 30);
    }
    // The spinner is in no layout, so it is centred by hand from the size at this moment: in a
    // width of 300 it goes to x = 135. raise() keeps it above the labels.
    m_activityIndicator->move((width() - 30) / 2, (height() - 30) / 2);
    m_activityIndicator->show();
    m_activityIndicator->raise();
    m_activityIndicator->startAnimating();
}

void QVXBidAdvisorViewController::hideActivityIndicator() {
    if (!m_activityIndicator)
        return;
    m_activityIndicator->stopAnimating();
    // Deletion waits for the event loop, but the pointer is cleared at once, so isLoading() turns
    // false immediately and the next load creates a new spinner.
    m_activityIndicator->deleteLater();
    m_activityIndicator = nullptr;
}

// Final step for cached and fresh answers alike. An empty info leaves the view as it is.
void QVXBidAdvisorViewController::updateWithInfo(const std::optional<RegletteInfo>& info) {
    if (!info)
        return;
    m_suitLabels[0]->setText(info->clubText());
    m_suitLabels[1]->setText(info->diamondText());
    m_suitLabels[2]->setText(info->heartText());
    m_suitLabels[3]->setText(info->spadeText());
    setBand(info->alert() ? QVColors::alertColor() : QVColors::blueWhale());
    // Seat -1 stands for no bid.
    setTitle(m_playIndex, m_bid ? m_bid->player() : -1, info->alert());
    // The explanation arrives as HTML, unlike the suit texts, whose labels stay plain.
    m_explanations->setTextFormat(Qt::RichText);
    m_explanations->setText(BidAdvisorRules::explanationHtml(*info));
}

void QVXBidAdvisorViewController::onPlayBid() {
    if (m_playHandler)
        m_playHandler();
}

} // namespace qv
