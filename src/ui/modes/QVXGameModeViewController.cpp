/*
 * Shows a scrolling page of mode cards for the current type and sends a pressed card's action to
 * the main screen or the navigator. Each appearance rebuilds the modes from the catalog and then
 * fills the cells from them. A badge notification only refills the cells, since the counts are
 * read afresh through the modes' badge handlers. Cells are reused between reloads, the cell at an
 * index showing the mode at the same index. The type may be set before or after the view is built.
 */
#include "ui/modes/QVXGameModeViewController.h"

#include "model/EnvInfo.h"
#include "modes/GameModeCatalog.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/Navigator.h"
#include "records/TournamentBadges.h"
#include "server/QVPrivileges.h"
#include "session/QVCore.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/modes/QVXGameModeBackground.h"
#include "ui/modes/QVXGameModeCell.h"
#include "ui/shell/GameModeSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ModeArt.h"
#include "ui/shell/ScreenFactory.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qv {

QVXGameModeViewController::QVXGameModeViewController(QWidget* parent)
    : QVXViewController(parent) {
    setObjectName(kScreenClass);
}

void QVXGameModeViewController::setType(int type) {
    m_type = type;
    // Before initView there is no label, so only the type is stored; initView applies it at its
    // end. The modes are not rebuilt here but at the next viewWillAppear.
    if (m_pageTitle) {
        m_pageTitle->setText(L(GameModeCatalog::titleKey(m_type, QVPrivileges::sharedPrivileges().linLng())));
        m_colorType = m_type == GameModeCatalog::Practice ? QVColors::orange() : QVColors::green();
        m_verticalScroller->setColor(m_colorType);
    }
}

void QVXGameModeViewController::initView() {
    // The rows do not exist yet at this point; reloadPage returns early while m_rowsLayout is
    // null.
    NotificationCenter::defaultCenter().addObserver(kNotifTournamentBadgesUpdated, this,
                                                    [this](const Notification&) { reloadPage(); });
    m_cellTitleFont = UIDefs::fontOfSize(20);
    m_cellDescrFont = UIDefs::fontOfSize(16);
    m_cellTitleColor = QVColors::textOnBackground();
    m_cellDescrColor = QVColors::textOnBackground();

    m_rootLayout = new QVBoxLayout(this);
    m_rootLayout->setContentsMargins(40, 54, 40, 0);
    m_rootLayout->setSpacing(0);

    m_pageTitle = new QLabel(this);
    m_pageTitle->setTextFormat(Qt::PlainText);
    m_pageTitle->setFont(UIDefs::lightFontOfSize(22));
    m_pageTitle->setAlignment(Qt::AlignHCenter);
    ViewUtils::setPaletteColor(m_pageTitle, QPalette::WindowText, Qt::white);
    m_rootLayout->addWidget(m_pageTitle);
    m_rootLayout->addSpacing(16);

    m_rankingView = new QWidget(this);
    m_rankingView->setObjectName(QStringLiteral("rankingView"));
    m_rankingView->setAttribute(Qt::WA_StyledBackground);
    m_rankingView->setStyleSheet(QStringLiteral("#rankingView { background: rgba(%1, %2, %3, 128); "
                                                "border-radius: 10px; }")
                                     .arg(QVColors::textOnBackground().red())
                                     .arg(QVColors::textOnBackground().green())
                                     .arg(QVColors::textOnBackground().blue()));
    auto* shadow = new QGraphicsDropShadowEffect(m_rankingView);
    shadow->setColor(QColor(0, 0, 0, int(0.666 * 255)));
    shadow->setOffset(0, -4);
    shadow->setBlurRadius(10);
    m_rankingView->setGraphicsEffect(shadow);
    auto* bar = new QHBoxLayout(m_rankingView);
    bar->setContentsMargins(16, 14, 16, 14);
    m_rankingsBtn = new QVXRoundedButton(m_rankingView);
    m_rankingsBtn->setTitle(L(QStringLiteral("Rankings")));
    m_rankingsBtn->setColor(QVColors::buttonGrey());
    m_rankingsBtn->setTitleColor(Qt::white);
    m_rankingsBtn->setFont(UIDefs::buttonFontMedium());
    m_rankingsBtn->setShadowColor(QVColors::buttonGrey());
    m_rankingsBtn->setSelectionColor(Qt::white);
    m_rankingsBtn->setMinimumSize(180, 40);
    m_rankingsBtn->setCursor(Qt::PointingHandCursor);
    // The guarded pointer becomes null when the controller is destroyed, so a late click does
    // nothing.
    const QPointer<QVXGameModeViewController> self(this);
    m_rankingsBtn->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->onRankingsBtn();
    });
    bar->addStretch();
    bar->addWidget(m_rankingsBtn);
    bar->addStretch();
    // The bar starts hidden and without height; buildDatasItems opens it for the Federations page.
    m_rankingView->hide();
    m_rankingView->setFixedHeight(0);
    m_rootLayout->addWidget(m_rankingView);
    // This spacer has to come directly after the bar, because buildDatasItems looks for it at the
    // bar's index plus one.
    m_rootLayout->addSpacing(m_rankingViewTop);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_verticalScroller = new QVXScroller(Qt::Vertical, m_scroll);
    m_scroll->setVerticalScrollBar(m_verticalScroller);
    m_rows = new QWidget(m_scroll);
    m_rows->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 4, 12, 16);
    m_rowsLayout->setSpacing(14);
    // setWidget switches the widget's autoFillBackground on, which is why it is switched off again
    // afterwards.
    m_scroll->setWidget(m_rows);
    // The scroll area paints its content widget; the page's own background shows through.
    m_rows->setAutoFillBackground(false);
    m_rootLayout->addWidget(m_scroll, 1);
    // This comes last because setType writes to both the title label and the scroller.
    setType(m_type);
}

