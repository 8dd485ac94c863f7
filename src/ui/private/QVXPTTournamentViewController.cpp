/*
 * Shows one private tournament as a page and reacts to its controls. initView builds the widgets
 * once. viewWillAppear then paints the record it already holds, asks the server for a fresh one
 * and reloads the paged ranking. m_data is the shared state: updateDisplay copies it into the
 * labels, the top rows, the star and the play button, and configureCell reads it for the ranking
 * cells. A one-second timer reruns updatePlayButton, so the button follows server time between
 * answers. Server callbacks hold the page through a QPointer and do nothing to it once it is gone.
 */
#include "ui/private/QVXPTTournamentViewController.h"

#include "calls/MessageService.h"
#include "calls/ResultService.h"
#include "calls/TournamentService.h"
#include "model/BridgeHelper.h"
#include "model/NumberFormat.h"
#include "platform/ActivityToken.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "private/PTDetailRules.h"
#include "records/TournamentRanking.h"
#include "records/TournamentResultForPlayer.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "shell/PagedWindow.h"
#include "ui/kit/DateUtils.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarCell.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXClickableTextView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXPseudoCell.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTextCell.h"
#include "ui/kit/TableCells.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/PTArt.h"
#include "ui/private/QVXPTDescrCell.h"
#include "ui/private/QVXPTHeaderMyTournamentCell.h"
#include "ui/private/QVXPTSeparatorCell.h"
#include "ui/shell/ChatRoomsSetup.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ModePlay.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Plain text is forced because these labels show names and settings from records, and Qt would
// otherwise render anything that looks like markup.
QLabel* whiteText(QWidget* parent, const char* name, float size) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(UIDefs::fontOfSize(size));
    ViewUtils::setPaletteColor(label, QPalette::WindowText, Qt::white);
    return label;
}

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

// The table's rows, loading block, selection and clearing are all filed under this one key, so
// each call has to use the same value.
const QString kRanking = QStringLiteral("ranking");
// Matched by index with cellNames and legendKeys in initView, and by literal value in
// configureCell. A column that is added or moved here must change in those places too.
const QStringList kColumns{QStringLiteral("Column1"), QStringLiteral("Column2"), QStringLiteral("Column3"),
                           QStringLiteral("Column4"), QStringLiteral("Column5")};

} // namespace

// Only prepares the timer. It is started by updateDisplay, after the view is loaded, so a tick
// cannot reach updatePlayButton while m_playButton is still null.
QVXPTTournamentViewController::QVXPTTournamentViewController(const PrivateTournamentSetup& setup,
                                                             QWidget* parent)
    : QVXViewController(parent)
    , m_data(setup.data) {
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &QVXPTTournamentViewController::updatePlayButton);
}

