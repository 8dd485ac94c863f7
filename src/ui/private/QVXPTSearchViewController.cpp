/*
 * Searches private tournaments by text and by filters and shows the results page by page. Typing
 * restarts a short timer; the timer, the Return key and the search button all lead to runSearch,
 * which either clears the table with a message or goes on to reloadResults. The table then asks
 * loadSearchPage for a page, and that method reads the search text and m_filters at that moment,
 * so a filter must be stored before a reload is requested. A reload requested during a load is
 * remembered in m_reloadWaiting and made when the load finishes. Selecting a row opens its
 * tournament if it has started.
 */
#include "ui/private/QVXPTSearchViewController.h"

#include "calls/TournamentService.h"
#include "model/EnvInfo.h"
#include "platform/ActivityToken.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "private/PTTournamentRows.h"
#include "session/QVCore.h"
#include "shell/PagedWindow.h"
#include "ui/kit/ComboBoxExtensions.h"
#include "ui/kit/ComboListInWindow.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/PTAccess.h"
#include "ui/private/PTArt.h"
#include "ui/private/PTScreens.h"
#include "ui/private/QVXPTTournamentCell.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PrivateTournamentSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace qv {

namespace {

// kCell is used twice in initView, to register the cell's factory and to tie the column to it;
// both uses must name the same cell.
const QString kColumn = QStringLiteral("Column1");
const QString kCell = QStringLiteral("QVXPTTournamentCell");
constexpr int kRowHeight = 76;
// Below this width the four filters go two by two.
constexpr int kNarrowWidth = 760;

// Built hidden, like the captions, until onFilter reveals them. The icon size of 30 by 21 is the
// size updateFilterButtons scales the flag to, so change the two together.
QPushButton* makeFilterButton(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(UIDefs::fontOfSize(16));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumSize(140, 34);
    b->setIconSize(QSize(30, 21));
    b->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: transparent; border: 1px solid white;"
                       " border-radius: 6px; padding: 2px 10px; }"
                       "QPushButton:disabled { color: rgba(255, 255, 255, 128); }"
                       "QPushButton:hover { background: rgba(255, 255, 255, 30); }"));
    b->hide();
    return b;
}

QLabel* caption(QWidget* parent, const QString& key) {
    auto* label = new QLabel(L(key), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UIDefs::fontOfSize(18));
    label->setAlignment(Qt::AlignCenter);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, Qt::white);
    label->hide();
    return label;
}

} // namespace

// No widget exists yet: initView creates them. Methods that can run before it, such as resizeEvent
// and viewWillDisappear, therefore check their pointers first.
QVXPTSearchViewController::QVXPTSearchViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXPTSearchViewController::~QVXPTSearchViewController() {
    std::puts("QVXPTSearchVC Deinit");
}

