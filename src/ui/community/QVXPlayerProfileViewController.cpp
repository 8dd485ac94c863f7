/*
 * Shows one player's profile as a header over scrolled blocks, in a layout chosen once in initView
 * for the signed-in player, the robot or anyone else. One record, m_player, feeds everything:
 * store replaces it, and updateDisplay hands it to the header and to each block that was made.
 * viewWillAppear starts a load and registers the observers, and viewWillDisappear removes them. In
 * between, a handler either brings in a whole new record or alters the held one and redraws just
 * the part concerned. The content's size is computed by hand in layoutContent.
 */
#include "ui/community/QVXPlayerProfileViewController.h"

#include "events/EventNotifications.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/ChatMessage.h"
#include "records/DuelHistory.h"
#include "records/PlayerNotifications.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "ui/community/ProfileBlockViewController.h"
#include "ui/community/ProfileHeaderView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QEvent>
#include <QGridLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <span>

namespace qv {

namespace {

// The width the blocks are laid out at when the content keeps its own size.
constexpr int kContentWidth = 1000;
// Used twice: as the fixed width of the robot's containers and as the least content width in
// layoutContent, which must agree or the column would be cut.
constexpr int kRobotColumnWidth = 450;
constexpr int kRobotConventionsHeight = 200;
// The duels container's height beside the other player's blocks.
constexpr int kChallengeHeight = 250;

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

} // namespace

// The enum value is the index into the table, so the names must stand in the order of Block. A
// value added to the enum without a name here would leave a null entry.
QString QVXPlayerProfileViewController::blockClassName(Block block) {
    static const char* const names[blockCount] = {
        "ProfileRankingViewController",     "ProfileSeriesViewController",
        "ProfileChallengesViewController",  "ProfileFederationViewController",
        "ProfileConventionViewController",  "ProfileInformationsViewController",
        "ProfilePairTrainingViewController"};
    return QString::fromLatin1(names[block]);
}

QVXPlayerProfileViewController::QVXPlayerProfileViewController(const PlayerProfileSetup& setup,
                                                               QWidget* parent)
    : QVXViewController(parent)
    , m_playerID(setup.playerID) {}

QVXPlayerProfileViewController::~QVXPlayerProfileViewController() = default;

// The variant is settled here and not looked at again, so the set of blocks stays the same for the
// life of the page. For a player who is neither the signed-in one nor the robot, both flags are
// false.
void QVXPlayerProfileViewController::initView() {
    std::optional<qint64> signedIn;
    // Without player information the ID stays empty, and variantFor has to decide from the page's
    // player alone.
    if (const auto info = QVCore::sharedCore().playerInfo())
        signedIn = info->playerID();
    const ProfileRules::Variant variant = ProfileRules::variantFor(m_playerID, signedIn);
    m_isMe = variant == ProfileRules::Variant::own;
    m_isUlvane = variant == ProfileRules::Variant::robot;
    QVCache::sharedCache().clearAvatar(m_playerID);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());