// Builds the page from top to bottom: name, owner band, short list, ranking, play button. The name
// is the only text of the run written here; updateDisplay fills the labels of the band.
void QVXPTTournamentViewController::initView() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    m_titleLabel = new ElidedLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    const auto t = tournament();
    m_titleLabel->setText(t && t->properties() ? t->properties()->name().value_or(QString()) : QString());
    column->addSpacing(8);
    column->addWidget(m_titleLabel);
    column->addSpacing(8);

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("bgHeader"));
    band->setAutoFillBackground(true);
    // colorForCategory returns a pointer that is dereferenced directly, so the colour table must
    // have an entry for kCategory. The play button relies on the same entry.
    ViewUtils::setPaletteColor(band, QPalette::Window, *UIDefs::colorForCategory(kCategory, false));
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(20, 10, 20, 10);
    bandRow->setSpacing(12);
    m_avatar = new QVXAvatarView(band);
    m_avatar->setFixedSize(60, 60);
    bandRow->addWidget(m_avatar);
    auto* owner = new QVBoxLayout;
    m_flag = new FlagViewX(band);
    m_flag->setFixedSize(24, 16);
    m_pseudo = whiteText(band, "pseudo", 16);
    auto* ownerLine = new QHBoxLayout;
    ownerLine->addWidget(m_flag);
    ownerLine->addWidget(m_pseudo);
    ownerLine->addStretch(1);
    owner->addLayout(ownerLine);
    m_propertiesLabel = whiteText(band, "propertiesLabel", 18);
    // In a narrow window the start goes onto another line rather than under the counts beside it.
    m_propertiesLabel->setWordWrap(true);
    owner->addWidget(m_propertiesLabel);
    bandRow->addLayout(owner, 1);
    auto* counts = new QVBoxLayout;
    m_favoritesLabel = whiteText(band, "favoritesLabel", 16);
    m_playersLabel = whiteText(band, "playersLabel", 16);
    counts->addWidget(m_favoritesLabel);
    counts->addWidget(m_playersLabel);
    bandRow->addLayout(counts);
    m_favButton = new QPushButton(band);
    m_favButton->setObjectName(QStringLiteral("favButton"));
    m_favButton->setFixedSize(40, 40);
    m_favButton->setIconSize(QSize(28, 28));
    m_favButton->setCursor(Qt::PointingHandCursor);
    connect(m_favButton, &QPushButton::clicked, this, &QVXPTTournamentViewController::onFavButton);
    bandRow->addWidget(m_favButton);
    column->addWidget(band);

    m_top = new QListWidget(this);
    m_top->setObjectName(QStringLiteral("topTableView"));
    m_top->setSelectionMode(QAbstractItemView::NoSelection);
    m_top->setFrameShape(QFrame::NoFrame);
    m_top->setFocusPolicy(Qt::NoFocus);
    m_top->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_top->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_top->setMaximumWidth(700);
    // Row numbers follow the order in which reloadTop adds its cells: 0 is the description and 1
    // the chat. The separator and the ranking heading, rows 2 and 3, ignore clicks.
    connect(m_top, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_top->row(item);
        if (row == 0)
            showDescription();
        else if (row == 1)
            openChat();
    });
    // Centred, at most 700 wide, and no wider than the screen.
    auto* topRow = new QHBoxLayout;
    // The list has the only non-zero stretch, so it takes the width first and the spacers share
    // what is left beyond its maximum. On a page 1000 wide, the list gets 700 and each side 150.
    topRow->addStretch(0);
    topRow->addWidget(m_top, 1);
    topRow->addStretch(0);
    column->addLayout(topRow);

    m_bottom = new QVXTableView(this);
    m_bottom->setObjectName(QStringLiteral("bottomTableView"));
    // The page is both data source and delegate of the ranking: the loading block below delivers
    // the rows, and configureCell fills each cell from them.
    m_bottom->setDataSource(this);
    m_bottom->setDelegate(this);
    m_bottom->initialize();
    m_bottom->setDefaultRowHeight(42);
    m_bottom->setMaximumWidth(700);
    m_bottom->setColumnIdentifiers(kColumns);
    m_bottom->registerCell(QStringLiteral("QVXPTRankCell"),
                           [] { return TableCells::textCell(Qt::AlignCenter, 4); });
    m_bottom->registerCell(QStringLiteral("QVXPTAvatarCell"), [] { return TableCells::avatarCell(4); });
    m_bottom->registerCell(QStringLiteral("QVXPTPseudoCell"), [] { return TableCells::pseudoCell(4); });
    m_bottom->registerCell(QStringLiteral("QVXPTResultCell"),
                           [] { return TableCells::textCell(Qt::AlignCenter, 4); });
    m_bottom->registerCell(QStringLiteral("QVXPTDealsCell"),
                           [] { return TableCells::textCell(Qt::AlignCenter, 4); });
    const QStringList cellNames{QStringLiteral("QVXPTRankCell"), QStringLiteral("QVXPTAvatarCell"),
                                QStringLiteral("QVXPTPseudoCell"), QStringLiteral("QVXPTResultCell"),
                                QStringLiteral("QVXPTDealsCell")};
    const QStringList legendKeys{QStringLiteral("Rank"), QString(), QStringLiteral("PlayerMaj"),
                                 QStringLiteral("Result"), QStringLiteral("Playeddeals")};
    QHash<QString, QString> cells;
    QHash<QString, QString> legends;
    // Turns the three parallel lists into maps by column. The avatar column has an empty legend
    // key, which is kept as an empty heading and not looked up as a translation.
    for (qsizetype i = 0; i < kColumns.size(); ++i) {
        cells.insert(kColumns.at(i), cellNames.at(i));
        legends.insert(kColumns.at(i), legendKeys.at(i).isEmpty() ? QString() : L(legendKeys.at(i)));
    }
    // The lower bounds add up to 446, within the 700 limit of the table. With the other four
    // columns at their upper bounds, 406 in all, the name column still has 294 of those 700.
    m_bottom->setColumnWidthRange(QStringLiteral("Column1"), 60, 90);
    m_bottom->setColumnWidthRange(QStringLiteral("Column2"), 46, 46);
    m_bottom->setColumnWidthRange(QStringLiteral("Column3"), 140, -1);
    m_bottom->setColumnWidthRange(QStringLiteral("Column4"), 90, 120);
    m_bottom->setColumnWidthRange(QStringLiteral("Column5"), 110, 150);
    m_bottom->addKey(kRanking, cells, legends, L(QStringLiteral("No results...")),
                     QVColors::textOnBackground());
    // The block is stored in the table and its requests finish later, so it captures a guarded
    // pointer and looks up the current tournament at each call instead of keeping the one known
    // now.
    const QPointer<QVXPTTournamentViewController> self(this);
    m_bottom->setLoadingBlock(
        [self](qint64 offset, qint64 count, PagedWindow::Completion completion) {
            const auto t = self ? self->tournament() : nullptr;
            if (!t) {
                completion(std::nullopt, 0, 0, {});
                return;
            }
            // A failed page only ends the table's load.
            ResultService(QVCore::sharedCore().coreServer())
                .getResultForTournament(
                    t->tournamentID(), kCategory, offset, count, false, false,
                    [completion](const std::optional<TournamentRanking>& page, const ErrorPtr&) {
                        // The completion is called on this path too, with no rows, so that the
                        // table is not left waiting for a page that failed.
                        if (!page) {
                            completion(std::nullopt, 0, 0, {});
                            return;
                        }
                        // Each record travels inside a QVariant and is unwrapped in configureCell
                        // with the same pointer type; a different type there would yield null and
                        // leave the cells unfilled. A page without items becomes an empty list.
                        QVariantList items;
                        for (const TournamentResultForPlayerPtr& row :
                             page->items().value_or(QList<TournamentResultForPlayerPtr>()))
                            items.append(QVariant::fromValue(row));
                        // The offset and total come from the answer and not from the request, so
                        // rows are placed where the server says the page begins.
                        completion(items, page->offset(), page->totalSize(), QVariant::fromValue(*page));
                    });
        },
        kRanking);
    m_bottom->selectKey(kRanking);
    m_bottom->applyColumnWidths();
    column->addWidget(m_bottom, 1, Qt::AlignHCenter);

    m_playButton = new QVXRoundedButton(this);
    m_playButton->setObjectName(QStringLiteral("playButton"));
    m_playButton->setColor(*UIDefs::colorForCategory(kCategory, false));
    m_playButton->setTitleColor(Qt::white);
    m_playButton->setFont(UIDefs::buttonFontBig());
    m_playButton->setCommon(true);
    m_playButton->setFixedSize(360, 50);
    connect(m_playButton, &QAbstractButton::clicked, this, &QVXPTTournamentViewController::onPlay);
    column->addWidget(m_playButton, 0, Qt::AlignHCenter);
}

