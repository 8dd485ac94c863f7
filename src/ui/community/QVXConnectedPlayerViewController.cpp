/*
 * Lists connected players in a paged table, filtered by series, country and friendship, under a
 * title with their total number. The constructor stores the filters, and initView turns them into
 * filter bars and sets up the table. The table asks loadPage for a range of rows, the answer goes
 * back through the completion, and configureCell fills one cell at a time from a player record.
 * Choosing another series or country sets the member and reloads from row 0, since loadPage reads
 * the filters from the members on each call.
 */
#include "ui/community/QVXConnectedPlayerViewController.h"

#include "calls/PlayerService.h"
#include "community/PlayerListRules.h"
#include "model/EnvInfo.h"
#include "model/LocaleText.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/ConnectedPlayer.h"
#include "session/QVCore.h"
#include "ui/community/ListColumn.h"
#include "ui/community/QVXPopupSeriesBids.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarCell.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXClickableTextField.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXPseudoCell.h"
#include "ui/kit/QVXSerieView.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTableViewCell.h"
#include "ui/kit/TableCells.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXPopupManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kAvatarColumn = QStringLiteral("Column1");
const QString kPseudoColumn = QStringLiteral("PseudoColumn");
const QString kSerieColumn = QStringLiteral("SerieColumn");
constexpr int kCellMargin = 6;
constexpr int kBarHeight = 44;

QWidget* serieCell() {
    auto* cell = new QVXTableViewCell;
    auto* badge = new QVXSerieView(cell);
    // configureCell finds the badge by this name, so the two strings have to stay the same.
    badge->setObjectName(QStringLiteral("serie"));
    badge->setFixedSize(30, 30);
    TableCells::row(cell, kCellMargin)->addWidget(badge, 0, Qt::AlignCenter);
    return cell;
}

} // namespace

QVXConnectedPlayerViewController::QVXConnectedPlayerViewController(const ConnectedPlayerSetup& setup,
                                                                   QWidget* parent)
    : QVXViewController(parent)
    , m_type(setup.type)
    , m_serie(setup.serie)
    , m_countryCode(setup.countryCode)
    , m_myFriends(setup.myFriends) {}

QVXConnectedPlayerViewController::~QVXConnectedPlayerViewController() {
    // Our series popup must not outlive the list it filters.
    if (m_seriesPopup)
        QVXPopupManager::sharedManager().closePopover();
}