    m_titleBackground = new QWidget(this);
    m_titleBackground->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_titleBackground, QPalette::Window, QVColors::profilePurple());
    m_titleBackground->setFixedHeight(56);
    auto* band = new QHBoxLayout(m_titleBackground);
    // Right of the main screen's back button.
    band->setContentsMargins(136, 0, 24, 0);
    m_titleLabel = new QLabel(m_titleBackground);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, Qt::white);
    band->addWidget(m_titleLabel);
    root->addWidget(m_titleBackground);

    m_playerContainerView = new QWidget(this);
    auto* headerBox = new QVBoxLayout(m_playerContainerView);
    headerBox->setContentsMargins(0, 0, 0, 0);
    m_profileHeader = new ProfileHeaderView(m_playerContainerView);
    m_profileHeader->setupHeader(this);
    headerBox->addWidget(m_profileHeader);
    root->addWidget(m_playerContainerView);

    m_scrollview = new QScrollArea(this);
    m_scrollview->setFrameShape(QFrame::NoFrame);
    // Leaves the content's size to layoutContent. With true, the scroll area would resize the
    // content itself and override the computed width and height.
    m_scrollview->setWidgetResizable(false);
    m_scrollview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scrollview->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_scrollview, QPalette::Window, QVColors::lightBackground());
    ViewUtils::setPaletteColor(m_scrollview->viewport(), QPalette::Window, QVColors::lightBackground());
    // Made without a parent because setWidget hands it to the scroll area, which then owns and
    // deletes it.
    m_contentView = new QWidget;
    m_contentView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_contentView, QPalette::Window, QVColors::lightBackground());
    m_scrollview->setWidget(m_contentView);
    m_scrollview->installEventFilter(this);
    // The content keeps the size it is given, and the blocks' sizes settle only once their layouts
    // have run after a fill: it follows them, or the grid squeezes a block's lines into its edge.
    m_contentView->installEventFilter(this);
    root->addWidget(m_scrollview, 1);

    // A container is made for each block before the variant is considered; the branches below
    // delete those their layout does not use.
    for (int b = 0; b < blockCount; ++b) {
        m_containers[b] = new QWidget(m_contentView);
        auto* box = new QVBoxLayout(m_containers[b]);
        box->setContentsMargins(0, 0, 0, 0);
    }

    // The two blocks are placed first, then buildRobotColumn removes the other containers and sets
    // up the layout.
    if (m_isUlvane) {
        placeBlock(challenges);
        placeBlock(conventions);
        buildRobotColumn();
    } else {
        auto* grid = new QGridLayout(m_contentView);
        grid->setContentsMargins(24, 20, 24, 20);
        grid->setHorizontalSpacing(20);
        grid->setVerticalSpacing(16);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        // The partner training is left out of this list because only another player's page gets
        // it, in the branch below.
        for (Block b : {ranking, series, challenges, federation, conventions, informations})
            placeBlock(b);
        grid->addWidget(m_containers[ranking], 0, 0);
        grid->addWidget(m_containers[challenges], 0, 1);
        grid->addWidget(m_containers[series], 1, 0);
        grid->addWidget(m_containers[conventions], 1, 1);
        grid->addWidget(m_containers[federation], 2, 0);
        grid->addWidget(m_containers[informations], 2, 1);
        if (m_isMe) {
            // No partner training: the information ends the content.
            delete m_containers[pairTraining];
            // The stretch goes to the last row in use, so spare height is taken by the federation
            // and information blocks.
            grid->setRowStretch(2, 1);
        } else {
            m_containers[challenges]->setMinimumHeight(kChallengeHeight);
            placeBlock(pairTraining);
            // Spans both columns in a row of its own. The stretch then goes to the empty row 4,
            // which takes up spare height so that the blocks above are not pulled apart.
            grid->addWidget(m_containers[pairTraining], 3, 0, 1, 2);
            grid->setRowStretch(4, 1);
        }
    }
    updateDisplay();
}

// Creates a block by class name and puts it in its container. If none can be made, the container
// stays empty and m_blocks gets no entry, which is why the update code tests each entry before
// using it. The block's view is built before setupBlock gives it the page.
void QVXPlayerProfileViewController::placeBlock(Block block) {
    ProfileBlockViewController* made = ProfileBlockViewController::create(blockClassName(block));
    if (!made)
        return;
    m_blocks[block] = made;
    made->loadViewIfNeeded();
    m_containers[block]->layout()->addWidget(made);
    made->setupBlock(this);
}

void QVXPlayerProfileViewController::buildRobotColumn() {
    // The robot's page shows just the duels and the conventions, and these five containers were
    // never put in a layout, so they can simply be deleted.
    for (Block b : {ranking, series, federation, informations, pairTraining})
        delete m_containers[b];
    auto* column = new QVBoxLayout(m_contentView);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(10);
    m_containers[challenges]->setFixedWidth(kRobotColumnWidth);
    m_containers[conventions]->setFixedSize(kRobotColumnWidth, kRobotConventionsHeight);
    column->addWidget(m_containers[challenges], 0, Qt::AlignHCenter);
    column->addWidget(m_containers[conventions], 0, Qt::AlignHCenter);
    column->addStretch(1);
}

