/*
 * Shows one federation's tournaments in ongoing, coming and archives tabs, under a header with the
 * membership number. One request brings the summary held in m_data, from which the two tournament
 * lists, the header and the last ranking strip are filled; a second brings the first page of
 * archives. Answers come back later, so their handlers hold a QPointer to the screen and give up
 * when it is gone. reloadTable rebuilds the rows from what is held, without asking the server.
 * While a summary is on show, a one-second timer compares its tournaments with the server's time
 * and asks for both again when they are out of date.
 */
#include "ui/federations/QVXMasterPointsViewController.h"

#include "calls/TournamentService.h"
#include "federations/FederationTournamentLists.h"
#include "federations/LicenceRules.h"
#include "federations/MasterPointsHelper.h"
#include "model/BridgeHelper.h"
#include "modes/ArchiveRowText.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "session/ConnectionWatch.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "ui/federations/QVXMPLicenseEditorViewController.h"
#include "ui/federations/QVXMPTournamentCell.h"
#include "ui/kit/ArchiveListView.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TournamentRankingScreen.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

namespace {

using Lists = FederationTournamentLists;
// The summary error that closes the screen: its own text is shown in a popup, and closing that
// goes back to the previous screen. Other codes go to the window's common error handling.
constexpr qint64 kDeprecated = 10102;

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

// Plain text is forced because a QLabel otherwise guesses the format, and a text that looks like
// markup would be rendered as such.
QLabel* plain(QWidget* parent, const char* name, const QString& text, const QFont& font,
              const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, colour);
    return label;
}

constexpr int kHeaderButtonWidth = 250;
constexpr int kHeaderButtonHeight = 34;
constexpr int kSmallestHeaderTitle = 9;

// A centred title is laid out one corner radius short of the rounded button's natural width: the
// header asks for that radius too, so that a long membership number stays on one line. Where the
// window leaves less room, the title is written smaller rather than wrapped or pushed out.
class HeaderButton : public QVXRoundedButton {
public:
    using QVXRoundedButton::QVXRoundedButton;

    // The base class measures the title in the current font, which fit() may have made smaller.
    // Without the correction a shrunken title would ask for a narrower button, and the button
    // would not grow back when the window does.
    QSize sizeHint() const override {
        QSize size = QVXRoundedButton::sizeHint();
        // As wide as at the header's own font, whatever size the title was fitted to.
        const QFont base = UIDefs::buttonFontVerySmall();
        // Adds what the title loses by being shrunk: a title 260 wide at the header's font and 230
        // as now fitted adds 30, and one still at the header's font adds 0. The difference is
        // rounded up so that no fraction of a pixel is missing.
        size.rwidth() += int(std::ceil(QFontMetricsF(base).horizontalAdvance(text()) -
                                       QFontMetricsF(font()).horizontalAdvance(text())));
        // Half the height, rounded up, is the corner radius: a height of 34 gives (34 + 1) / 2 =
        // 17, and 35 gives 18.
        size.rwidth() += (std::max(kHeaderButtonHeight, size.height()) + 1) / 2;
        return size;
    }
    void fit() { fitTitle(UIDefs::buttonFontVerySmall(), titleRoom(), kSmallestHeaderTitle); }

protected:
    // The room for the title depends on the width, so the font is chosen again at each resize. The
    // hint does not depend on the fitted font, so fitting here does not change the width the
    // button asks for.
    void resizeEvent(QResizeEvent* event) override {
        QVXRoundedButton::resizeEvent(event);
        fit();
    }
};

// The object is a HeaderButton although the return type is the base class; fitHeaderButton relies
// on it. The Preferred policy lets the layout go from the hint down to the minimum width, which is
// where the smaller title comes in.
QVXRoundedButton* headerButton(QWidget* parent, const char* name) {
    auto* button = new HeaderButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setColor(Qt::white);
    button->setTitleColor(QVColors::green());
    button->setFont(UIDefs::buttonFontVerySmall());
    button->setCommon(true);
    button->setTextIsCentered(true);
    button->setMinimumSize(kHeaderButtonWidth, kHeaderButtonHeight);
    button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
    return button;
}