void QVXPTSearchViewController::initView() {
    // The result is dereferenced at once, so kCategory has to be a category that has a colour.
    const QColor category = *UIDefs::colorForCategory(kCategory, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bgHeader = new QWidget(this);
    m_bgHeader->setObjectName(QStringLiteral("bgHeader"));
    m_bgHeader->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_bgHeader, QPalette::Window, category);
    auto* header = new QVBoxLayout(m_bgHeader);
    header->setContentsMargins(20, 10, 20, 14);
    header->setSpacing(10);
    m_titleLabel = new QLabel(L(QStringLiteral("accessPrivateTournaments")), m_bgHeader);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    header->addWidget(m_titleLabel);

    // The search field and its button share one white box.
    auto* searchBox = new QWidget(m_bgHeader);
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBox->setAttribute(Qt::WA_StyledBackground);
    // The selector ties the rule to this object name. Without it the field and the button inside
    // would take the white rounded background too, and renaming the object would lose the style.
    searchBox->setStyleSheet(QStringLiteral("#searchBox { background: white; border-radius: 6px; }"));
    searchBox->setMaximumWidth(700);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(10, 2, 4, 2);
    m_searchBar = new QLineEdit(searchBox);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setFont(UIDefs::fontOfSize(16));
    m_searchBar->setPlaceholderText(L(QStringLiteral("PTSearchPlaceholder")));
    m_searchBar->setFrame(false);
    m_searchBar->setClearButtonEnabled(true);
    // The whole placeholder shows, with the clear button's room after it.
    m_searchBar->setMinimumWidth(
        QFontMetrics(m_searchBar->font()).horizontalAdvance(m_searchBar->placeholderText()) + 40);
    searchRow->addWidget(m_searchBar, 1);
    m_searchBtn = new QVXRoundedButton(searchBox);
    m_searchBtn->setObjectName(QStringLiteral("searchBtn"));
    m_searchBtn->setTitle(L(QStringLiteral("search")));
    m_searchBtn->setFont(UIDefs::buttonFontSmall());
    m_searchBtn->setTitleColor(category);
    m_searchBtn->setRadius(0);
    m_searchBtn->setColor(Qt::transparent);
    m_searchBtn->setDrawShadow(false);
    // Disabled while the field is empty; textDidChange decides again at each change of the text.
    m_searchBtn->setEnabled(false);
    m_searchBtn->titleAutoWidthWithPadding(20);
    m_searchBtn->setFixedHeight(34);
    searchRow->addWidget(m_searchBtn);

    m_filterButton = new QVXRoundedButton(m_bgHeader);
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    m_filterButton->setTitle(L(QStringLiteral("Filter")));
    m_filterButton->setFont(UIDefs::fontOfSize(18));
    m_filterButton->setColor(Qt::white);
    m_filterButton->setTitleColor(QVColors::textOnBackground());
    m_filterButton->setCommon(true);
    m_filterButton->titleAutoWidthWithPadding(30);
    m_filterButton->setFixedHeight(38);

    auto* searchLine = new QHBoxLayout;
    searchLine->setSpacing(12);
    searchLine->addStretch(1);
    searchLine->addWidget(searchBox, 4);
    searchLine->addWidget(m_filterButton);
    searchLine->addStretch(1);
    header->addLayout(searchLine);

    // The four filters, revealed once.
    m_lblDeals = caption(m_bgHeader, QStringLiteral("dealNumber"));
    m_lblCountry = caption(m_bgHeader, QStringLiteral("Country"));
    m_lblRankings = caption(m_bgHeader, QStringLiteral("Scoring"));
    m_lblAccess = caption(m_bgHeader, QStringLiteral("tournamentAccess"));
    m_btnDeals = makeFilterButton(m_bgHeader, "btnDeals");
    m_btnCountry = makeFilterButton(m_bgHeader, "btnCountry");
    m_btnRankings = makeFilterButton(m_bgHeader, "btnRankings");
    m_btnAccess = makeFilterButton(m_bgHeader, "btnAccess");
    m_countryBox = new QComboBox(m_bgHeader);
    m_countryBox->setObjectName(QStringLiteral("countryBox"));
    m_countryBox->setMaxVisibleItems(20);
    // Only its list is seen, below the country button, and inside the window.
    m_countryBox->setFixedSize(1, 1);
    ComboListInWindow::install(m_countryBox, m_btnCountry);
    m_filterGrid = new QGridLayout;
    m_filterGrid->setHorizontalSpacing(16);
    m_filterGrid->setVerticalSpacing(4);
    // The filters use columns 1 to 4, and the equal stretches in 0 and 5 keep them centred.
    m_filterGrid->setColumnStretch(0, 1);
    m_filterGrid->setColumnStretch(5, 1);
    // Needs the captions, the buttons and the country box to exist already. The wide arrangement
    // is a starting point that resizeEvent corrects once the real width is known.
    layoutFilters(false);
    header->addLayout(m_filterGrid);
    column->addWidget(m_bgHeader);

    m_topSeparator = new QWidget(this);
    m_topSeparator->setObjectName(QStringLiteral("topSeparator"));
    m_topSeparator->setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps the border off the favourites button inside.
    m_topSeparator->setStyleSheet(
        QStringLiteral("#topSeparator { background: %1; border: 1px solid %2; }")
            .arg(QVColors::lightBackground().name(), QVColors::outlineGrey().name()));
    auto* favRow = new QHBoxLayout(m_topSeparator);
    favRow->setContentsMargins(20, 4, 20, 4);
    favRow->addStretch(1);
    m_btnFavorite = new QPushButton(m_topSeparator);
    m_btnFavorite->setObjectName(QStringLiteral("btnFavorite"));
    m_btnFavorite->setText(L(QStringLiteral("favorites")));
    m_btnFavorite->setFont(UIDefs::fontOfSize(16));
    m_btnFavorite->setFlat(true);
    m_btnFavorite->setCursor(Qt::PointingHandCursor);
    m_btnFavorite->setIconSize(QSize(22, 22));
    m_btnFavorite->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
            .arg(QVColors::textOnBackground().name()));
    favRow->addWidget(m_btnFavorite);
    column->addWidget(m_topSeparator);

    m_tableView = new QVXTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // The screen serves the table itself: configureCell fills the rows and
    // tableViewSelectionDidChange reacts to a selection. Both are set before initialize is called.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->initialize();
    m_tableView->setSelectionColor(QVColors::lightBackground());
    m_tableView->setDefaultRowHeight(kRowHeight);
    m_tableView->setColumnIdentifiers({kColumn});
    m_tableView->registerCell(kCell, [] { return new QVXPTTournamentCell; });
    m_tableView->addKey(kKey, {{kColumn, kCell}}, QHash<QString, QString>{{kColumn, QString()}},
                        L(QStringLiteral("No results...")), QVColors::textOnBackground());
    // If the screen has gone, the completion is still called, with no list, so that the load ends
    // instead of staying open.
    const QPointer<QVXPTSearchViewController> self(this);
    m_tableView->setLoadingBlock(
        [self](qint64 offset, qint64 count, PagedWindow::Completion completion) {
            if (!self) {
                completion(std::nullopt, 0, 0, QVariant());
                return;
            }
            self->loadSearchPage(offset, count, completion);
        },
        kKey);
    m_tableView->selectKey(kKey);
    // Queued, so that reloadResults runs after the code that emitted the signal has returned, and
    // not in the middle of the paged window's own work. This is the other half of m_reloadWaiting:
    // without it a postponed reload would not be made.
    connect(
        m_tableView->pagedWindow(), &PagedWindow::loadFinished, this,
        [this] {
            if (m_reloadWaiting)
                reloadResults();
        },
        Qt::QueuedConnection);
    column->addWidget(m_tableView, 1);

    setupCountryBox();
    updateFavoriteIcon();

    // Created before textChanged is connected, because textDidChange uses the timer without a
    // check.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(PTSearchRules::kDelayMs);
    connect(m_timer, &QTimer::timeout, this, &QVXPTSearchViewController::timerFired);
    connect(m_searchBar, &QLineEdit::textChanged, this, &QVXPTSearchViewController::textDidChange);
    connect(m_searchBar, &QLineEdit::returnPressed, this, &QVXPTSearchViewController::onSearchBtn);
    connect(m_searchBtn, &QAbstractButton::clicked, this, &QVXPTSearchViewController::onSearchBtn);
    connect(m_filterButton, &QAbstractButton::clicked, this, &QVXPTSearchViewController::onFilter);
    connect(m_btnDeals, &QAbstractButton::clicked, this, &QVXPTSearchViewController::onBtnDeals);
    connect(m_btnRankings, &QAbstractButton::clicked, this, &QVXPTSearchViewController::onBtnRankings);
    connect(m_btnAccess, &QAbstractButton::clicked, this, &QVXPTSearchViewController::onBtnAccess);
    connect(m_btnCountry, &QAbstractButton::clicked, this, &QVXPTSearchViewController::onBtnCountry);
    // activated is emitted when the user picks an entry, not when the code sets the index. The
    // country preselected by setupCountryBox therefore does not become a filter.
    connect(m_countryBox, &QComboBox::activated, this, &QVXPTSearchViewController::onCountryBox);
    connect(m_btnFavorite, &QAbstractButton::clicked, this, &QVXPTSearchViewController::onBtnfavorite);
}