// Takes the fit from the size of the whole main window, not of this page, then lays the content
// out again. While there is no window the earlier fit stays in force.
void QVXPlayerProfileViewController::updateContentPriorities() {
    const QMainWindow* window = wc().window();
    if (!window)
        return;
    m_fit = ProfileRules::contentFit(window->size());
    layoutContent();
}

// Sizes the content in up to two passes, since the width decides the height and the height decides
// whether a vertical scroll bar takes some of the width. It returns early if the view has not been
// built.
void QVXPlayerProfileViewController::layoutContent() {
    if (!m_contentView || !m_scrollview)
        return;
    // This is the room as if no scroll bar were shown, so the result does not depend on whether
    // one is visible at the moment.
    const QSize viewport = m_scrollview->maximumViewportSize();
    const QSize least =
        m_contentView->minimumSizeHint().expandedTo(QSize(m_isUlvane ? kRobotColumnWidth : 0, 0));
    // Never wider than the room beside the vertical scroll bar, unless the blocks need it: a page
    // that only scrolls down shows no sideways bar.
    const auto widthIn = [&](int room) {
        // Unpinned, a room of 1200 gives 1000 and a room of 800 gives 800; pinned right, 1200
        // gives 1200. Blocks that need at least 850 raise the 800 to 850, and then a sideways bar
        // is needed.
        return qMax(m_fit.pinRight ? room : qMin(kContentWidth, room), least.width());
    };
    const auto heightAt = [&](int width) {
        // heightForWidth returns -1 when the layout's height does not depend on its width, and the
        // size hint then wins.
        return qMax(m_contentView->heightForWidth(width), m_contentView->sizeHint().height());
    };
    int width = widthIn(viewport.width());
    int natural = heightAt(width);
    // Take a pinned viewport of 1200 by 700 and a bar 14 wide: if the blocks need 900 in height at
    // 1200, the bar will show, so the width becomes 1186 and the height is measured again for it.
    if (natural > viewport.height()) {
        width = widthIn(viewport.width() - m_scrollview->verticalScrollBar()->sizeHint().width());
        natural = heightAt(width);
    }
    // Pinned at the bottom, the content fills at least the viewport: a natural height of 500 in a
    // viewport of 700 becomes 700. Unpinned it stays 500.
    const int height = m_fit.pinBottom ? qMax(viewport.height(), natural) : natural;
    m_contentView->resize(width, height);
}

bool QVXPlayerProfileViewController::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_scrollview && event->type() == QEvent::Resize) ||
        (watched == m_contentView && event->type() == QEvent::LayoutRequest))
        layoutContent();
    // The event is only observed: it goes on to the base class, so the scroll area and the content
    // still handle it themselves.
    return QVXViewController::eventFilter(watched, event);
}

// Redraws one block from the record already held, without a reload. The own and robot pages have
// no such block, so nothing happens there.
void QVXPlayerProfileViewController::updateTrainingPartners() {
    if (m_player && m_blocks[pairTraining])
        m_blocks[pairTraining]->updateBlock(m_player);
}

// Redraws the whole page from the held record. It may be called before the view exists, in which
// case it does nothing.
void QVXPlayerProfileViewController::updateDisplay() {
    if (!m_scrollview)
        return;
    // Until a first record arrives, the header and blocks are hidden instead of being shown empty;
    // the coloured title band stays.
    if (!m_player) {
        m_scrollview->hide();
        m_playerContainerView->hide();
        return;
    }
    m_titleLabel->setText(m_player->pseudo().value_or(QString()));
    m_scrollview->show();
    m_playerContainerView->show();
    if (m_profileHeader)
        m_profileHeader->updateHeader(m_player);
    // Arrays, not initializer lists: a list picked by a conditional dies with the expression.
    static constexpr std::array kRobotOrder{challenges, conventions};
    static constexpr std::array kPlayerOrder{ranking,     series,       challenges,  federation,
                                             conventions, informations, pairTraining};
    const std::span<const Block> order =
        m_isUlvane ? std::span<const Block>(kRobotOrder) : std::span<const Block>(kPlayerOrder);
    // Blocks this variant did not place have no entry and are passed over.
    for (Block b : order)
        if (m_blocks[b])
            m_blocks[b]->updateBlock(m_player);
    // Filling the blocks can change the height they need, so the content is measured again.
    layoutContent();
}