// Paints the stored record first, so the page has content while the request runs. The answer then
// replaces the record and paints again. Without a tournament there is no ID to ask for, and
// neither the record nor the ranking is requested.
void QVXPTTournamentViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    updateDisplay();
    const auto t = tournament();
    if (!t)
        return;
    // The token sits in a shared pointer so that the callback can own it until the answer comes.
    // It is released before the check on the page, which ends the busy state even when the page
    // has been closed meanwhile.
    auto busy = std::make_shared<ActivityToken>(wc().holdActivity());
    const QPointer<QVXPTTournamentViewController> self(this);
    // The page keeps no password: a run it shows was let in already or is open to all.
    TournamentService(QVCore::sharedCore().coreServer())
        .getPrivateTournamentWithTournamentID(
            t->tournamentID(), QString(),
            [self, busy](const PrivateTournamentDataPtr& data, const ErrorPtr& error) {
                busy->release();
                if (!self)
                    return;
                // An answer without a tournament counts as a failure: the error is handed on and
                // the record already shown stays in place.
                if (!data || !data->tournament()) {
                    wc().handleError(error);
                    return;
                }
                self->m_data = data;
                self->updateDisplay();
            });
    // Old rows are dropped before loading, so each appearance fetches the ranking again, starting
    // around the player. This does not wait for the record request above.
    m_bottom->clearKey(kRanking);
    m_bottom->loadAround(PagedWindow::kAroundPlayer);
}