void QVXConnectedPlayerViewController::initView() {
    NotificationCenter::defaultCenter().addObserver(
        kWindowDidResize, this, [this](const Notification&) { updateTableViewFrame(false); });
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    // Has to come before the bars are built, because whether m_serie is still set afterwards
    // decides if the series bar is shown.
    m_serie = PlayerListRules::seriesFilter(m_serie);

    QVBoxLayout* column = nullptr;
    m_column = ListColumn::make(this, &column);
    column->setSpacing(6);

    m_pageTitle = new QLabel(m_column);
    m_pageTitle->setObjectName(QStringLiteral("pageTitle"));
    m_pageTitle->setTextFormat(Qt::PlainText);
    m_pageTitle->setFont(UIDefs::boldFontOfSize(16));
    m_pageTitle->setAlignment(Qt::AlignCenter);
    ViewUtils::setPaletteColor(m_pageTitle, QPalette::WindowText, QVColors::textOnBackground());
    column->addWidget(m_pageTitle);

    // The country bar: the flag and the list of the locale's countries.
    m_comboBoxView = new QWidget(m_column);
    m_comboBoxView->setObjectName(QStringLiteral("comboBoxView"));
    auto* countryRow = new QHBoxLayout(m_comboBoxView);
    countryRow->setContentsMargins(8, 4, 8, 4);
    m_flagView = new FlagViewX(m_comboBoxView);
    m_flagView->setObjectName(QStringLiteral("flagView"));
    m_flagView->setBorder(true);
    m_flagView->setFixedSize(36, 24);
    m_comboBox = new QComboBox(m_comboBoxView);
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setFont(UIDefs::fontOfSize(14));
    countryRow->addWidget(m_flagView);
    countryRow->addWidget(m_comboBox, 1);
    column->addWidget(m_comboBoxView);

    // The series bar: the badge of the series filtered on, which opens the selector.
    m_comboBidView = new QWidget(m_column);
    m_comboBidView->setObjectName(QStringLiteral("comboBidView"));
    auto* serieRow = new QHBoxLayout(m_comboBidView);
    serieRow->setContentsMargins(8, 0, 8, 0);
    serieRow->setSpacing(4);
    m_comboBidButton = new QPushButton(m_comboBidView);
    m_comboBidButton->setObjectName(QStringLiteral("comboBidButton"));
    m_comboBidButton->setFlat(true);
    m_comboBidButton->setIconSize(QSize(QVXPopupSeriesBids::kBadgeSide, QVXPopupSeriesBids::kBadgeSide));
    m_comboBidButton->setFixedSize(QVXPopupSeriesBids::kBadgeSide + 4, QVXPopupSeriesBids::kBadgeSide + 4);
    m_comboBidButton->setCursor(Qt::PointingHandCursor);
    connect(m_comboBidButton, &QPushButton::clicked, this, [this] { comboBidModified(m_comboBidButton); });
    m_comboBidLabel = new QVXClickableTextField(m_comboBidView);
    m_comboBidLabel->setObjectName(QStringLiteral("comboBidLabel"));
    m_comboBidLabel->setTextFormat(Qt::PlainText);
    m_comboBidLabel->setText(QStringLiteral("\u25BC"));
    ViewUtils::setPaletteColor(m_comboBidLabel, QPalette::WindowText, QVColors::textOnBackground());
    const QPointer<QVXConnectedPlayerViewController> self(this);
    // The small triangle passes the badge button as sender, so the selector opens at the same
    // place whichever of the two is clicked.
    m_comboBidLabel->setClickHandler([self](QVXClickableTextField*) {
        if (self)
            self->comboBidModified(self->m_comboBidButton);
    });
    serieRow->addStretch(1);
    serieRow->addWidget(m_comboBidButton);
    serieRow->addWidget(m_comboBidLabel);
    serieRow->addStretch(1);
    column->addWidget(m_comboBidView);

    if (!m_serie) {
        m_comboBidView->hide();
        m_comboBidView->setFixedHeight(0);
    } else {
        // Gives 48 pixels, four more than the country bar.
        m_comboBidView->setFixedHeight(kBarHeight + 4);
    }
    // The bar depends on the country code the list was opened with. countryFilter is applied only
    // below, after the combo box has its entries.
    if (m_countryCode) {
        configureComboBox();
        m_comboBoxView->setFixedHeight(kBarHeight);
    } else {
        m_comboBox->setEnabled(false);
        m_comboBoxView->hide();
        m_comboBoxView->setFixedHeight(0);
    }
    m_countryCode = PlayerListRules::countryFilter(m_countryCode);
    // Needs both the filled code list and the filtered code, since it looks the one up in the
    // other.
    showCountry();
    // Connected only after the first choice, so filling the list changes no filter.
    connect(m_comboBox, &QComboBox::currentIndexChanged, this, [this] { comboBoxModified(); });

    m_tableView = new QVXTableView(m_column);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->initialize();
    m_tableView->pagedWindow()->setNumResultLoad(PlayerListRules::kPageSize);
    m_tableView->setDefaultRowHeight(50);
    ViewUtils::setPaletteColor(m_tableView, QPalette::Base, Qt::white);
    m_tableView->setColumnIdentifiers({kAvatarColumn, kPseudoColumn, kSerieColumn});
    // An equal minimum and maximum pin the avatar column at 56 and the series column at 80, which
    // leaves the spare width to the name column.
    m_tableView->setColumnWidthRange(kAvatarColumn, 56, 56);
    m_tableView->setColumnWidthRange(kPseudoColumn, 120, -1);
    m_tableView->setColumnWidthRange(kSerieColumn, 80, 80);
    // The identifiers registered here are the ones addKey assigns to the columns below. A new
    // column needs an entry in both places and a branch in configureCell.
    m_tableView->registerCell(QStringLiteral("ConnectedPlayerAvatarCell"),
                              [] { return TableCells::avatarCell(kCellMargin); });
    m_tableView->registerCell(QStringLiteral("ConnectedPlayerPseudoCell"),
                              [] { return TableCells::pseudoCell(kCellMargin); });
    m_tableView->registerCell(QStringLiteral("ConnectedPlayerSerieCell"), serieCell);
    m_tableView->addKey(kKey,
                        {{kAvatarColumn, QStringLiteral("ConnectedPlayerAvatarCell")},
                         {kPseudoColumn, QStringLiteral("ConnectedPlayerPseudoCell")},
                         {kSerieColumn, QStringLiteral("ConnectedPlayerSerieCell")}},
                        QHash<QString, QString>{{kAvatarColumn, QString()},
                                                {kPseudoColumn, L(QStringLiteral("PlayerMaj"))},
                                                {kSerieColumn, L(QStringLiteral("Serie"))}},
                        L(QStringLiteral("No results...")), QVColors::textOnBackground());
    m_tableView->setLoadingBlock(
        [self](qint64 offset, qint64 count, PagedWindow::Completion completion) {
            // When the list is gone the completion is still called, with the same values loadPage
            // gives for a failure, so the caller is not left waiting.
            if (self)
                self->loadPage(offset, count, completion);
            else
                completion(std::nullopt, 0, 0, {});
        },
        kKey);
    // Selected only now that the key's cells, titles and loading block are known to the table.
    m_tableView->selectKey(kKey);
    column->addWidget(m_tableView, 1);
    // The starting value for ListColumn::fit, which takes the last width and returns the new one.
    m_tableViewWidth = PlayerListRules::kMaxTableWidth;
}

