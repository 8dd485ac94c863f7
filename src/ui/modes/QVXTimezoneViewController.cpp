/*
 * Runs the day-tournament screen: a zone chooser, a carousel with one item per zone, two play
 * buttons and a list of recent archives. The selected zone lives in the session's timezone
 * settings, and the buttons, the picture and the carousel position are derived from it. A segment
 * or arrow click only starts a scroll; the zone is stored when the scroll ends. Tournament lists
 * and archives are read from the session core, redrawn at once on appearance and again when
 * answers or notifications arrive. A play button or a list row leads to a result page, an archive
 * page or a new game table.
 */
#include "ui/modes/QVXTimezoneViewController.h"

#include "model/QVHelper.h"
#include "modes/DayTournamentRules.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionShell.h"
#include "ui/kit/ArchiveListView.h"
#include "ui/kit/CarouselView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/modes/PlayButtonFit.h"
#include "ui/modes/QVXTimezoneArchiveCell.h"
#include "ui/modes/QVXTimezoneTableRowView.h"
#include "ui/modes/QVXTimezoneTextCell.h"
#include "ui/modes/TZCarouselViewX.h"
#include "ui/modes/ZoneBackgroundView.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ModesArt.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/ShellArt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

const QColor kSystemGrey(142, 142, 147);
constexpr int kTitleMargin = 12;

QVCore& core() {
    return QVCore::sharedCore();
}

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

QLabel* legend(QWidget* parent, const char* name, const QString& key) {
    auto* label = new QLabel(L(key), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(UIDefs::legendFont());
    label->setAlignment(Qt::AlignCenter);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, kSystemGrey);
    return label;
}

// The tag is the button's link to its tournament list: onPlay and updatePlayButtons read it back
// and map it through listForTag. The width limits of 200 and 340 are repeated in the clamp of
// updatePlayButtons and should change together with it.
QVXRoundedButton* playButton(QWidget* parent, const char* name, int tag) {
    auto* button = new QVXRoundedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setColor(QVColors::green());
    button->setTitleColor(Qt::white);
    button->setTitle(L(QStringLiteral("Play")));
    button->setFont(UIDefs::buttonFontBig());
    button->setProperty("tag", tag);
    button->setCommon(true);
    button->setTextIsCentered(true);
    button->setMinimumSize(200, 48);
    button->setMaximumWidth(340);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QVXRoundedButton* arrowButton(QWidget* parent, const char* name, bool back) {
    auto* button = new QVXRoundedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setColor(QVColors::textOnBackground());
    button->setImage(ShellArt::named(back ? QStringLiteral("arrow-back") : QStringLiteral("arrow-forward"),
                                     QSizeF(22, 22)));
    button->setImageSize(QSizeF(22, 22));
    // Centred on its own: drawn as a side image beside an empty title, the forward chevron lost its tip.
    button->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    button->setCommon(true);
    button->setRadius(20);
    button->setOffsetSelection(0);
    button->setDrawShadow(false);
    button->setFixedSize(40, 40);
    return button;
}

} // namespace

QVXTimezoneViewController::QVXTimezoneViewController(QWidget* parent)
    : QVXViewController(parent) {
    setObjectName(kScreenClass);
}

// The carousel is a child widget and is destroyed only after this body, in the base class
// destructor. Its data source and delegate are cleared first so that it cannot call into a
// half-destroyed screen. Observers are removed because several of them capture a bare this.
QVXTimezoneViewController::~QVXTimezoneViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_carousel) {
        m_carousel->setDataSource(nullptr);
        m_carousel->setDelegate(nullptr);
    }
}

void QVXTimezoneViewController::registerScreen() {
    ScreenFactory::registerScreen(kScreenClass, [] { return new QVXTimezoneViewController; });
}

// ---- Set-up ----