// Each caption sits directly above its button. In the narrow form the third filter, i = 2, gets
// row 2 and column 1 with its button in row 3, and the fourth goes to column 2 beside it. In the
// wide form the same two take columns 3 and 4 of rows 0 and 1.
void QVXPTSearchViewController::layoutFilters(bool narrow) {
    m_narrowFilters = narrow;
    const QList<QPair<QLabel*, QPushButton*>> filters = {{m_lblDeals, m_btnDeals},
                                                         {m_lblCountry, m_btnCountry},
                                                         {m_lblRankings, m_btnRankings},
                                                         {m_lblAccess, m_btnAccess}};
    // Four side by side, or two by two when the window is too narrow for them.
    for (int i = 0; i < filters.size(); ++i) {
        m_filterGrid->removeWidget(filters[i].first);
        m_filterGrid->removeWidget(filters[i].second);
        const int row = narrow ? 2 * (i / 2) : 0;
        const int column = narrow ? 1 + i % 2 : 1 + i;
        m_filterGrid->addWidget(filters[i].first, row, column);
        m_filterGrid->addWidget(filters[i].second, row + 1, column);
    }
    m_filterGrid->removeWidget(m_countryBox);
    // Column 2 is the country filter's in both arrangements, and row 4 lies below the last button
    // row of either, so the box needs no case of its own.
    m_filterGrid->addWidget(m_countryBox, 4, 2, Qt::AlignLeft | Qt::AlignTop);
}

void QVXPTSearchViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // The filters are placed again only when the width crosses the limit: 759 is narrow, 760 is
    // wide. Other resizes leave the grid alone.
    if (m_filterGrid && (width() < kNarrowWidth) != m_narrowFilters)
        layoutFilters(width() < kNarrowWidth);
}

// The view has to be loaded first, since the two calls after it use the table and the buttons. The
// results are requested again at each appearance, not just the first.
void QVXPTSearchViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    reloadResults();
    updateFilterButtons();
}

// Stops a search still waiting for its delay, which would otherwise start while the screen is not
// shown.
void QVXPTSearchViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    if (m_timer)
        m_timer->stop();
}

void QVXPTSearchViewController::setupCountryBox() {
    m_countryBox->setFont(UIDefs::fontOfSize(16));
    m_countryBox->clear();
    const PTSearchRules::Countries countries = PTSearchRules::countries(
        EnvInfo::sharedEnvInfo().getCountryArray(), &PTSearchRules::countryName, EnvInfo::getCountryCode());
    // onCountryBox and updateFilterButtons read this list with the box's own index, so it must
    // line up with the box, including the All entry at 0. Box entry 3, for instance, shows
    // names[2] and reads the code at position 3.
    m_sortedCountryCodes = countries.sortedCountryCodes;
    m_countryBox->addItem(L(QStringLiteral("All")));
    // The bold font takes its size from the box's font, which is why setFont comes first.
    m_countryBox->setItemData(
        0, QVariant::fromValue(UIDefs::boldFontOfSize(float(m_countryBox->font().pixelSize()))),
        Qt::FontRole);
    m_countryBox->setItemData(0, int(Qt::AlignCenter), Qt::TextAlignmentRole);
    m_countryBox->setItemData(0, QVariant::fromValue(QVColors::textOnBackground()), Qt::ForegroundRole);
    for (const QString& name : countries.names)
        m_countryBox->addItem(name);
    // Shown, not applied: the filter starts with every country.
    if (countries.selectedIndex > 0)
        m_countryBox->setCurrentIndex(countries.selectedIndex);
}

void QVXPTSearchViewController::updateFavoriteIcon() {
    m_btnFavorite->setIcon(PTArt::named(favoriteImageName(), QSizeF(22, 22)));
}

QString QVXPTSearchViewController::favoriteImageName() const {
    return m_filters.favorite ? QStringLiteral("icon-filter-on") : QStringLiteral("icon-filter-off");
}