// To be called after a title has changed: the layout must read the new hint, and the title must be
// fitted even when the width stays the same and no resize follows. The cast is unchecked, so only
// buttons made by headerButton may be passed.
void fitHeaderButton(QVXRoundedButton* button) {
    button->updateGeometry();
    static_cast<HeaderButton*>(button)->fit();
}

// Zero stands alike for a page that has not arrived, a page without a list and an empty list, so
// callers may index the list only below this count.
qsizetype archiveCount(const std::optional<Archives>& archives) {
    return archives && archives->archives() ? archives->archives()->size() : 0;
}

} // namespace

QVXMasterPointsViewController::QVXMasterPointsViewController(qint64 categoryID, QWidget* parent)
    : QVXViewController(parent)
    , m_categoryID(categoryID) {
    setObjectName(kScreenClass);
}

// The resize observer captures a bare this and must not outlive the screen. The connection to the
// connection watch needs no such step, as Qt cuts it along with its context object.
QVXMasterPointsViewController::~QVXMasterPointsViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXMasterPointsViewController::registerScreen() {
    ScreenFactory::registerScreen<CategorySetup>(kScreenClass, [](const CategorySetup& setup) {
        return new QVXMasterPointsViewController(setup.categoryID);
    });
}

// Builds the widgets once, before any data is there: the membership buttons start hidden, the
// ranking strip has no height and the timer is created stopped. The first summary to arrive brings
// them to life.
void QVXMasterPointsViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_headerView = new QWidget(this);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_headerView, QPalette::Window, QVColors::green());
    auto* header = new QHBoxLayout(m_headerView);
    // The shell's back button sits over the header's top left corner.
    header->setContentsMargins(20, 44, 56, 12);
    header->setSpacing(14);
    m_logo = new QLabel(m_headerView);
    m_logo->setObjectName(QStringLiteral("logoFederation"));
    m_logo->setPixmap(
        ImageRegistry::named(MasterPointsHelper::imageNameForSmallLogo(m_categoryID), QSizeF(48, 48)));
    m_logo->setFixedSize(48, 48);
    m_logo->setVisible(!m_logo->pixmap().isNull());
    header->addWidget(m_logo);
    m_titleLabel = plain(m_headerView, "titleLabel", MasterPointsHelper::titleForCategory(m_categoryID),
                         UIDefs::lightFontOfSize(22), Qt::white);
    m_titleLabel->setWordWrap(true);
    header->addWidget(m_titleLabel, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    m_licenseBtn = headerButton(m_headerView, "licenseBtn");
    m_registerLicenseBtn = headerButton(m_headerView, "registerLicenseBtn");
    connect(m_licenseBtn, &QAbstractButton::clicked, this, &QVXMasterPointsViewController::editLicense);
    connect(m_registerLicenseBtn, &QAbstractButton::clicked, this,
            &QVXMasterPointsViewController::onRegisterLicense);
    buttons->addWidget(m_licenseBtn);
    buttons->addWidget(m_registerLicenseBtn);
    header->addLayout(buttons);
    m_licenseBtn->hide();
    m_registerLicenseBtn->hide();
    // Some categories have no membership to show. Both buttons are then deleted, which also takes
    // them out of the layout, and both pointers become null together; that is why updateTop tests
    // only m_licenseBtn before using the pair.
    if (!Lists::showsMembership(m_categoryID)) {
        delete m_licenseBtn;
        delete m_registerLicenseBtn;
        m_licenseBtn = m_registerLicenseBtn = nullptr;
    }
    root->addWidget(m_headerView);
    addHelpButton(m_categoryID == 28 ? QStringLiteral("&q=tournament_acbl")
                                     : QStringLiteral("&q=federation_tournaments"),
                  QColor(Qt::white));

    auto* click = new QVXClickView(this);
    click->setHandler([this] { onLastTournamentRanking(); });
    m_lastRankingView = click;
    m_lastRankingView->setObjectName(QStringLiteral("lastRankingView"));
    auto* strip = new QHBoxLayout(m_lastRankingView);
    strip->setContentsMargins(20, 0, 20, 0);
    m_lastRankingText = plain(m_lastRankingView, "lastRankingText", QString(), UIDefs::fontOfSize(16),
                              QVColors::textOnBackground());
    strip->addWidget(m_lastRankingText);
    // The strip stays in the layout at height 0, and an arriving summary opens it to 44 if it has
    // a last tournament.
    m_lastRankingView->setFixedHeight(0);
    root->addWidget(m_lastRankingView);

    m_segmentedControl = new QVXTintedSegmentedControl(this);
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    m_segmentedControl->setColor(QVColors::green());
    m_segmentedControl->setGreenParenthesis(false);
    m_segmentedControl->setSegmentFont(UIDefs::fontOfSize(14));
    for (const char* key : {"ongoingMaj", "coming", "Archives"})
        m_segmentedControl->addButtonWithTitle(L(QLatin1String(key)));
    m_segmentedControl->setDelegate(this);
    m_segmentedControl->setSelectedIndex(Lists::ongoing);
    m_segmentedControl->setMinimumHeight(30);
    m_segmentedControl->setMaximumWidth(640);
    auto* segments = new QHBoxLayout;
    segments->setContentsMargins(20, 12, 20, 8);
    segments->addWidget(m_segmentedControl);
    root->addLayout(segments);

    m_archivesView = new QWidget(this);
    m_archivesView->setObjectName(QStringLiteral("archivesView"));
    auto* legend = new QHBoxLayout(m_archivesView);
    legend->setContentsMargins(30, 0, 30, 0);
    for (const char* key : {"date", "Rank", "Result"})
        legend->addWidget(plain(m_archivesView, "legend", L(QLatin1String(key)), UIDefs::fontOfSize(12),
                                QVColors::buttonGrey()),
                          1);
    legend->addWidget(plain(m_archivesView, "legend", MasterPointsHelper::pointsTxtForCategory(m_categoryID),
                            UIDefs::fontOfSize(12), QVColors::buttonGrey()),
                      1);
    root->addWidget(m_archivesView);

    m_tableView = new ArchiveListView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // rowSelected clears the selection, which fires this signal a second time. The test lets only
    // a real row through, so that clearing does not count as a click.
    connect(m_tableView, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_tableView->selectedRow() >= 0)
            rowSelected(m_tableView->selectedRow());
    });
    root->addWidget(m_tableView, 1);

    m_rankingsBtn = new QVXRoundedButton(this);
    m_rankingsBtn->setObjectName(QStringLiteral("rankingsBtn"));
    m_rankingsBtn->setTitle(L(QStringLiteral("Rankings")));
    m_rankingsBtn->setColor(QVColors::buttonGrey());
    m_rankingsBtn->setTitleColor(Qt::white);
    m_rankingsBtn->setFont(UIDefs::buttonFontMedium());
    m_rankingsBtn->setCommon(true);
    m_rankingsBtn->setTextIsCentered(true);
    m_rankingsBtn->setFixedSize(220, 40);
    connect(m_rankingsBtn, &QAbstractButton::clicked, this, &QVXMasterPointsViewController::onRankings);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 10, 0, 12);
    bottom->addStretch(1);
    bottom->addWidget(m_rankingsBtn);
    bottom->addStretch(1);
    root->addLayout(bottom);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &QVXMasterPointsViewController::checkTournaments);
    updateLegend();
    updateSegmentedControl();
}