void QVXTimezoneViewController::initView() {
    m_nbArchivesToLoad = DayTournamentRules::kArchivesToLoad;
    // Fetched once and kept for the life of the view. It may be null, so the readers below test it
    // and mostly fall back to zone 0.
    m_timezoneSettings = core().timezoneSettings();
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_titleLabel = new QLabel(L(QStringLiteral("DayTournament")), this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setContentsMargins(48, kTitleMargin, 48, kTitleMargin);
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    root->addWidget(m_titleLabel);
    addHelpButton(QStringLiteral("&q=tournament_day"));

    // The green band: zone choice, the carousel on the zone's picture, the play buttons.
    m_topBg = new QWidget(this);
    m_topBg->setObjectName(QStringLiteral("topBg"));
    m_topBg->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_topBg, QPalette::Window, QVColors::green());
    auto* top = new QVBoxLayout(m_topBg);
    top->setContentsMargins(0, 12, 0, 14);
    top->setSpacing(8);

    m_segmentedControl = new QVXTintedSegmentedControl(m_topBg);
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    m_segmentedControl->setColor(QColor(Qt::white));
    m_segmentedControl->setTextColor(QVColors::green());
    m_segmentedControl->setSegmentFont(UIDefs::fontOfSize(14));
    // Segment indexes count from 0 while the text keys count from 1, so index 0 shows timezone1.
    // The same index is used for the carousel item and the stored zone, so the number of segments
    // has to agree with kZoneCount.
    for (int zone = 1; zone <= 4; ++zone)
        m_segmentedControl->addButtonWithTitle(L(QStringLiteral("timezone%1").arg(zone)));
    m_segmentedControl->setDelegate(this);
    m_segmentedControl->setSelectedIndex(m_timezoneSettings ? m_timezoneSettings->selectedTimezone() : 0);
    m_segmentedControl->setMaximumWidth(640);
    m_segmentedControl->setMinimumHeight(30);
    auto* segments = new QHBoxLayout;
    segments->setContentsMargins(20, 0, 20, 0);
    segments->addWidget(m_segmentedControl);
    top->addLayout(segments);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(12, 0, 12, 0);
    middle->setSpacing(8);
    m_backBtn = arrowButton(m_topBg, "backBtn", true);
    m_forwardBtn = arrowButton(m_topBg, "forwardBtn", false);
    connect(m_backBtn, &QAbstractButton::clicked, this, &QVXTimezoneViewController::onBack);
    connect(m_forwardBtn, &QAbstractButton::clicked, this, &QVXTimezoneViewController::onNext);
    m_bgImage = new ZoneBackgroundView(m_topBg);
    m_bgImage->setObjectName(QStringLiteral("bgImage"));
    m_bgImage->setMinimumHeight(210);
    auto* onPicture = new QVBoxLayout(m_bgImage);
    onPicture->setContentsMargins(0, 0, 0, 0);
    m_carousel = new CarouselView(m_bgImage);
    m_carousel->setObjectName(QStringLiteral("carousel"));
    m_carousel->setDataSource(this);
    m_carousel->setDelegate(this);
    // The carousel is hidden until the screen has appeared and during a live resize. Keeping its
    // space in the layout stops the band from collapsing meanwhile.
    QSizePolicy keep = m_carousel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_carousel->setSizePolicy(keep);
    onPicture->addWidget(m_carousel);
    middle->addWidget(m_backBtn, 0, Qt::AlignVCenter);
    middle->addWidget(m_bgImage, 1);
    middle->addWidget(m_forwardBtn, 0, Qt::AlignVCenter);
    top->addLayout(middle, 1);

    m_playIMPButton = playButton(m_topBg, "playIMPButton", kIMPTag);
    m_playPairButton = playButton(m_topBg, "playPairButton", kPairTag);
    for (QVXRoundedButton* button : {m_playIMPButton, m_playPairButton}) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { onPlay(button->property("tag").toInt()); });
        // Lets eventFilter see the buttons' resizes, where the title font is fitted to the new
        // width.
        button->installEventFilter(this);
    }
    auto* plays = new QHBoxLayout;
    plays->setSpacing(20);
    plays->addStretch(1);
    plays->addWidget(m_playIMPButton, 2);
    plays->addWidget(m_playPairButton, 2);
    plays->addStretch(1);
    top->addLayout(plays);
    root->addWidget(m_topBg, 3);

    // The player's last day tournaments.
    m_bottomBg = new QWidget(this);
    m_bottomBg->setObjectName(QStringLiteral("bottomBg"));
    auto* bottom = new QVBoxLayout(m_bottomBg);
    bottom->setContentsMargins(16, 10, 16, 8);
    bottom->setSpacing(4);
    m_playedLabel = new QLabel(L(QStringLiteral("VosDerniersTournois")), m_bottomBg);
    m_playedLabel->setObjectName(QStringLiteral("playedLabel"));
    m_playedLabel->setTextFormat(Qt::PlainText);
    m_playedLabel->setFont(UIDefs::boldFontOfSize(float(UIDefs::blockFontSize())));
    ViewUtils::setPaletteColor(m_playedLabel, QPalette::WindowText, QVColors::textOnBackground());
    bottom->addWidget(m_playedLabel);
    m_legendsView = new QHBoxLayout;
    m_legendsView->setContentsMargins(10, 0, 0, 0);
    m_legendsView->setSpacing(6);
    // The legends take the same stretches as the columns of an archive row, which keeps each
    // legend over its column.
    const QList<int>& stretch = QVXTimezoneArchiveCell::columnStretches();
    m_legendsView->addWidget(legend(m_bottomBg, "lgdZone", QStringLiteral("Zone")), stretch.at(0));
    m_legendsView->addWidget(legend(m_bottomBg, "lgdDate", QStringLiteral("date")), stretch.at(1));
    m_legendsView->addWidget(legend(m_bottomBg, "lgdRank", QStringLiteral("Rank")), stretch.at(2));
    m_legendsView->addWidget(legend(m_bottomBg, "lgdResult", QStringLiteral("Result")), stretch.at(3));
    m_legendsView->addSpacing(24 + 10);
    bottom->addLayout(m_legendsView);
    m_archivesTableView = new ArchiveListView(m_bottomBg);
    m_archivesTableView->setObjectName(QStringLiteral("archivesTableView"));
    m_archivesTableView->setItemDelegate(new QVXTimezoneTableRowView(m_archivesTableView));
    // Recolours each row first, because the previously selected one must lose its colours too, and
    // only then opens the selected row. With nothing selected, as after clearSelection, only the
    // recolouring happens.
    connect(m_archivesTableView, &QTableWidget::itemSelectionChanged, this, [this] {
        for (int row = 0; row < m_archivesTableView->rowCount(); ++row)
            QVXTimezoneTableRowView::applySelection(m_archivesTableView->cell(row),
                                                    row == m_archivesTableView->selectedRow());
        if (m_archivesTableView->selectedRow() >= 0)
            rowSelected(m_archivesTableView->selectedRow());
    });
    bottom->addWidget(m_archivesTableView, 1);
    root->addWidget(m_bottomBg, 2);

    // The animation finds its target by name, so it depends on ZoneBackgroundView having a
    // property called alpha.
    m_fade = new QPropertyAnimation(m_bgImage, "alpha", this);
    // Shown once the screen has appeared.
    m_carousel->hide();
    updatePlayButtons();
}