// The pending timer is stopped so that the same text is not searched a second time when the delay
// ends.
void QVXPTSearchViewController::onSearchBtn() {
    if (m_timer)
        m_timer->stop();
    runSearch();
}

void QVXPTSearchViewController::timerFired() {
    runSearch();
}

// The delay counts from the last change, so several letters typed less than kDelayMs apart lead to
// one search. The button does not wait and is updated with each change.
void QVXPTSearchViewController::textDidChange() {
    m_timer->stop();
    m_timer->start();
    m_searchBtn->setEnabled(PTSearchRules::searchButtonEnabled(m_searchBar->text()));
}

void QVXPTSearchViewController::runSearch() {
    const QString key = m_tableView->getKey();
    switch (PTSearchRules::searchAction(m_searchBar->text())) {
    case PTSearchRules::Action::noResults:
        // A reload still waiting is dropped here and in the next case; otherwise the end of the
        // running load would start it and fill the table that was just emptied.
        m_reloadWaiting = false;
        m_tableView->updateNoResultText(L(QStringLiteral("No results...")), key);
        m_tableView->clearKey(key);
        m_tableView->setBackgroundViewVisible(true);
        break;
    case PTSearchRules::Action::tooShort:
        m_reloadWaiting = false;
        m_tableView->updateNoResultText(
            LF(QStringLiteral("mincharacters"), qint64(PTSearchRules::kMinSearch)), key);
        m_tableView->clearKey(key);
        m_tableView->setBackgroundViewVisible(true);
        break;
    case PTSearchRules::Action::load:
        // Put back before loading, because an earlier short text may have left the mincharacters
        // message, which would then be shown for a search that finds nothing.
        m_tableView->updateNoResultText(L(QStringLiteral("No results...")), key);
        reloadResults();
        break;
    }
}

// Appearing and changing a filter come here directly, without the text check of runSearch. Several
// requests during one load set the same flag and end in a single reload, which uses the text and
// filters as they are by then.
void QVXPTSearchViewController::reloadResults() {
    // The paged table skips a load while the key loads: the newest one waits for it instead.
    if (m_tableView->isLoadingForKey(kKey)) {
        m_reloadWaiting = true;
        return;
    }
    m_reloadWaiting = false;
    // Starts from the first row, as positions in the old results mean nothing in the new ones.
    m_tableView->loadAround(0);
}

void QVXPTSearchViewController::loadSearchPage(
    qint64 offset, qint64 count,
    const std::function<void(const std::optional<QVariantList>&, qint64, qint64, const QVariant&)>& done) {
    // Built for each page from the current text and filters, not kept from the start of the
    // search.
    const PTSearchRules::Request r = PTSearchRules::request(m_searchBar->text(), m_filters);
    TournamentService(QVCore::sharedCore().coreServer())
        .listPrivateTournamentsWithSearch(
            r.search, r.nbDeals, r.rankingType, r.accessRule, r.countryCode, offset, count, r.favorite,
            [done](const std::optional<QList<PrivateTournamentPtr>>& runs, qint64 at, qint64 total,
                   const ErrorPtr& error) {
                if (!runs) {
                    // The load is ended before the error is shown, so the table is not left
                    // loading while the message is up. A failure that brings no error object ends
                    // the load without a message.
                    done(std::nullopt, 0, 0, QVariant());
                    if (error)
                        QVXMainWindowController::wController().handleError(error);
                    return;
                }
                QVariantList items;
                for (const PrivateTournamentPtr& run : *runs)
                    items.append(QVariant::fromValue(run));
                done(items, at, total, items);
            });
}

// The filter button hides itself and nothing here shows it again, so the filters stay visible for
// the life of the screen. The list type is written out because labels and buttons have no common
// type the compiler could deduce.
void QVXPTSearchViewController::onFilter() {
    m_filterButton->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblDeals, m_lblCountry, m_lblRankings, m_lblAccess,
                                                      m_btnDeals, m_btnCountry, m_btnRankings, m_btnAccess})
        w->show();
}