void QVXPTTournamentViewController::viewWillDisappear() {
    m_timer.stop();
    QVXViewController::viewWillDisappear();
}

// Brings the whole page in line with m_data. It runs on appearance, after a fresh record and after
// a change of favourite, and may be called repeatedly: starting a running timer only restarts its
// second.
void QVXPTTournamentViewController::updateDisplay() {
    loadViewIfNeeded();
    m_timer.start();
    const auto t = tournament();
    // A conditional with nullptr produces a temporary, and the reference extends its life to the
    // end of the function. The same form is used for the properties here and in other methods.
    const auto& owner = t ? t->owner() : nullptr;
    if (owner) {
        m_avatar->setPlayerID(owner->playerID(), owner->avatar());
        m_avatar->setConnected(owner->connected());
        m_flag->setFlag(owner->countryCode().value_or(QString()));
        m_pseudo->setText(owner->pseudo().value_or(QString()));
    } else {
        m_pseudo->clear();
    }
    const auto& p = t ? t->properties() : nullptr;
    using Count = PTDetailRules::Count;
    // The favourite counts belong to the properties and the player counts to the tournament
    // itself, so one label can be empty while the other is filled.
    m_favoritesLabel->setText(
        p ? PTDetailRules::countText(Count::favourites, p->nbPlayersFavorite(), p->nbFriendsFavorite())
          : QString());
    m_playersLabel->setText(t ? PTDetailRules::countText(Count::players, t->nbPlayers(), t->nbFriends())
                              : QString());
    m_propertiesLabel->setText(p ? PTDetailRules::propertiesText(*p) : QString());
    reloadTop();
    updatePlayButton();
    updateFavButton();
}

// Rebuilds the four rows from scratch and sizes the list to fit them exactly. setItemWidget gives
// the list ownership of each cell, so clearing the list also disposes of the previous cells.
void QVXPTTournamentViewController::reloadTop() {
    m_top->clear();
    const auto t = tournament();
    const auto& p = t ? t->properties() : nullptr;
    // An empty description, as a run made without one comes back, is no description.
    std::optional<QString> descr = p ? p->descr() : std::nullopt;
    if (descr && descr->trimmed().isEmpty())
        descr.reset();
    // Row 0: the description, at most kDescrMaxH high.
    auto* descrCell = new QVXPTDescrCell;
    // Without a description the row stays, one pixel high. Removing it would shift the chat to row
    // 0 and break the click handler's numbering.
    int descrH = 1;
    if (descr) {
        descrCell->setText(*descr);
        // The text view gets its own handler, so a click on the text opens the same popup as a
        // click on the row.
        descrCell->textView()->setClickHandler([this] { showDescription(); });
        QTextDocument measure;
        measure.setDefaultFont(descrCell->textView()->currentFont());
        // The text is measured at the list's width less 20, and never below 100. A page 1000 wide
        // gives 700 - 20 = 680, one 500 wide gives 480, and one 110 wide gives 100 instead of 90.
        measure.setTextWidth(qMax(100, qMin(m_top->maximumWidth(), width()) - 20));
        measure.setPlainText(*descr);
        // The measured height is rounded up and padded by 26, then capped. A height of 40.5 gives
        // 41 + 16 + 10 = 67; a height of 80 would give 106 and is cut to 96.
        descrH = qMin(kDescrMaxH, int(std::ceil(measure.size().height())) + 16 + 10);
    }
    descrCell->setDrawSeparator(true);
    // Creating the item with the list as parent appends it, so the order of the calls to add is
    // the order of the rows.
    const auto add = [this](QWidget* cell, int height) {
        auto* item = new QListWidgetItem(m_top);
        item->setSizeHint(QSize(0, height));
        m_top->setItemWidget(item, cell);
    };
    add(descrCell, descrH);
    auto* chat = new QVXTCLineCell;
    chat->label()->setText(L(QStringLiteral("tournamentChat")));
    chat->icon()->setPixmap(PTArt::named(QStringLiteral("icon-tp-messagerie"), QSizeF(30, 30)));
    chat->badgeview()->setNumber(t ? t->nbUnreadMessage() : 0);
    chat->setDrawSeparator(false);
    add(chat, 50);
    add(new QVXPTSeparatorCell, 10);
    auto* ranking = new QVXPTHeaderMyTournamentCell;
    ranking->titleLabel()->setText(L(QStringLiteral("generalRanking")));
    ranking->setShowBtn(false);
    add(ranking, 38);
    // Must equal the sum of the heights passed to add, since both scroll bars are off and a
    // shorter list would hide its last row. With a description row of 67 the list is 165 high;
    // without a description it is 99.
    m_top->setFixedHeight(50 + 10 + 38 + descrH);
}