// The view must be loaded first, since the updates below use its widgets. Both requests are sent
// at each appearance, and what is already held stays on show until the answers replace it.
void QVXMasterPointsViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    const QString key = Lists::seenKey(m_categoryID);
    // An empty key means there is nothing to remember for this category; otherwise opening the
    // screen marks it as seen.
    if (!key.isEmpty()) {
        UserDefaults::standard().setBool(key, true);
        UserDefaults::standard().synchronize();
    }
    updatetournaments(true);
    updateArchives();
    updateLegend();
    updateTop();
    m_shown = true;
    // The screen can appear many times, but the observers are added only once, or each return
    // would add another reload per event. They stay in place while the screen is hidden, which is
    // why the reconnection handler checks m_shown itself.
    if (!m_observing) {
        m_observing = true;
        NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                        [this](const Notification&) { reloadTable(); });
        // Back after an outage, told or too short to be: what a failed reload emptied is read
        // again, instead of staying empty until the screen is opened anew.
        connect(&QVCore::sharedCore().connectionWatch(), &ConnectionWatch::reachedAgain, this, [this] {
            // Only a failed summary sets m_reloadFailed; after a good one, a reconnection sends
            // nothing. A session is needed too, because the requests go through the core server.
            if (!m_shown || !m_reloadFailed || !QVCore::sharedCore().coreServer().hasSession())
                return;
            updatetournaments(false);
            updateArchives();
        });
    }
}

void QVXMasterPointsViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    m_shown = false;
    stopTimer();
}

bool QVXMasterPointsViewController::timerRunning() const {
    return m_timer && m_timer->isActive();
}

void QVXMasterPointsViewController::stopTimer() {
    if (m_timer)
        m_timer->stop();
}

// Asks for the summary and, when it comes, refreshes lists, tab, table, header and timer.
// showActivity holds the activity indicator for the length of the request; the reloads nobody
// asked for, from the timer or a reconnection, pass false and stay quiet.
void QVXMasterPointsViewController::updatetournaments(bool showActivity) {
    // Read before the request is sent, because the answer fills m_data. It tells tabAfterLoad
    // whether this is the opening load or a refresh under a tab the player may have chosen.
    const bool firstLoad = !m_data;
    QPointer<QVXMasterPointsViewController> self(this);
    std::optional<ActivityToken> busy;
    if (showActivity)
        busy.emplace(wc().holdActivity());
    TournamentService(QVCore::sharedCore().coreServer())
        .getFederationSummary(
            BridgeHelper::federationString(m_categoryID),
            [self, firstLoad, busy = std::move(busy)](const PEDataPtr& data, const ErrorPtr& error) mutable {
                // Released before the check on self, so that the indicator goes away even when the
                // screen has been closed in the meantime.
                if (busy)
                    busy->release();
                if (!self)
                    return;
                // Must come before the tab is chosen, since m_onGoing is read through the optional
                // there and has to hold a value. On failure the two lists become empty but m_data
                // keeps the previous summary, so the header and the instant tournament's row stay.
                self->processTournaments(data);
                self->m_reloadFailed = !data;
                if (data) {
                    self->m_data = data;
                    const int tab =
                        Lists::tabAfterLoad(int(self->m_segmentedControl->selectedIndex()), firstLoad,
                                            self->m_onGoing->size(), data->instantTournament() != nullptr);
                    self->m_segmentedControl->setSelectedIndex(tab);
                    self->reloadTable();
                    self->updateTop();
                    // The check starts afresh with the new list before the timer ticks again. Only
                    // a successful load starts the timer; after a failure there may be nothing to
                    // compare.
                    self->m_check.reset();
                    self->m_timer->start();
                    self->m_lastRankingView->setFixedHeight(data->lastTournament() ? 44 : 0);
                } else {
                    self->reloadTable();
                    if (error && error->code() == kDeprecated) {
                        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                                       error->localizedDescription(),
                                                                       L(QStringLiteral("Close")), [self] {
                                                                           // The popup may be closed after this screen has
                                                                           // gone, and going back then would leave whichever
                                                                           // screen has taken its place.
                                                                           if (self && mainScreen())
                                                                               mainScreen()->showPrevious();
                                                                       });
                    } else {
                        wc().handleError(error);
                    }
                }
                self->updateSegmentedControl();
            });
}