// Shared by the deals, scoring and access filters: each entry has a localization key and a
// function that writes the chosen value into the filters. The function is copied into the handler,
// because the caller's list is gone by the time the player clicks.
void QVXPTSearchViewController::showEntries(const QList<Entry>& entries, QWidget* sender) {
    auto* popup = new QVXPopupBasic;
    popup->popoverBtnListAspect();
    const QPointer<QVXPTSearchViewController> self(this);
    QList<QVXPopupButtonDataPtr> buttons;
    for (const Entry& entry : entries)
        buttons << QVXPopupButtonData::make(
            L(entry.key),
            [self, choose = entry.choose](QVXRoundedButton*) {
                if (!self)
                    return;
                // The order matters: the filter is stored first since the reload reads it, and
                // updateFilterButtons comes last, which renews the titles and also closes this
                // popover.
                choose(self->m_filters);
                self->reloadResults();
                self->updateFilterButtons();
            },
            QVColors::buttonGrey(), Qt::white);
    buttons << QVXPopupButtonData::make(
        L(QStringLiteral("Cancel")),
        [](QVXRoundedButton*) { QVXMainWindowController::wController().closePopover(); }, QVColors::red(),
        Qt::white);
    popup->btnStaticDatas = buttons;
    m_popover = popup;
    QVXMainWindowController::wController().showPopover(popup, sender, false);
}

void QVXPTSearchViewController::onBtnDeals() {
    QList<Entry> entries;
    for (const PTSearchRules::Choice& c : PTSearchRules::dealsChoices()) {
        // A choice with an invalid value means no restriction: it stores nullopt, which clears the
        // filter. The value is captured by copy, so each entry keeps its own.
        const std::optional<QString> v =
            c.value.isValid() ? std::optional<QString>(c.value.toString()) : std::nullopt;
        entries.append({c.key, [v](PTSearchRules::Filters& f) { f.deals = v; }});
    }
    showEntries(entries, m_btnDeals);
}

void QVXPTSearchViewController::onBtnRankings() {
    QList<Entry> entries;
    for (const PTSearchRules::Choice& c : PTSearchRules::rankingsChoices()) {
        // Works as for the deals, but the scoring filter holds a number, not a string.
        const std::optional<qint64> v =
            c.value.isValid() ? std::optional<qint64>(c.value.toLongLong()) : std::nullopt;
        entries.append({c.key, [v](PTSearchRules::Filters& f) { f.rankings = v; }});
    }
    showEntries(entries, m_btnRankings);
}

void QVXPTSearchViewController::onBtnAccess() {
    QList<Entry> entries;
    for (const PTSearchRules::Choice& c : PTSearchRules::accessChoices()) {
        const std::optional<QString> v =
            c.value.isValid() ? std::optional<QString>(c.value.toString()) : std::nullopt;
        entries.append({c.key, [v](PTSearchRules::Filters& f) { f.access = v; }});
    }
    showEntries(entries, m_btnAccess);
}

// Opens the list of the tiny combo box in place of a popover; the choice comes back through
// onCountryBox.
void QVXPTSearchViewController::onBtnCountry() {
    ComboBoxExtensions::setExpanded(m_countryBox, true);
}

// Entry 0, All, clears the filter, and so does any index without a code. With four codes, entries
// 1 to 3 set a country, and 0, -1 or 4 reset it.
void QVXPTSearchViewController::onCountryBox() {
    const int i = m_countryBox->currentIndex();
    if (i > 0 && i < m_sortedCountryCodes.size())
        m_filters.country = m_sortedCountryCodes.at(i);
    else
        m_filters.country.reset();
    reloadResults();
    updateFilterButtons();
}

// The favourites switch has its own icon and is not among the titles renewed by
// updateFilterButtons, so the icon is updated here.
void QVXPTSearchViewController::onBtnfavorite() {
    m_filters.favorite = !m_filters.favorite;
    updateFavoriteIcon();
    reloadResults();
}

void QVXPTSearchViewController::paintFilterButton(QPushButton* button,
                                                  const std::optional<QString>& titleKey) {
    // A value the filter does not list keeps the title the button had.
    if (titleKey)
        button->setText(L(*titleKey) + PTSearchRules::kDown);
}