// ---- Appearance ----

void QVXTimezoneViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    // Draws what the session already holds before refresh asks for newer data, so the page is not
    // blank while it waits. The carousel then jumps to the stored zone without animation.
    updateTopZone();
    refresh();
    m_carousel->scrollToItemAtIndex(m_timezoneSettings ? m_timezoneSettings->selectedTimezone() : 0, false);
    updateBgImage();
    observeNotifications();
}

void QVXTimezoneViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    keepTitleOnBackLine();
}

void QVXTimezoneViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    keepTitleOnBackLine();
}

void QVXTimezoneViewController::keepTitleOnBackLine() {
    // In the main screen its back button lies over this page's top left corner: the title and the
    // help button share its centre line. The title's band keeps its height.
    const QWidget* back = mainBackButton();
    if (!back || !m_titleLabel)
        return;
    // Subtracting y() brings the button's centre into this page's coordinates. With a button at y
    // 10 of height 40 and the page at 0, the centre is 30; a text 26 high then gets a top margin
    // of 17 and a bottom margin of 7. The two margins add up to 24, twice kTitleMargin, for
    // whatever top the clamp lets through.
    const int centre = back->y() + back->height() / 2 - y();
    const QMargins margins = m_titleLabel->contentsMargins();
    const int text = m_titleLabel->sizeHint().height() - margins.top() - margins.bottom();
    const int top = std::clamp(centre - text / 2, 0, 2 * kTitleMargin);
    // Margins that are already right are not set again, which avoids a needless new layout on each
    // resize.
    if (margins.top() != top)
        m_titleLabel->setContentsMargins(margins.left(), top, margins.right(), 2 * kTitleMargin - top);
    if (const QWidget* help = helpButton())
        setHelpButtonTop(std::max(0, centre - help->height() / 2));
}

void QVXTimezoneViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // Positions the carousel for its final size while it is still hidden, then shows it.
    windowResized();
    m_carousel->show();
}

void QVXTimezoneViewController::observeNotifications() {
    // Observed from the first appearance until the screen goes.
    if (m_observing)
        return;
    m_observing = true;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    QPointer<QVXTimezoneViewController> self(this);
    center.addObserver(kNotifTimezoneUpdated, this, [self](const Notification&) {
        // After the session and the refresh's own completion are done with the answer.
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                // The screen may be closed between the notification and this queued call, so the
                // guarded pointer is tested once more.
                if (!self)
                    return;
                self->updateTopZone();
                self->followSelection();
                self->updatePlayedTournaments();
            },
            Qt::QueuedConnection);
    });
    center.addObserver(kArchivesUpdated, this, [this](const Notification& n) {
        // The notification names the category it concerns, and those for other categories are
        // ignored.
        if (n.userInfo.value(QStringLiteral("category")).toLongLong() == DayTournamentRules::kCategory)
            updatePlayedTournaments();
    });
    center.addObserver(kWindowDidResize, this, [this](const Notification&) { windowResized(); });
    center.addObserver(kWindowWillLiveResize, this, [this](const Notification&) { windowWillLiveResized(); });
    center.addObserver(kWindowDidLiveResize, this, [this](const Notification&) { windowDidLiveResized(); });
}

// ---- Loading ----

void QVXTimezoneViewController::updateTopZone() {
    // reloadData makes the carousel ask for its items again, so both the items and the button
    // titles follow the lists the session holds now.
    updateTournaments();
    updatePlayButtons();
}

void QVXTimezoneViewController::followSelection() {
    // The first answer may move the default selection: the carousel shows what the buttons play.
    const qint64 zone = m_timezoneSettings ? m_timezoneSettings->selectedTimezone() : 0;
    if (m_carousel->isScrolling()) {
        // An answer that left the selection as it was undoes no zone the user is turning to; one
        // that moved it has the scroll under way end on the new zone and commit it.
        if (zone != m_zoneAtScrollStart)
            m_carousel->scrollToItemAtIndex(zone, true);
        return;
    }
    // Nothing to do when the carousel already stands on the zone. Otherwise it jumps there
    // unanimated, and the segment and the picture are brought along by hand.
    if (m_carousel->currentItemIndex() == zone)
        return;
    m_carousel->scrollToItemAtIndex(zone, false);
    m_segmentedControl->setSelectedIndex(zone);
    updateBgImage();
}