// Replaces the record and redraws everything. Handlers that change a single value avoid this and
// refresh only the header or one block.
void QVXPlayerProfileViewController::store(const QVQuaPlayerPtr& player) {
    m_player = player;
    updateDisplay();
}

// The view is built and sized first, then a record held from an earlier appearance is drawn at
// once while a fresh one is loaded. If that load fails, the old record stays on screen.
void QVXPlayerProfileViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    updateContentPriorities();
    updateDisplay();

    // The overlay only while there is nothing to show.
    ActivityToken busy = m_player ? ActivityToken() : wc().holdActivity();
    const QPointer<QVXPlayerProfileViewController> self(this);
    QVCore::sharedCore().players().loadPlayer(
        m_playerID, [self, busy](const QVQuaPlayerPtr& player, const ErrorPtr&) mutable {
            // Released before the checks, so the overlay also goes when the load failed or the
            // page is gone.
            busy.release();
            if (!self || !player)
                return;
            self->store(player);
            // Set after the first record is stored; from then on notices of a changed player are
            // acted upon.
            self->m_initialLoadDone = true;
        });

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Clears earlier registrations, so that two appearances without a disappearance between them
    // do not register each handler twice. Otherwise one chat message would add two to the unread
    // count.
    center.removeObserver(this);
    // Each handler runs after the code that posted has returned.
    const auto later = [this](void (QVXPlayerProfileViewController::*handler)(const Notification&)) {
        return [this, handler](const Notification& n) {
            // The notification is copied because the reference is not kept beyond the post, and
            // with the page as context Qt drops the call if the page is destroyed first.
            QTimer::singleShot(0, this, [this, handler, n] { (this->*handler)(n); });
        };
    };
    center.addObserver(kNotifPlayerEventReceived, this, later(&QVXPlayerProfileViewController::linkChanged));
    center.addObserver(kNotifMessageReceivedChat, this,
                       later(&QVXPlayerProfileViewController::chatMessageReceived));
    // The conditions are tested at once, while the sender can still be compared with the record
    // held at the time of posting; only the redraw is put off.
    center.addObserver(kNotifPlayerChanged, this, [this](const Notification& n) {
        // The session's own notice of the first load comes before the page's answer; the page's own
        // record echoes changes its handlers have already drawn, which must not rebuild every block.
        if (m_initialLoadDone && n.sender != m_player.get())
            QTimer::singleShot(0, this, [this, n] { playerChanged(n); });
    });
    center.addObserver(kNotifMessageReadForPlayer, this,
                       later(&QVXPlayerProfileViewController::messagesRead));
    center.addObserver(kDuelHistoryUpdated, this, later(&QVXPlayerProfileViewController::duelHistoryUpdated));
    center.addObserver(kWindowDidResize, this, [this](const Notification&) {
        QTimer::singleShot(0, this, [this] { updateContentPriorities(); });
    });
}

// A page out of sight follows no changes; its next appearance loads the player again and so
// catches up.
void QVXPlayerProfileViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Reacts only to a changed link with this page's player. The event is used just as a signal: the
// record itself is loaded again.
void QVXPlayerProfileViewController::linkChanged(const Notification& n) {
    if (n.userInfo.value(QStringLiteral("type")).toString() != QLatin1String("CHANGE_LINK") ||
        ProfileRules::playerIDOf(n.userInfo.value(QStringLiteral("playerID"))) != m_playerID)
        return;
    const QPointer<QVXPlayerProfileViewController> self(this);
    // A failed reload keeps the record the page has.
    QVCore::sharedCore().players().loadPlayer(m_playerID,
                                              [self](const QVQuaPlayerPtr& player, const ErrorPtr&) {
                                                  if (self && player)
                                                      self->store(player);
                                              });
}