void QVXGameModeViewController::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    QLinearGradient gradient(0, 0, 0, height());
    const QColor base = QVColors::textOnBackground();
    gradient.setColorAt(0, base.lighter(125));
    gradient.setColorAt(1, base.darker(115));
    p.fillRect(rect(), gradient);
    QVXViewController::paintEvent(event);
}

// Turns a catalog card into a mode that can be drawn. Both callbacks hold their own copy of the
// card, so they do not depend on the catalog's list staying alive. The badge callback asks the
// core for its badges at each call, which lets reloadPage show new counts without rebuilding the
// modes.
QVXGameMode QVXGameModeViewController::modeForCard(const GameModeCard& card) {
    // A serie icon, when present, takes precedence over the named icon.
    QPixmap image = card.serieIcon ? BidViewX::imageForSerie(*card.serieIcon, QSizeF(80, 80))
                                   : ModeArt::named(card.iconName, QSizeF(80, 80));
    const QPointer<QVXGameModeViewController> self(this);
    QVXGameMode mode(
        card.title, card.descr, image,
        [self, card] {
            if (self)
                self->run(card);
        },
        [card] { return GameModeCatalog::badgeValue(card, QVCore::sharedCore().tournamentBadges()); },
        card.newKeys);
    mode.index = card.index;
    return mode;
}

// Federations asks the factory for this same screen class with another type, three further actions
// go to the main screen, and the rest need a navigator. If the main screen or navigator required
// is absent, the press has no effect.
void QVXGameModeViewController::run(const GameModeCard& card) {
    using Action = GameModeCard::Action;
    if (card.action == Action::Federations) {
        if (MainScreen* main = mainScreenFor(this)) {
            main->showViewController(
                ScreenFactory::create(kScreenClass, GameModeSetup{int(GameModeCatalog::Federations)}));
        }
        return;
    }
    if (card.action == Action::Training || card.action == Action::Timezone ||
        card.action == Action::MastersPoints) {
        if (MainScreen* main = mainScreenFor(this)) {
            if (card.action == Action::Training)
                main->showTraining();
            else if (card.action == Action::Timezone)
                main->showTimezone();
            else
                main->showMastersPoints(card.argument);
        }
        return;
    }
    Navigator* navigator = Navigator::current();
    if (!navigator)
        return;
    switch (card.action) {
    case Action::Serie:
        navigator->showSerie();
        break;
    case Action::TeamChampionship:
        navigator->showTeamChampionship();
        break;
    case Action::LinHome:
        navigator->showLinHome();
        break;
    case Action::ChallengeSerie:
        navigator->showChallengeSerie(card.argument);
        break;
    case Action::CommentedDeals:
        navigator->showCommentedDeals();
        break;
    case Action::PrivateTournaments:
        navigator->showPrivateTournaments();
        break;
    default:
        break;
    }
}

// Rebuilds the modes and the rankings bar's geometry but leaves the cells alone. reloadPage has to
// follow, or the cells go on showing the previous modes.
void QVXGameModeViewController::buildDatasItems() {
    m_gameModes.clear();
    m_showRankingView = false;
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    GameModeCatalog::Context context;
    // A missing player or profile gives an empty serie instead of a null dereference.
    context.serie = player && player->profile() ? player->profile()->serie() : QString();
    context.linLng = QVPrivileges::sharedPrivileges().linLng();
    context.countryCode = EnvInfo::getCountryCode();
    for (const GameModeCard& card : GameModeCatalog::cardsForPage(m_type, context))
        m_gameModes.append(modeForCard(card));
    m_showRankingView = m_type == GameModeCatalog::Federations;
    // The Federations page gets a bar 70 high with no gap below it; other pages get no bar and a
    // gap of 10.
    m_rankingViewH = m_showRankingView ? 70 : 0;
    m_rankingViewTop = m_showRankingView ? 0 : 10;
    if (m_rankingView) {
        m_rankingView->setVisible(m_showRankingView);
        m_rankingView->setFixedHeight(m_rankingViewH);
        // The spacing after the bar is its top constraint.
        const int index = m_rootLayout->indexOf(m_rankingView) + 1;
        if (QLayoutItem* item = m_rootLayout->itemAt(index); item && item->spacerItem()) {
            // A spacer's new size only counts once the layout is invalidated, hence the call that
            // follows.
            item->spacerItem()->changeSize(0, m_rankingViewTop, QSizePolicy::Fixed, QSizePolicy::Fixed);
            m_rootLayout->invalidate();
        }
    }
}