void QVXTimezoneViewController::updateTournaments() {
    if (m_carousel)
        m_carousel->reloadData();
}

void QVXTimezoneViewController::refresh() {
    QPointer<QVXTimezoneViewController> self(this);
    // The completion ignores its arguments and redraws from the lists kept by the session core.
    // The play buttons are brought up to date by the kNotifTimezoneUpdated handler.
    core().getTimeZoneTournaments([self](const auto&, const ErrorPtr&) {
        if (self)
            self->updateTournaments();
    });
    updateArchives();
}

// Requests the newest page from offset 0, up to m_nbArchivesToLoad entries. On failure the error
// goes to the window controller and the list already shown stays in place.
void QVXTimezoneViewController::updateArchives() {
    QPointer<QVXTimezoneViewController> self(this);
    core().starters().getArchives(DayTournamentRules::kCategory, 0, m_nbArchivesToLoad, std::nullopt,
                                  [self](const std::optional<Archives>& page, const ErrorPtr& error) {
                                      if (!self)
                                          return;
                                      if (!page) {
                                          wc().handleError(error);
                                          return;
                                      }
                                      // Stored before reloadTable, which reads the member. A fresh
                                      // answer also drops the selection and returns to the top,
                                      // and the legend margin is settled once the new rows are in.
                                      self->m_archives = page;
                                      self->reloadTable();
                                      self->m_archivesTableView->clearSelection();
                                      self->m_archivesTableView->scrollToTop();
                                      self->updateArchivesFrame();
                                  });
}

// Takes the archives from the session's store, which is keyed by the category number written as
// text. With no entry there the current list is kept. Unlike updateArchives it sends no request
// and does not itself scroll to the top.
void QVXTimezoneViewController::updatePlayedTournaments() {
    const auto page = core().archives().constFind(QString::number(DayTournamentRules::kCategory));
    if (page == core().archives().cend())
        return;
    m_archives = *page;
    reloadTable();
}

// ---- Top band ----

void QVXTimezoneViewController::updatePlayButtons() {
    if (!m_playIMPButton)
        return;
    // Each button's verb depends on the tournament of its own list in the selected zone. Until the
    // lists have arrived both buttons read Play and are disabled.
    const auto& lists = core().timezone();
    const qint64 zone = m_timezoneSettings ? m_timezoneSettings->selectedTimezone() : 0;
    for (QVXRoundedButton* button : {m_playIMPButton, m_playPairButton}) {
        const qint64 list = DayTournamentRules::listForTag(button->property("tag").toInt());
        const QString verb =
            lists ? DayTournamentRules::verbKey(DayTournamentRules::tournamentAt(lists, list, zone))
                  : QStringLiteral("Play");
        button->setTitle(DayTournamentRules::playTitle(verb, list));
        button->setEnabled(lists.has_value());
        // A long title takes the room of the margins beside the buttons before it is cut.
        button->setMinimumWidth(std::clamp(PlayButtonFit::smallFontWidth(button), 200, 340));
    }
    // Both buttons are fitted in one call, after both titles are set, since the fit takes them as
    // a group.
    fitPlayButtons();
}

void QVXTimezoneViewController::fitPlayButtons() {
    PlayButtonFit::fit({m_playIMPButton, m_playPairButton});
}

bool QVXTimezoneViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only watches the resize; the event still goes to the base class and on to the button.
    if (event->type() == QEvent::Resize && (watched == m_playIMPButton || watched == m_playPairButton))
        fitPlayButtons();
    return QVXViewController::eventFilter(watched, event);
}

void QVXTimezoneViewController::updateBgImage() {
    if (m_bgImage)
        m_bgImage->setZone(m_timezoneSettings ? std::optional<qint64>(m_timezoneSettings->selectedTimezone())
                                              : std::nullopt);
}