// Before the first answer the optionals are unset, and after one they hold a list, perhaps empty.
// updateSegmentedControl passes that difference on to tabCount, so a failure must store empty
// lists rather than reset them.
void QVXMasterPointsViewController::processTournaments(const PEDataPtr& data) {
    if (!data) {
        m_onGoing = QList<FederalTournamentPtr>();
        m_upComing = QList<FederalTournamentPtr>();
        return;
    }
    // The split uses the server's time and not the computer's, so a wrong local clock does not
    // move a tournament to the other tab.
    const auto split = Lists::split(data->tournaments(), Clock::serverNow());
    m_onGoing = split.ongoing;
    m_upComing = split.coming;
}

// Loads one page starting at offset 0, for the rows shown here. A failure is reported but leaves
// the archives already held, and their rows, as they are; m_reloadFailed is not touched.
void QVXMasterPointsViewController::updateArchives() {
    QPointer<QVXMasterPointsViewController> self(this);
    QVCore::sharedCore().starters().getArchives(
        m_categoryID, 0, Lists::kArchivesToLoad, std::nullopt,
        [self](const std::optional<Archives>& page, const ErrorPtr& error) {
            if (!self)
                return;
            if (!page) {
                wc().handleError(error);
                return;
            }
            self->m_archives = page;
            self->reloadTable();
        });
}

// Runs every second while the timer is on, and sends nothing until the check finds the list out of
// date.
void QVXMasterPointsViewController::checkTournaments() {
    // A popup over the screen (the number's editor) is what the player is using: the reload, and
    // its error, wait until it is closed, so that nothing takes its place and what is typed stays.
    if (!m_data || wc().popupShown())
        return;
    QList<FederationTournamentCheck::Tournament> list;
    // Null entries are skipped, and a tournament without an identifier is passed with an empty
    // one.
    for (const FederalTournamentPtr& t : m_data->tournaments())
        if (t)
            list.append({t->tourID().value_or(QString()), t->dateStart(), t->dateEnd(), qint32(t->status())});
    if (!m_check.needsReload(list, Clock::serverNow()))
        return;
    // Stopped before the request so that the next ticks do not send the same one again while it is
    // under way. A successful summary starts it again; after a failure it stays off until a
    // reconnection or a new appearance brings one.
    stopTimer();
    updatetournaments(false);
    updateArchives();
}

// Writes the counts into the tab titles: a count of 4 adds " (4)", and no count leaves the bare
// title. Whether the instant tournament is counted, and in which tab, is left to tabCount, which
// gets the flag for both.
void QVXMasterPointsViewController::updateSegmentedControl() {
    const bool instant = m_data && m_data->instantTournament();
    const auto title = [&](int tab, const char* key,
                           const std::optional<QList<FederalTournamentPtr>>& list) -> QString {
        const auto count =
            Lists::tabCount(tab, list ? std::optional<qsizetype>(list->size()) : std::nullopt, instant);
        return L(QLatin1String(key)) + (count ? QStringLiteral(" (%1)").arg(*count) : QString());
    };
    m_segmentedControl->updateTitleButton(title(Lists::ongoing, "ongoingMaj", m_onGoing), Lists::ongoing);
    m_segmentedControl->updateTitleButton(title(Lists::coming, "coming", m_upComing), Lists::coming);
    m_segmentedControl->updateTitleButton(L(QStringLiteral("Archives")), Lists::archives);
}

void QVXMasterPointsViewController::updateLegend() {
    // The column titles belong to the archives tab only. Elsewhere the view is both hidden and
    // given no height, so the table moves up.
    const bool shown = m_segmentedControl->selectedIndex() == Lists::archives;
    m_archivesView->setVisible(shown);
    m_archivesView->setFixedHeight(shown ? 22 : 0);
}

// Takes a new number, or none, into the summary already held, so that the header shows it without
// another request.
void QVXMasterPointsViewController::licenceSaved(const std::optional<QString>& licence) {
    if (m_data)
        m_data->setLicence(licence);
    updateTop();
}