// Adds the entries in the order of m_sortedCountryCodes, so a combo box index is also an index
// into that list: entry 2 stands for m_sortedCountryCodes.at(2). comboBoxModified and showCountry
// depend on this. A country without a name in the locale is listed by its code.
void QVXConnectedPlayerViewController::configureComboBox() {
    m_sortedCountryCodes =
        EnvInfo::getSortedCountryCodes([](const QString& code) { return LocaleText::countryName(code); });
    // clear() and addItem() change the current index. Blocking the signals keeps that from
    // counting as a choice if the box is filled again after it has been connected.
    const QSignalBlocker quiet(m_comboBox);
    m_comboBox->clear();
    for (const QString& code : std::as_const(m_sortedCountryCodes))
        m_comboBox->addItem(LocaleText::countryName(code).value_or(code));
}

void QVXConnectedPlayerViewController::showCountry() {
    if (!m_countryCode)
        return;
    const qsizetype index = m_sortedCountryCodes.indexOf(*m_countryCode);
    // A code that is not in the list leaves both the combo box and the flag unchanged.
    if (index < 0)
        return;
    // Without the blocker, setting the index after the box is connected would run comboBoxModified
    // and reload the table. The flag is therefore set here directly.
    const QSignalBlocker quiet(m_comboBox);
    m_comboBox->setCurrentIndex(int(index));
    m_flagView->setFlag(*m_countryCode);
}

void QVXConnectedPlayerViewController::viewWillAppear() {
    // The lines below use the widgets, so the view has to exist even if this is the first call on
    // the screen.
    loadViewIfNeeded();
    refreshSerieButton();
    // Each appearance loads the list anew from the top.
    m_tableView->loadAround(0);
}

void QVXConnectedPlayerViewController::viewDidAppear() {
    updateTableViewFrame(false);
}

void QVXConnectedPlayerViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // The content area changes size with the menu's pane as well as with the window.
    updateTableViewFrame(false);
}

void QVXConnectedPlayerViewController::updateTableViewFrame(bool animated) {
    // Resize events can arrive before the view is loaded, when there is no column to fit yet.
    if (isViewLoaded())
        m_tableViewWidth = ListColumn::fit(this, m_column, m_tableViewWidth, animated);
}

void QVXConnectedPlayerViewController::refreshSerieButton() {
    // Without a series filter the series bar is hidden and its button needs no badge.
    if (!m_serie)
        return;
    const QPixmap badge = BidViewX::imageForSerie(
        *m_serie, QSizeF(QVXPopupSeriesBids::kBadgeSide, QVXPopupSeriesBids::kBadgeSide));
    // With no picture for the series, the button keeps its earlier icon and tooltip.
    if (badge.isNull())
        return;
    m_comboBidButton->setIcon(badge);
    m_comboBidButton->setToolTip(*m_serie);
}

void QVXConnectedPlayerViewController::comboBidModified(QWidget* sender) {
    auto* popup = new QVXPopupSeriesBids;
    const QPointer<QVXConnectedPlayerViewController> self(this);
    // The popup can outlast this call, so its handler goes through a QPointer and does nothing
    // once the list is gone.
    popup->setBtnHandler([self](QVXPopupSeriesBids* picked) {
        if (!self)
            return;
        // The filter is set before the reload, which reads it in loadPage. The popover is closed
        // last, after picked has been read.
        self->m_serie = picked->currentSerie();
        self->refreshSerieButton();
        self->m_tableView->loadAround(0);
        QVXPopupManager::sharedManager().closePopover();
    });
    // Remembered so that the destructor knows this list has a popover to close.
    m_seriesPopup = popup;
    QVXPopupManager::sharedManager().showPopover(popup, sender, false);
}