void QVXTimezoneViewController::fadeBackground(qreal alpha) {
    // The carousel is hidden during a live resize, so the picture behind it is not faded then.
    if (m_inLiveResize)
        return;
    // Stops a fade under way and starts from the alpha reached so far, so a reversal halfway
    // through does not make the picture jump.
    m_fade->stop();
    m_fade->setDuration(m_fadeDuration);
    m_fade->setStartValue(m_bgImage->alpha());
    m_fade->setEndValue(alpha);
    m_fade->start();
}

bool QVXTimezoneViewController::isFading() const {
    return m_fade && m_fade->state() == QAbstractAnimation::Running;
}

void QVXTimezoneViewController::segmentedValueChanged(QVXTintedSegmentedControl* control) {
    // Only starts the scroll. The chosen zone is stored in carouselDidEndScrollingAnimation, when
    // the carousel has come to rest.
    m_carousel->scrollToItemAtIndex(control->selectedIndex(), true);
    updateBgImage();
}

// From zone 0 this asks for item -1, and onNext asks for kZoneCount from the last zone. Neither
// end is checked here because carouselValueForOption turns wrapping on.
void QVXTimezoneViewController::onBack() {
    m_carousel->scrollToItemAtIndex(m_carousel->currentItemIndex() - 1, true);
}

void QVXTimezoneViewController::onNext() {
    m_carousel->scrollToItemAtIndex(m_carousel->currentItemIndex() + 1, true);
}

qint64 QVXTimezoneViewController::numberOfItemsInCarousel(CarouselView*) {
    return DayTournamentRules::kZoneCount;
}

// Reuses the offered view if it is of the right kind and otherwise makes a new one, which is
// handed over without a parent. The item shows the tournaments of lists 0 and 1 for the same zone.
// While the lists are missing it is returned without being updated.
QWidget* QVXTimezoneViewController::viewForItemAtIndex(CarouselView*, qint64 index, QWidget* reusingView) {
    auto* item = qobject_cast<TZCarouselViewX*>(reusingView);
    if (!item)
        item = new TZCarouselViewX;
    const auto& lists = core().timezone();
    if (lists)
        item->updateTournament(DayTournamentRules::tournamentAt(lists, 0, index),
                               DayTournamentRules::tournamentAt(lists, 1, index), index);
    return item;
}

double QVXTimezoneViewController::carouselItemWidth(CarouselView* carousel) {
    // An item is as wide as the carousel itself, so one zone fills the view at a time.
    return carousel->width();
}

double QVXTimezoneViewController::carouselValueForOption(CarouselView*, Option option, double defaultValue) {
    return option == Option::Wrap ? 1.0 : defaultValue;
}

void QVXTimezoneViewController::carouselWillBeginScrollingAnimation(CarouselView*) {
    // Remembers the stored zone so that followSelection and the end of the scroll can tell whether
    // an answer changed it in the meantime.
    m_zoneAtScrollStart = m_timezoneSettings ? m_timezoneSettings->selectedTimezone() : 0;
    fadeBackground(0);
}

void QVXTimezoneViewController::carouselDidEndScrollingAnimation(CarouselView* carousel) {
    if (m_timezoneSettings) {
        const qint64 selected = m_timezoneSettings->selectedTimezone();
        // Suppose a scroll starts at zone 0 and ends on 2. If the stored zone is still 0, zone 2
        // is committed below. If an answer set it to 3 meanwhile, it differs from both 0 and 2, so
        // the carousel is moved to 3 instead and nothing is overwritten.
        if (selected != m_zoneAtScrollStart && selected != carousel->currentItemIndex()) {
            // The first answer chose the zone played last while the carousel moved, and the scroll
            // ended before the screen heard of it: that choice wins over where the scroll was going.
            followSelection();
            updatePlayButtons();
            fadeBackground(1);
            return;
        }
        // Stored before the buttons and the picture are updated, because both read the selected
        // zone from the settings.
        m_timezoneSettings->setSelectedTimezone(carousel->currentItemIndex());
    }
    m_segmentedControl->setSelectedIndex(carousel->currentItemIndex());
    updatePlayButtons();
    updateBgImage();
    fadeBackground(1);
}