// Without a summary the buttons stay hidden. With one, an empty number turns them into an
// invitation to enter it and to join; otherwise they show the number and lead to the federation's
// site. Titles are set before the fitting, which measures them.
void QVXMasterPointsViewController::updateTop() {
    if (m_licenseBtn) {
        const bool has = m_data != nullptr;
        // A summary reloaded from the server holds the number as sent: shown as the editor saved it.
        const QString licence = LicenceRules::shownAfterSave(
            m_data ? m_data->licence().value_or(QString()) : QString(), m_categoryID);
        m_licenseBtn->setTitle(licence.isEmpty() ? L(QStringLiteral("enterLicence")) : licence);
        m_registerLicenseBtn->setTitle(
            L(licence.isEmpty() ? QStringLiteral("becomeMember") : QStringLiteral("federationWebsite")));
        fitHeaderButton(m_licenseBtn);
        fitHeaderButton(m_registerLicenseBtn);
        m_licenseBtn->setVisible(has);
        m_registerLicenseBtn->setVisible(has);
    }
    QString text = L(QStringLiteral("lastTournamentRanking"));
    // A last tournament with 120 players adds " - 120" and the face sign; without one the text
    // stays bare, and the strip has no height anyway.
    if (m_data && m_data->lastTournament())
        text += QStringLiteral(" - %1 \u263A").arg(m_data->lastTournament()->nbTotalPlayer());
    m_lastRankingText->setText(text);
}

// Switching tabs sends no request: the table is rebuilt from the lists already held.
void QVXMasterPointsViewController::segmentedValueChanged(QVXTintedSegmentedControl*) {
    updateSegmentedControl();
    updateLegend();
    reloadTable();
}

QList<FederalTournamentPtr> QVXMasterPointsViewController::tabList() const {
    // Any tab other than the ongoing one gives the coming list, so the archives tab must be dealt
    // with before this is called, as reloadTable does. A list not loaded yet counts as empty.
    const auto& list = m_segmentedControl->selectedIndex() == Lists::ongoing ? m_onGoing : m_upComing;
    return list.value_or(QList<FederalTournamentPtr>());
}