// A page can be shown without a change of size, so the title's margin is worked out here as well
// as on resize.
void QVXPTTournamentViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    keepTitleClear();
}

void QVXPTTournamentViewController::keepTitleClear() {
    // The main screen's back button lies over this page's top left corner: the centred name keeps as
    // far from both sides as it is from that button's right edge.
    const QWidget* back = mainBackButton();
    if (!m_titleLabel)
        return;
    // QRect::right() is the last pixel inside the button, hence the + 1; the 8 is the gap. A
    // button ending at pixel 49 over a page at x 0 gives 58. With the page at x 100 the sum is
    // -42, and the margin becomes 0. The button's geometry and x() must count from the same
    // origin.
    const int side = back ? std::max(0, back->geometry().right() + 1 - x() + 8) : 0;
    // Margins are set only when they differ, which avoids a new layout pass on each show or
    // resize.
    if (m_titleLabel->contentsMargins().left() != side)
        m_titleLabel->setContentsMargins(side, 0, side, 0);
}

// Resize events can arrive before initView has run, so m_top is checked for null, as m_titleLabel
// is in keepTitleClear. A change of height alone does not rebuild the rows.
void QVXPTTournamentViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    keepTitleClear();
    // The description's row is measured at the width the screen leaves it.
    if (m_top && event->oldSize().width() != width())
        reloadTop();
}

// Runs on each tick and from updateDisplay. The rules get the server's time, not the local clock,
// so the button can change when the end passes without a new record being loaded.
void QVXPTTournamentViewController::updatePlayButton() {
    const auto t = tournament();
    if (!t)
        return;
    const auto b = PTDetailRules::playButton(*t, Clock::serverNow(), DateUtils::timeLeftText(t->endDate()));
    m_playButton->setTitle(b.title);
    // Viewing takes precedence over a subtitle. Both branches set the font, subtitle and colour,
    // so either look fully replaces the other when the state changes between two ticks.
    if (b.viewing) {
        m_playButton->setFont(UIDefs::buttonFontBig());
        m_playButton->setSubtitle(QString());
        m_playButton->setColor(QVColors::buttonGrey());
    } else if (b.subtitle) {
        m_playButton->setFont(UIDefs::fontOfSize(22));
        m_playButton->setSubtitleFont(UIDefs::fontOfSize(18));
        m_playButton->setSubtitle(*b.subtitle);
        m_playButton->setSubtitleColor(m_playButton->titleColor());
        m_playButton->setColor(*UIDefs::colorForCategory(kCategory, false));
    }
    // Only the height follows the rules; the width stays at the 360 set in initView.
    m_playButton->setFixedHeight(b.height);
    m_playButton->update();
}