// ---- Window ----

void QVXTimezoneViewController::windowResized() {
    // A scroll under way goes on to the zone it was sent to, the user's choice.
    if (!m_carousel->isScrolling())
        m_carousel->scrollToItemAtIndex(m_timezoneSettings ? m_timezoneSettings->selectedTimezone() : 0,
                                        true);
    // The list's scroller may appear or vanish with the new size, which changes the margin the
    // legends need.
    updateArchivesFrame();
}

void QVXTimezoneViewController::windowWillLiveResized() {
    m_carousel->hide();
    // Blocks fades until windowDidLiveResized clears the flag.
    m_inLiveResize = true;
}

void QVXTimezoneViewController::windowDidLiveResized() {
    m_carousel->show();
    m_inLiveResize = false;
}

void QVXTimezoneViewController::updateArchivesFrame() {
    m_archivesTableView->updateGeometry();
    QMargins margins = m_legendsView->contentsMargins();
    // The right margin makes up for the room the list's vertical scroller takes, so the legends
    // stay over their columns.
    margins.setRight(m_archivesTableView->verticalScrollerShown() ? 15 : 0);
    m_legendsView->setContentsMargins(margins);
}

// ---- Playing ----

void QVXTimezoneViewController::onPlay(int tag) {
    // Without lists there is nothing to play. Otherwise the tag gives the list and the settings
    // give the zone, and together they name the tournament.
    const auto& lists = core().timezone();
    if (!lists)
        return;
    playTournament(
        DayTournamentRules::tournamentAt(lists, DayTournamentRules::listForTag(tag),
                                         m_timezoneSettings ? m_timezoneSettings->selectedTimezone() : 0));
}

// Acts on the verdict of playAction: do nothing, show a result, or go on below and ask the server
// for a table. Both the play buttons and the archive rows come through here.
void QVXTimezoneViewController::playTournament(const TournamentPtr& tournament) {
    switch (DayTournamentRules::playAction(tournament)) {
    case DayTournamentRules::PlayAction::Nothing:
        return;
    case DayTournamentRules::PlayAction::ShowResult:
        // showTournament is called on the concrete main controller, so the cast may fail, and in
        // that case no result page is opened.
        if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreen()))
            main->showTournament(tournament, false, nullptr);
        return;
    case DayTournamentRules::PlayAction::Start:
        break;
    }
    QPointer<QVXTimezoneViewController> self(this);
    // The activity hold is moved into the answer handler and so lasts as long as the request. It
    // is released before the screen is tested, otherwise closing the screen would leave the
    // application marked busy. Releasing changes the captured object, which is why the lambda is
    // mutable.
    core().starters().playDayTournament(
        tournament->ID().value_or(QString()),
        [self, tournament, busy = wc().holdActivity()](const std::optional<TableTournament>& answer,
                                                       const ErrorPtr& error) mutable {
            busy.release();
            if (self)
                self->openTable(tournament, answer, error);
        });
}

void QVXTimezoneViewController::openTable(const TournamentPtr& played,
                                          const std::optional<TableTournament>& answer,
                                          const ErrorPtr& error) {
    // An answer without a table cannot be opened and is handled like a missing answer.
    if (!answer || !answer->table()) {
        wc().handleError(error);
        return;
    }
    GameTableSetup setup;
    setup.deal = answer->currentDeal();
    setup.table = answer->table();
    // The answer may leave out the tournament, in which case the one the player asked for is used.
    setup.tournament = answer->tournament() ? answer->tournament() : played;
    setup.gameID = answer->gameID();
    setup.startedConventionProfile = answer->conventionProfil();
    if (SessionShell* shell = core().shell())
        shell->showGameTable(setup);
}