void QVXMasterPointsViewController::reloadTable() {
    const int tab = int(m_segmentedControl->selectedIndex());
    if (tab == Lists::archives) {
        // The count is captured by the builder below while the archives are read from the member,
        // so the two must change together: whoever replaces m_archives has to reload the table
        // right after, as updateArchives does.
        const qsizetype count = archiveCount(m_archives);
        m_tableView->reload(
            Lists::archiveRows(count),
            [this, count](int row) -> QWidget* {
                auto* cell = new QWidget;
                auto* line = new QHBoxLayout(cell);
                line->setContentsMargins(30, 0, 30, 0);
                // Rows from count on are not archives. With 20 archives, rows 0 to 19 show them
                // and row 20 is the link to the full archives; with none, row 0 says so.
                if (row >= count) {
                    auto* text = plain(cell, count ? "seeMore" : "noArchives",
                                       L(count ? QStringLiteral("Archives") : QStringLiteral("NoArchives")),
                                       UIDefs::fontOfSize(15), QVColors::green());
                    text->setAlignment(Qt::AlignCenter);
                    // The list's row view repaints its cells' palettes; style sheets keep these colours.
                    text->setStyleSheet(QStringLiteral("color: %1;").arg(QVColors::green().name()));
                    line->addWidget(text);
                    return cell;
                }
                const TournamentArchivePtr archive = m_archives->archives()->at(row);
                if (!archive)
                    return cell;
                cell->setObjectName(QStringLiteral("MPArchiveCell"));
                // The selector names the cell alone, so its labels do not take the background.
                // WA_StyledBackground makes a bare widget paint it, and the ARGB form of the name
                // keeps the colour's transparency. A result still being processed, marked by -2
                // points, gets the lighter background.
                if (ArchiveRowText::shaded(*archive)) {
                    cell->setAttribute(Qt::WA_StyledBackground);
                    const QColor shade = archive->masterPoints() == -2 ? QVColors::lightBackground()
                                                                       : QVColors::QVColorMainGreenLight();
                    cell->setStyleSheet(QStringLiteral("#MPArchiveCell { background: %1; }")
                                            .arg(shade.name(QColor::HexArgb)));
                }
                // The order, the equal stretch and the side margins of 30 match the legend built
                // in initView; change them in both places, or the columns no longer stand under
                // their titles.
                for (const QString& text :
                     {ArchiveRowText::dayText(archive->date()), ArchiveRowText::rankText(*archive),
                      ArchiveRowText::resultText(*archive),
                      ArchiveRowText::pointsText(*archive, m_categoryID)})
                    line->addWidget(
                        plain(cell, "column", text, UIDefs::fontOfSize(14), QVColors::textOnBackground()), 1);
                return cell;
            },
            [count](int row) {
                if (count == 0)
                    return Lists::height(Lists::Row::noArchives);
                return Lists::height(row >= count ? Lists::Row::seeMore : Lists::Row::archive);
            },
            true);
        return;
    }
    // The instant tournament is kept outside the lists and takes the first row of the ongoing tab
    // only; in the coming tab this pointer is null.
    const FederalTournamentPtr instant =
        tab == Lists::ongoing && m_data ? m_data->instantTournament() : FederalTournamentPtr();
    const QList<FederalTournamentPtr> list = tabList();
    // With an instant tournament, row 3 is item 2 of the list; without one, it is item 3. The
    // lambdas hold their own copy of the list, so rows and heights agree even if the members are
    // replaced, and value() gives a null pointer for an index out of range.
    const int offset = instant ? 1 : 0;
    const auto at = [list, offset](int row) { return list.value(row - offset); };
    m_tableView->reload(
        int(list.size()) + offset,
        [this, instant, at](int row) -> QWidget* {
            if (instant && row == 0) {
                auto* cell = new QVXMPTournamentCell(QVXMPTournamentCell::Kind::instant, this, m_categoryID);
                cell->updateWithTournament(instant);
                return cell;
            }
            const FederalTournamentPtr t = at(row);
            // Status 4 is a cancelled tournament. The height function repeats this test, and the
            // two must stay in step or a row gets the height of another kind.
            auto* cell = new QVXMPTournamentCell(t && t->status() == 4 ? QVXMPTournamentCell::Kind::cancelled
                                                                       : QVXMPTournamentCell::Kind::scheduled,
                                                 this, m_categoryID);
            cell->updateWithTournament(t);
            return cell;
        },
        [instant, at](int row) {
            if (instant && row == 0)
                return Lists::height(Lists::Row::instant);
            const FederalTournamentPtr t = at(row);
            if (t && t->status() == 4)
                return Lists::height(Lists::Row::cancelled);
            // Reached only for a tournament that is not cancelled: a special or endowed one needs
            // a taller kind of row for its band, and a cancelled one keeps its own height even if
            // it is special.
            if (t && (t->special() || t->endowed()))
                return Lists::height(Lists::Row::banded);
            return Lists::height(Lists::Row::plain);
        },
        false);
}