// A reused cell may have shown another mode, so texts, icon, handler, count and NEW mark are all
// set again.
void QVXGameModeViewController::fillCell(QVXGameModeCell* cell, const QVXGameMode& mode) {
    cell->titleTxt()->setFont(m_cellTitleFont);
    cell->descrTxt()->setFont(m_cellDescrFont);
    ViewUtils::setPaletteColor(cell->titleTxt(), QPalette::WindowText, m_cellTitleColor);
    ViewUtils::setPaletteColor(cell->descrTxt(), QPalette::WindowText, m_cellDescrColor);
    cell->background()->setBgColor(m_colorType);
    cell->imageNew()->setPixmap(QPixmap());
    cell->imageNew()->hide();
    cell->badge()->setNumMax(9);
    cell->badge()->setColor(QVColors::red());
    cell->badge()->setFontSize(16);
    cell->titleTxt()->setText(mode.title);
    cell->descrTxt()->setText(mode.descr);
    cell->icon()->setPixmap(mode.image);
    cell->background()->setHandler(mode.handler);
    // Calling an empty std::function throws, so a mode without a badge handler counts as 0.
    cell->badge()->setNumber(mode.badgeHandler ? mode.badgeHandler() : 0);
    cell->imageNew()->setPixmap(ModeArt::named(GameModeCatalog::newImageName(m_type), QSizeF(40, 40)));
    // The pixmap is already in place here; this call decides whether the mark is visible.
    cell->updateNewIcon(mode.newkeys);
}

// Matches the number of cells to the number of modes, then refills them. Going from 5 cells to 3
// modes deletes the last two; going from 3 to 5 adds two at the end.
void QVXGameModeViewController::reloadPage() {
    if (!m_rowsLayout)
        return;
    // Deleting a widget also removes it from its layout, so no separate removal is needed.
    while (m_cells.size() > m_gameModes.size())
        delete m_cells.takeLast();
    while (m_cells.size() < m_gameModes.size()) {
        auto* cell = new QVXGameModeCell(m_rows);
        // The index puts the new card after the existing cards but before the trailing stretch.
        m_rowsLayout->insertWidget(m_cells.size(), cell);
        m_cells.append(cell);
    }
    // The counts are equal only while the stretch is absent; with it the layout holds one item
    // more, so it is added just once.
    if (m_rowsLayout->count() == m_cells.size())
        m_rowsLayout->addStretch();
    for (int i = 0; i < m_cells.size(); ++i)
        fillCell(m_cells.at(i), m_gameModes.at(i));
    fitRows();
}

void QVXGameModeViewController::fitRows() {
    // The scroll area keeps its content at least as high as the cards need at the current width.
    if (!m_rows || !m_scroll)
        return;
    const QMargins margins = m_rowsLayout->contentsMargins();
    const int width = m_scroll->viewport()->width() - margins.left() - margins.right();
    int height = margins.top() + margins.bottom();
    // Spacing counts between cards only. Three cards of 145 need 4 + 16 + 3 * 145 + 2 * 14 = 483.
    for (int i = 0; i < m_cells.size(); ++i)
        height += m_cells.at(i)->heightForWidth(width) + (i > 0 ? m_rowsLayout->spacing() : 0);
    m_rows->setMinimumHeight(height);
}

void QVXGameModeViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // A new width wraps the texts differently, so the minimum height has to be worked out again.
    fitRows();
}

void QVXGameModeViewController::onRankingsBtn() {
    if (MainScreen* main = mainScreenFor(this))
        main->showRankings(true);
}

// The view is loaded first because the next two calls skip their widget work without it. The cards
// are filled with the counts at hand before an update is requested, and that request needs a
// session. A later kNotifTournamentBadgesUpdated brings the counts up to date through the
// observer.
void QVXGameModeViewController::viewWillAppear() {
    loadViewIfNeeded();
    buildDatasItems();
    reloadPage();
    QVCore& core = QVCore::sharedCore();
    if (core.sessionID())
        core.updateTournamentBadgesIfNeeded();
}

} // namespace qv