// ---- Archive list ----

void QVXTimezoneViewController::reloadTable() {
    // Rows come in three kinds: a single message row when there are no archives, one row per
    // archive, and possibly a closing row with the button. The row builder takes count from here
    // but reads m_archives itself, so the member must not change without another call to this
    // method.
    const qsizetype count = DayTournamentRules::archiveCount(m_archives);
    const int height = DayTournamentRules::rowHeight(m_archives);
    const QLocale locale(Localization::shared().language());
    m_archivesTableView->reload(
        DayTournamentRules::rowCount(m_archives, m_nbArchivesToLoad),
        [this, count, locale](int row) -> QWidget* {
            if (count == 0) {
                auto* cell = new QVXTimezoneTextCell;
                cell->setDrawSeparator(false);
                ViewUtils::setPaletteColor(cell->label(), QPalette::WindowText, QVColors::green());
                cell->btn()->hide();
                return cell;
            }
            if (row < count) {
                const TournamentArchivePtr archive = m_archives->archives()->at(row);
                auto* cell = new QVXTimezoneArchiveCell;
                // A null entry still yields an empty row, which keeps the row numbers in step with
                // the archive list that rowSelected indexes.
                if (!archive)
                    return cell;
                // The light green band marks a tournament that is not finished yet.
                if (!archive->isFinished())
                    cell->setBand(QVColors::QVColorMainGreenLight());
                cell->zone()->setText(QVHelper::stringForZone(archive->name().value_or(QString())));
                cell->date()->setText(
                    locale.toString(archive->date().toLocalTime(), QStringLiteral("dd MMM")));
                // The type and the result are only stored here, so they are set before
                // applySelection colours the cell.
                cell->setType(archive->resultType());
                cell->setNumResult(archive->result());
                cell->rank()->setText(DayTournamentRules::rankText(*archive));
                QVXTimezoneTableRowView::applySelection(cell, false);
                return cell;
            }
            // Any row past the archives is the see-more row: its label is hidden and its button
            // leads to the full archive page.
            auto* cell = new QVXTimezoneTextCell;
            cell->setDrawSeparator(false);
            cell->label()->hide();
            connect(cell->btn(), &QAbstractButton::clicked, this, &QVXTimezoneViewController::onArchives);
            return cell;
        },
        [height](int) { return height; }, DayTournamentRules::canSelect(m_archives));
    updateArchivesFrame();
}

void QVXTimezoneViewController::rowSelected(int row) {
    // Sorts the click by the same row layout as reloadTable: the message row does nothing, a row
    // past the archives opens the full list, and a null entry is ignored.
    const qsizetype count = DayTournamentRules::archiveCount(m_archives);
    if (count == 0)
        return;
    if (row >= count) {
        onArchives();
        return;
    }
    const TournamentArchivePtr archive = m_archives->archives()->at(row);
    if (!archive)
        return;
    // Played deals are what the archive page can show, so an archive with some opens there and
    // does not reach playTournament.
    if (archive->listPlayedDeals() && !archive->listPlayedDeals()->isEmpty()) {
        if (MainScreen* main = mainScreen())
            main->showTournamentArchive(archive, nullptr);
        return;
    }
    const auto& lists = core().timezone();
    if (lists)
        playTournament(DayTournamentRules::tournamentAt(
            lists, DayTournamentRules::listForResultType(archive->resultType()),
            m_timezoneSettings ? m_timezoneSettings->selectedTimezone() : 0));
}

void QVXTimezoneViewController::onArchives() {
    // Without a main screen there is nowhere to show the page, so it is not created at all. The
    // setup opens it on the day-tournament category.
    MainScreen* main = mainScreen();
    if (!main)
        return;
    main->showViewController(ScreenFactory::create(QStringLiteral("QVXArchiveViewController"),
                                                   CategorySetup{DayTournamentRules::kCategory}));
}

} // namespace qv