// Only the archives react to a click on the row; in the other tabs the cells act through their own
// buttons. Depending on the archive, the click opens a notice, the result or the game table.
void QVXMasterPointsViewController::rowSelected(int row) {
    if (m_segmentedControl->selectedIndex() != Lists::archives)
        return;
    const qsizetype count = archiveCount(m_archives);
    // The row after the last archive opens the full list. When there are no archives, row 0 meets
    // the same test, which also keeps the indexing below within the list.
    if (row >= count) {
        onArchives();
        return;
    }
    const TournamentArchivePtr archive = m_archives->archives()->at(row);
    if (!archive)
        return;
    // Cleared so that a second click on the same row counts as a new selection and is handled
    // again.
    m_tableView->clearSelection();
    QPointer<QVXMasterPointsViewController> self(this);
    // Points of -2 mean the result is still being worked out, so there is nothing to open yet; the
    // table is rebuilt once the notice is closed.
    if (archive->masterPoints() == -2) {
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("tournamentProcessing")),
                                                       L(QStringLiteral("Close")), [self] {
                                                           if (self)
                                                               self->reloadTable();
                                                       });
        return;
    }
    if (ArchiveRowText::playedDeals(*archive) > 0) {
        if (MainScreen* main = mainScreen())
            main->showTournamentArchive(archive, nullptr);
        return;
    }
    // Reached when no deal has been played: instead of a result, the tournament is asked for so
    // that it can be played. The lambda is mutable because it releases the activity, and does so
    // before looking at self.
    ArchiveRowText::play(QVCore::sharedCore().starters(), m_categoryID, *archive, std::nullopt,
                         [self, busy = wc().holdActivity()](const std::optional<TableTournament>& answer,
                                                            const ErrorPtr& error) mutable {
                             busy.release();
                             if (!self)
                                 return;
                             // An answer without a table cannot be opened and is handled as a
                             // failure.
                             if (!answer || !answer->table()) {
                                 wc().handleError(error);
                                 return;
                             }
                             GameTableOpening::show(*answer);
                         });
}

// Opens the federation's address from the summary. Categories 13, 14 and 27 first show a message
// and open it only if the player agrees; for category 20 the click does nothing; the others open
// it at once.
void QVXMasterPointsViewController::onRegisterLicense() {
    if (!m_data || !m_data->federationURL())
        return;
    const QUrl url(*m_data->federationURL());
    QPointer<QVXMasterPointsViewController> self(this);
    // The address is copied, as the popup may be answered after m_data has been replaced, and self
    // is checked again because the screen may have closed by then.
    const auto open = [self, url] {
        if (!self)
            return;
        if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreen()))
            main->openURLInBrowser(url);
    };
    QString message;
    if (m_categoryID == 13)
        message = L(QStringLiteral("FSBRegisterMessage"));
    else if (m_categoryID == 14)
        message = L(QStringLiteral("NBFRegisterMessage"));
    else if (m_categoryID == 27)
        message = L(QStringLiteral("PBURegisterMessage"));
    if (m_categoryID == 20)
        return;
    if (message.isEmpty()) {
        open();
        return;
    }
    QVXPopupManager::sharedManager().showChoicePopup(L(QStringLiteral("Information")), message,
                                                     L(QStringLiteral("becomeMember")),
                                                     L(QStringLiteral("Close")), open, {});
}

void QVXMasterPointsViewController::editLicense() {
    if (!m_data)
        return;
    // The editor is given the summary held at this moment. checkTournaments waits while a popup is
    // shown, so the timer does not replace that summary during the typing.
    QVXPopupManager::sharedManager().showPopup(
        new QVXMPLicenseEditorViewController(m_categoryID, m_data, this));
}

void QVXMasterPointsViewController::onArchives() {
    if (MainScreen* main = mainScreen())
        main->showViewController(
            ScreenFactory::create(QStringLiteral("QVXArchiveViewController"), CategorySetup{m_categoryID}));
}

void QVXMasterPointsViewController::onRankings() {
    if (MainScreen* main = mainScreen())
        main->showRankingsWithCategoryID(m_categoryID, QStringLiteral("CURRENT_PERIOD"));
}

void QVXMasterPointsViewController::onLastTournamentRanking() {
    MainScreen* main = mainScreen();
    if (!m_data || !m_data->lastTournament() || !main)
        return;
    // The ranking opens with the tournament's own category, not with the one this screen was made
    // for. The factory may return null, in which case nothing is shown.
    const TournamentPtr& last = m_data->lastTournament();
    if (QVXViewController* screen = ScreenFactory::create(TournamentRankingScreen::kScreenClass,
                                                          TournamentRankingSetup{last, last->categoryID()}))
        main->showViewController(screen);
}

} // namespace qv