// Brings the four buttons in line with m_filters, and closes any open popover at the end, which is
// how the lists of showEntries disappear after a choice.
void QVXPTSearchViewController::updateFilterButtons() {
    paintFilterButton(m_btnDeals, PTSearchRules::dealsTitleKey(m_filters.deals));
    paintFilterButton(m_btnRankings, PTSearchRules::rankingsTitleKey(m_filters.rankings));
    paintFilterButton(m_btnAccess, PTSearchRules::accessTitleKey(m_filters.access));
    if (!m_filters.country) {
        // The flag of an earlier country has to be removed explicitly; setting the text alone
        // would leave it beside All.
        m_btnCountry->setIcon(QIcon());
        m_btnCountry->setText(L(QStringLiteral("All")) + PTSearchRules::kDown);
    } else {
        // The flag comes from the box's index and the name from the stored filter. They agree
        // because onCountryBox sets the filter from that same index; code that sets
        // m_filters.country elsewhere must move the box as well.
        const int i = m_countryBox->currentIndex();
        const QString code =
            i >= 0 && i < m_sortedCountryCodes.size() ? m_sortedCountryCodes.at(i) : QString();
        m_btnCountry->setIcon(FlagViewX::imageForCountry(code).scaled(QSize(30, 21), Qt::IgnoreAspectRatio,
                                                                      Qt::SmoothTransformation));
        const QString name = PTSearchRules::countryName(*m_filters.country);
        // A code without a known name leaves the flag with the arrow alone.
        m_btnCountry->setText(name.isEmpty() ? PTSearchRules::kDown
                                             : QStringLiteral("  ") + name + PTSearchRules::kDown);
    }
    QVXMainWindowController::wController().closePopover();
}

// Gathers the runs the table holds for its current key; values that carry no run, or a null one,
// are left out, so callers need not check for null.
QList<PrivateTournamentPtr> QVXPTSearchViewController::listed() const {
    QList<PrivateTournamentPtr> out;
    for (const QVariant& v : m_tableView->valuesForKey(m_tableView->getKey()))
        if (const auto run = v.value<PrivateTournamentPtr>())
            out.append(run);
    return out;
}

// The signal is sent only if the rule reports at least one run for this id. When the tournament is
// not in the list, the table is left as it is.
void QVXPTSearchViewController::updateFavorite(bool favorite, const QString& propertiesID) {
    if (PTSearchRules::updateFavorite(listed(), favorite, propertiesID) > 0)
        Q_EMIT m_tableView->pagedWindow()->reloadRequested();
}

// A cell of another type or an item without a run is ignored, and the cell then keeps its previous
// content. The row also receives this screen, which it needs for its own actions.
void QVXPTSearchViewController::configureCell(QWidget* cell, const QVariant& item, const QString&,
                                              const QString&, qint64, QVXTableView*) {
    auto* row = qobject_cast<QVXPTTournamentCell*>(cell);
    const PrivateTournamentPtr run = item.value<PrivateTournamentPtr>();
    if (!row || !run)
        return;
    row->setupWithTournament(run);
    row->setVc(this);
}

void QVXPTSearchViewController::selectRow(int row) {
    m_tableView->selectRow(row);
}

void QVXPTSearchViewController::tableViewSelectionDidChange(QVXTableView* tableView) {
    const QModelIndexList rows = tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row = rows.first().row();
    // Read before the selection is cleared and kept in its own pointer, so the steps below no
    // longer depend on the selection. An index outside the table leaves it null and nothing opens.
    PrivateTournamentPtr run;
    if (row >= 0 && row < tableView->numberOfRows())
        run = tableView->objectAtIndex(row, kKey).value<PrivateTournamentPtr>();
    // Cleared, so that the same row opens again.
    tableView->clearSelection();
    // Whether the tournament has started is judged by the server's time, not the player's clock.
    // One that starts later is deselected and does not open.
    if (!run || !PTTournamentRows::hasStarted(run->startDate(), Clock::serverNow()))
        return;
    PTAccess::open(run, this);
}

} // namespace qv