// Counts a message only if its author is this page's player, and ignores one without an author.
// The count is raised on the held record, from 2 to 3 for instance, and the header alone is
// redrawn.
void QVXPlayerProfileViewController::chatMessageReceived(const Notification& n) {
    const ChatMessagePtr message = n.userInfo.value(QStringLiteral("message")).value<ChatMessagePtr>();
    if (!m_player || !message || !message->author() || message->author()->playerID() != m_playerID)
        return;
    m_player->setNumUnreadMessage(m_player->numUnreadMessage() + 1);
    if (m_profileHeader)
        m_profileHeader->updateHeader(m_player);
}

void QVXPlayerProfileViewController::playerChanged(const Notification& n) {
    if (ProfileRules::playerIDOf(n.userInfo.value(QStringLiteral("playerID"))) != m_playerID)
        return;
    // A notice without a usable record yields a null pointer, and the page keeps what it has.
    if (const QVQuaPlayerPtr player = n.userInfo.value(QStringLiteral("player")).value<QVQuaPlayerPtr>())
        store(player);
}

// Counterpart of chatMessageReceived: the unread count returns to zero on the held record, and
// again only the header is redrawn.
void QVXPlayerProfileViewController::messagesRead(const Notification& n) {
    if (!m_player || ProfileRules::playerIDOf(n.userInfo.value(QStringLiteral("playerID"))) != m_playerID)
        return;
    m_player->setNumUnreadMessage(0);
    if (m_profileHeader)
        m_profileHeader->updateHeader(m_player);
}

// Unpacks the history step by step and gives up at the first piece that is missing or of the wrong
// kind, leaving the held record untouched.
void QVXPlayerProfileViewController::duelHistoryUpdated(const Notification& n) {
    if (!m_player)
        return;
    const QVariant duel = n.userInfo.value(QStringLiteral("duel"));
    if (duel.typeId() != QMetaType::QJsonObject)
        return;
    const QJsonValue history = duel.toJsonObject().value(QLatin1String("duelHistory"));
    if (!history.isObject())
        return;
    const DuelHistoryPtr parsed = DuelHistory::fromDictionnary(history.toObject());
    // The opponent is expected as the second player; a history with someone else does not concern
    // this page.
    if (!parsed || !parsed->player2() || parsed->player2()->playerID() != m_playerID)
        return;
    m_player->setDuelHistory(parsed);
    if (m_blocks[challenges])
        m_blocks[challenges]->updateBlock(m_player);
}

// Works in two steps: the request is sent, and if it is accepted the player is loaded again, so
// that the page shows the relation as the session reports it. The activity hold taken at the call
// spans both steps and is released on each way out: page gone, request failed, reload answered.
void QVXPlayerProfileViewController::requestRelation(qint64 mask, const std::optional<QString>& message,
                                                     std::function<void(bool sent)> done) {
    const QPointer<QVXPlayerProfileViewController> self(this);
    const qint64 playerID = m_playerID;
    QVCore::sharedCore().players().requestRelationWithPlayer(
        playerID, mask, message,
        [self, playerID, done = std::move(done), busy = wc().holdActivity()](qint64 result,
                                                                             const ErrorPtr& error) mutable {
            if (!self) {
                busy.release();
                return;
            }
            // The caller learns the outcome before the reload starts, so it must not expect the
            // new record yet. The callback may be empty, and it is not called when the page has
            // been destroyed, since it may refer to it.
            if (done)
                done(result != -1);
            if (result == -1) {
                busy.release();
                wc().handleError(error);
                return;
            }
            QVCore::sharedCore().players().loadPlayer(
                playerID, [self, busy](const QVQuaPlayerPtr& player, const ErrorPtr& loadError) mutable {
                    busy.release();
                    if (!self)
                        return;
                    // A failed reload is reported, but the record shown before the request is
                    // kept.
                    if (player)
                        self->store(player);
                    else
                        wc().handleError(loadError);
                });
        });
}

// A rank of -1 means there is none: no ordinal is formatted for it and an empty string is passed
// beside the text for an unranked player.
QString QVXPlayerProfileViewController::rankText(qint64 rank, qint64 playerCount) {
    return ProfileRules::rankText(rank, playerCount, L(QStringLiteral("not ranked")),
                                  rank == -1 ? QString() : formatOrdinal(rank));
}

} // namespace qv