// The filled star gets a white background and the other one lets the band show through. Without a
// tournament the button looks like that of a run that is not a favourite.
void QVXPTTournamentViewController::updateFavButton() {
    const auto t = tournament();
    const bool on = t && t->favorite();
    m_favButton->setIcon(
        PTArt::named(on ? QStringLiteral("star-on") : QStringLiteral("star-plus"), QSizeF(28, 28)));
    m_favButton->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid white; border-radius: 6px; "
                                              "background: %1; }")
                                   .arg(on ? QStringLiteral("white") : QStringLiteral("transparent")));
}

// PTDetailRules decides from the record and the server's time whether the click leads to the table
// or to the results of a deal.
void QVXPTTournamentViewController::onPlay() {
    const auto t = tournament();
    if (!t)
        return;
    const auto play = PTDetailRules::onPlay(*t, Clock::serverNow());
    if (play.atTable) {
        const QString id = t->tournamentID();
        // The start handler captures a copy of the ID alone, so it depends on neither the record
        // nor this page. The password is left empty, as in viewWillAppear.
        ModePlay::start(this, [id](GameStarters& starters, GameStarters::TableTournamentHandler done) {
            starters.playPrivateTournament(id, QString(), std::move(done));
            return true;
        });
        return;
    }
    DealResultSetup setup;
    setup.categoryID = kCategory;
    setup.isClosedOrPlayed = play.isClosedOrPlayed;
    setup.dealID = play.dealID;
    showInMainScreen(this, ScreenFactory::create(DealResultScreen::kScreenClass, setup));
}

// Does nothing without a known player, and nothing for the owner, who cannot mark their own run as
// a favourite.
void QVXPTTournamentViewController::onFavButton() {
    const auto t = tournament();
    const auto player = QVCore::sharedCore().playerInfo();
    if (!t || !player || (t->owner() && t->owner()->playerID() == player->playerID()))
        return;
    // The wanted state is fixed before the request and captured, so the value applied after the
    // answer is the one that was sent, even if the record changes in between.
    const bool favorite = !t->favorite();
    // The favourite is stored under the ID of the properties, not that of the tournament. When it
    // is absent an empty string is sent.
    const QString propertiesID =
        t->properties() ? t->properties()->propertiesID().value_or(QString()) : QString();
    auto busy = std::make_shared<ActivityToken>(wc().holdActivity());
    const QPointer<QVXPTTournamentViewController> self(this);
    TournamentService(QVCore::sharedCore().coreServer())
        .setPrivateTournamentFavoriteWithPropertiesID(
            propertiesID, favorite, [self, busy, t, favorite](bool ok, const ErrorPtr& error) {
                busy->release();
                if (!self)
                    return;
                if (!ok) {
                    wc().handleError(error);
                    return;
                }
                // The record changes only after the server has agreed. A refused request therefore
                // needs no rollback, and the star simply keeps its look.
                PTDetailRules::applyFavorite(*t, favorite);
                self->updateDisplay();
            });
}

// The chat opens only for a player who has started the run. Others get a popup, and no request is
// sent.
void QVXPTTournamentViewController::openChat() {
    const auto t = tournament();
    if (!t)
        return;
    if (!t->playerStarted()) {
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")),
                                                       L(QStringLiteral("chatroomNotAvailable")),
                                                       L(QStringLiteral("Ok")), {});
        return;
    }
    auto busy = std::make_shared<ActivityToken>(wc().holdActivity());
    const QPointer<QVXPTTournamentViewController> self(this);
    MessageService(QVCore::sharedCore().coreServer())
        .getChatroomsForTournamentWithTournamentID(
            t->tournamentID(), [self, busy, t](const std::optional<MessageService::RoomList>& rooms,
                                               bool canModerate, const ErrorPtr& error) {
                busy->release();
                if (!self)
                    return;
                // Only a missing list is a failure. An empty list of rooms still opens the chat
                // screen.
                if (!rooms) {
                    wc().handleError(error);
                    return;
                }
                ChatRoomsSetup setup;
                setup.chatName = t->properties() ? t->properties()->name().value_or(QString()) : QString();
                setup.canModerate = canModerate;
                setup.chatRooms = *rooms;
                setup.categoryID = kCategory;
                setup.nbPlayedDeals = t->listPlayedDeals().size();
                setup.tournamentID = t->tournamentID();
                showInMainScreen(
                    self, ScreenFactory::create(QStringLiteral("QVXChatRoomContainerViewController"), setup));
            });
}