void QVXConnectedPlayerViewController::comboBoxModified() {
    if (!m_countryCode)
        return;
    // currentIndex() is -1 when nothing is chosen, which counts as the first entry here. With an
    // empty code list the index is 0 and the size is 0, so the next test returns before at() is
    // reached.
    const int index = qMax(0, m_comboBox->currentIndex());
    if (index >= m_sortedCountryCodes.size())
        return;
    // The new code has to be in place before loadAround, because loadPage takes the country from
    // this member.
    m_countryCode = m_sortedCountryCodes.at(index);
    m_flagView->setFlag(*m_countryCode);
    m_tableView->loadAround(0);
}

void QVXConnectedPlayerViewController::loadPage(
    qint64 offset, qint64 count,
    const std::function<void(const std::optional<QVariantList>&, qint64, qint64, const QVariant&)>&
        completion) {
    const QPointer<QVXConnectedPlayerViewController> self(this);
    // The offset in the answer hides the one requested, and it is the answer's offset that goes to
    // the completion. The list can be deleted while the call is under way, so the lambda holds a
    // QPointer.
    PlayerService(QVCore::sharedCore().coreServer())
        .getConnectedPlayersWithSerie(
            m_serie, m_countryCode, m_myFriends, offset, count,
            [self, completion](const std::optional<QList<ConnectedPlayerPtr>>& players, qint64 offset,
                               qint64 totalSize, const ErrorPtr&) {
                // A missing list means failure: the completion gets nullopt and the title keeps
                // its old number. An empty list is a valid answer that updates the title and gives
                // a page without items.
                if (!players) {
                    completion(std::nullopt, 0, 0, {});
                    return;
                }
                // The title is the only thing here that belongs to the screen, so it alone is
                // guarded; the completion is called either way.
                if (self)
                    self->m_pageTitle->setText(countedPhrase(totalSize, QStringLiteral("connectedPlayer2"),
                                                             QStringLiteral("connectedPlayers2")));
                QVariantList items;
                for (const ConnectedPlayerPtr& player : *players)
                    if (player)
                        items.append(QVariant::fromValue(player));
                completion(items, offset, totalSize, {});
            });
}

void QVXConnectedPlayerViewController::configureCell(QWidget* cell, const QVariant& item, const QString& key,
                                                     const QString& column, qint64 index, QVXTableView*) {
    const auto player = item.value<ConnectedPlayerPtr>();
    // A variant that holds no player record yields a null pointer, and the cell is then left
    // untouched.
    if (key != kKey || !player)
        return;
    if (auto* base = qobject_cast<QVXTableViewCell*>(cell)) {
        base->setSeparatorRatio(0);
        // Both colours are set explicitly, so a cell that is handed in again for another row gets
        // the right one.
        base->setSeparatorLineColor(index == 0 ? QColor(Qt::transparent) : QVColors::outlineGrey());
    }
    if (column == kAvatarColumn) {
        if (auto* c = qobject_cast<QVXAvatarCell*>(cell); c && c->avatar()) {
            c->avatar()->setPlayerID(player->playerID(), player->avatar());
            c->avatar()->setCountryCode(player->countryCode());
            // This list holds connected players, so the mark is set without asking the record.
            c->avatar()->setConnected(true);
        }
    } else if (column == kPseudoColumn) {
        if (auto* c = qobject_cast<QVXPseudoCell*>(cell); c && c->pseudo()) {
            c->pseudo()->setFont(UIDefs::fontOfSize(14));
            ViewUtils::setPaletteColor(c->pseudo(), QPalette::WindowText, QVColors::textOnBackground());
            c->pseudo()->setText(player->pseudo());
            c->pseudo()->setPlayerID(player->playerID());
        }
    } else if (column == kSerieColumn) {
        // serieCell makes a plain table cell with no accessor for its badge, so the badge is
        // looked up by object name.
        if (auto* badge = cell->findChild<QVXSerieView*>(QStringLiteral("serie")))
            badge->displaySerie(player->serie());
    }
}

} // namespace qv