// Repeats the blank test of reloadTop, because the one-pixel row 0 of a run without a description
// still leads here when clicked.
void QVXPTTournamentViewController::showDescription() {
    const auto t = tournament();
    const auto& p = t ? t->properties() : nullptr;
    if (!p || !p->descr() || p->descr()->trimmed().isEmpty())
        return;
    QVXPopupManager::sharedManager().showInfoPopup(p->name().value_or(QString()), *p->descr(),
                                                   L(QStringLiteral("Ok")), {});
}

// Fills one cell of one row, chosen by the column name. An item that does not hold a result record
// yields null, and the cell is left as it was.
void QVXPTTournamentViewController::configureCell(QWidget* view, const QVariant& item, const QString&,
                                                  const QString& column, qint64, QVXTableView*) {
    const auto row = item.value<TournamentResultForPlayerPtr>();
    if (!row)
        return;
    const auto player = QVCore::sharedCore().playerInfo();
    const bool own = player && row->playerID() == player->playerID();
    // The cell paints its own background, over any palette fill: its coloured look marks the row.
    if (auto* cell = qobject_cast<QVXTableViewCell*>(view)) {
        const QColor* light = UIDefs::colorForCategory(kCategory, true);
        cell->setSelectionColor(light ? *light : QVColors::lightBackground());
        // Called with false as well as true, so a cell that is configured again for another player
        // loses the tint of the player's own row.
        cell->setColoredBackground(own);
    }
    const auto t = tournament();
    const auto& p = t ? t->properties() : nullptr;
    // Shared by the rank, result and deals columns. It sets font, colour and text together and
    // ignores a view that is not a text cell.
    const auto text = [view](const QString& value, const QColor& colour) {
        auto* cell = qobject_cast<QVXTextCell*>(view);
        if (!cell || !cell->text())
            return;
        cell->text()->setTextFormat(Qt::PlainText);
        cell->text()->setFont(UIDefs::fontOfSize(16));
        // The table's style sheet polishes its cells once shown, over any palette set before.
        cell->text()->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        cell->text()->setText(value);
    };
    if (column == QLatin1String("Column1")) {
        // A rank of -1 means there is none to show and appears as a dash; other ranks are written
        // with grouped digits.
        text(row->rank() == -1 ? QStringLiteral("-") : formatGroupedInteger(row->rank()),
             QVColors::textOnBackground());
    } else if (column == QLatin1String("Column2")) {
        if (auto* cell = qobject_cast<QVXAvatarCell*>(view); cell && cell->avatar()) {
            cell->avatar()->setPlayerID(row->playerID(), row->playerHasPhoto());
            cell->avatar()->setConnected(row->connected());
        }
    } else if (column == QLatin1String("Column3")) {
        if (auto* cell = qobject_cast<QVXPseudoCell*>(view); cell && cell->pseudo()) {
            cell->pseudo()->setText(row->playerPseudo().value_or(QString()));
            cell->pseudo()->setPlayerID(row->playerID());
        }
    } else if (column == QLatin1String("Column4")) {
        // How a result is written depends on the run's ranking type; type 0 is used while the
        // properties are missing.
        text(BridgeHelper::stringForResult(row->result(), p ? p->rankingType() : 0),
             QVColors::textOnBackground());
    } else if (column == QLatin1String("Column5")) {
        // A count below the run's number of deals is red: 5 of 12 is red, 12 of 12 has the normal
        // colour. Without properties there is nothing to compare with, and the count keeps the
        // normal colour.
        const bool short_ = p && row->nbDealPlayed() < p->nbDeals();
        text(QString::number(row->nbDealPlayed()), short_ ? QVColors::red() : QVColors::textOnBackground());
    }
}

} // namespace qv
