/*
 * Shows the rankings as one paged table with a key per ranking type, under a type selector and up
 * to two segmented controls. A choice in the menu or the controls rebuilds the option string and
 * restarts the list. The table then asks loadRankingPage for pages, and pageLoaded hands each
 * answer back through the table's completion. A generation counter raised at each restart marks
 * answers that come too late. The current layout decides whether the floating buttons stand beside
 * the column or over the list, and the column widths and button positions follow from it.
 */
#include "ui/results/QVXRankingsViewController.h"

#include "calls/ResultService.h"
#include "federations/MasterPointsHelper.h"
#include "model/EnvInfo.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerInfo.h"
#include "records/PlayerProfile.h"
#include "server/CoreServer.h"
#include "session/ConnectionWatch.h"
#include "session/QVCore.h"
#include "ui/kit/DateUtils.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXTableHeaderView.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/QVXUtils.h"
#include "ui/kit/ScreenTitle.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/results/QVXRankingCell.h"
#include "ui/results/RankingLayout.h"
#include "ui/results/RankingOptions.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/RankingsSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// These name positions, not contents: each ranking key maps them to its own cell identifiers in
// registerRankingKeys, and the width code walks them in this order.
const QString kColumn1 = QStringLiteral("Column1");
const QString kColumn2 = QStringLiteral("Column2");
const QString kColumn3 = QStringLiteral("Column3");
const QString kColumn4 = QStringLiteral("Column4");
const QString kRobotName = QStringLiteral("Ulvane");
const QStringList kWindowNotifications{kWindowDidResize, kNotifWindowDidExitFullScreen,
                                       kNotifWindowDidEnterFullScreen};

// Changes the first character only, so "mars" becomes "Mars" and the rest keeps its case. Absent
// or empty text gives an empty title.
QString capitalised(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return QString();
    return text->left(1).toUpper() + text->mid(1);
}

// Our own picture for a logo that the registry does not draw: the initials in a tinted disc.
QPixmap logoPicture(const QString& name, int side) {
    if (ImageRegistry::contains(name))
        return ImageRegistry::named(name, QSizeF(side, side));
    // For example "logo-abc-small" is drawn as "ABC". Three letters or more take the smaller
    // factor to fit the disc: at a side of 24 the font size is 7.2, against about 10 for two
    // letters.
    QString initials = name;
    initials.remove(QStringLiteral("logo-")).remove(QStringLiteral("-small"));
    // Twice the pixels with a ratio of 2 keeps the disc sharp on dense screens. The painter still
    // works in logical units, so a side of 24 gives 48 pixels but is drawn from 0 to 24.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(name.contains(QLatin1String("pq")) ? QVColors::green() : QVColors::darkBlue());
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0, 0, side, side));
    QFont font = UIDefs::boldFontOfSize(float(side) * (initials.size() > 2 ? 0.3f : 0.42f));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, initials.toUpper());
    return pixmap;
}

} // namespace

// The sign of avatarTrailing is the switch between two layouts: negative when the player button
// fits beside the column, 10 when it must stand over the list. With a button of 50 the parent must
// be at least 120 wider than the column, since the centred column needs 60 free on either side,
// and the result is then -60. gutterWidth and placeFloatingButtons test only that sign.
QVXRankingsViewController::Layout QVXRankingsViewController::layoutFor(int parentWidth, int avatarHeight) {
    Layout l;
    // A parent of 800 gives a column of 780. From 920 on the width is constant.
    l.selectorWidth = parentWidth < 920 ? parentWidth - 20 : kColumnWidth;
    l.avatarTrailing = parentWidth >= (avatarHeight + 10) * 2 + kColumnWidth ? -10 - avatarHeight : 10;
    return l;
}

QVXRankingsViewController::QVXRankingsViewController(QWidget* parent)
    : QVXViewController(parent) {}

// The observers added in viewWillAppear capture this, so they must be gone before the object is.
QVXRankingsViewController::~QVXRankingsViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXRankingsViewController::registerScreen() {
    // The setup's values go in before the view is loaded, because initView reads the mode, the
    // type and the options while it builds the controls. A field left unset keeps the screen's
    // default.
    ScreenFactory::registerScreen<RankingsSetup>(kScreenClass, [](const RankingsSetup& setup) {
        auto* screen = new QVXRankingsViewController;
        if (setup.federalTournamentsRanking)
            screen->setFederalTournamentsRanking(*setup.federalTournamentsRanking);
        // Comes after the federal setting because a known type also sets m_federal, so the type
        // decides the mode.
        if (setup.initialType)
            screen->setInitialTypeWithType(*setup.initialType);
        if (setup.initialOptions)
            screen->setInitialOptionsWithOptions(*setup.initialOptions);
        return screen;
    });
}

QString QVXRankingsViewController::getRankingTypeStrWithType(int type) {
    const auto t = rankings::fromInt(type);
    return t ? rankings::typeStr(*t) : QString();
}

// Type and mode change together. An unknown name leaves both as they were, so the screen still
// opens on its previous type.
void QVXRankingsViewController::setInitialTypeWithType(const QString& type) {
    const auto t = rankings::fromTypeStr(type);
    if (!t)
        return;
    m_currentRanking = *t;
    m_federal = RankingOptions::isFederationModeType(*t);
}

// A country set on the screen takes precedence over the one the environment reports. It decides
// the order of the type menu.
QString QVXRankingsViewController::machineCountry() const {
    return m_machineCountry.value_or(EnvInfo::getCountryCode());
}

// Empty while no player or no profile is known. This is the country of the player's profile, not
// of the machine, and it finds the own row in the country ranking.
QString QVXRankingsViewController::myCountryCode() const {
    const auto info = QVCore::sharedCore().playerInfo();
    return info && info->profile() ? info->profile()->countryCode() : QString();
}

QString QVXRankingsViewController::typeLabel(QVRankings type) const {
    // Federation types are taken out first, so the switch handles only the remaining ones. A type
    // without a case shows its raw type string.
    if (RankingOptions::isFederationModeType(type))
        return MasterPointsHelper::titleForCategory(RankingOptions::categoryFor(type));
    switch (type) {
    case QVRankings::SERIE:
        return L(QStringLiteral("Series"));
    case QVRankings::PERFORMANCE:
        return L(QStringLiteral("averagePerformance"));
    case QVRankings::DUEL:
        return L(QStringLiteral("Challenges"));
    case QVRankings::DUEL_ULVANE:
        return LF(QStringLiteral("DefisVersus"), kRobotName);
    case QVRankings::COUNTRY:
        return L(QStringLiteral("Country"));
    default:
        return rankings::typeStr(type);
    }
}

// A null pixmap means that the type has no picture, and selectRanking then hides the image label.
// Flags are fitted into 28 by 20 so that they stay inside the selector's 28 by 24 label.
QPixmap QVXRankingsViewController::typeImage(QVRankings type) const {
    const RankingOptions::TypeInfo info = RankingOptions::infoFor(type);
    switch (info.picture) {
    case RankingOptions::Picture::Flag:
        return FlagViewX::imageForCountry(info.image)
            .scaled(28, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    case RankingOptions::Picture::Logo:
        return logoPicture(info.image, 24);
    case RankingOptions::Picture::None:
        break;
    }
    return {};
}

// Builds the widgets from top to bottom, then registers the ranking keys, and only then selects a
// ranking, since that step fills the controls and needs the table and its keys.
void QVXRankingsViewController::initView() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QVColors::lightBackground());
    setPalette(pal);

    m_column = new QWidget(this);
    auto* v = RankingLayout::centredColumn(this, m_column, 0);

    m_titleLabel = ScreenTitle::make(m_column, L(QStringLiteral("Rankings")));
    const QPalette textPal = m_titleLabel->palette();
    v->addWidget(m_titleLabel);
    v->addSpacing(12);
    addHelpButton(m_federal ? QStringLiteral("&q=federation_rankings") : QStringLiteral("&q=rankings"));

    m_selectorView = new QVXClickView(m_column);
    // The style sheet below selects by this name, which keeps the border and the white background
    // from spreading to the labels inside.
    m_selectorView->setObjectName(QStringLiteral("rankingSelector"));
    m_selectorView->setFixedHeight(40);
    m_selectorView->setAttribute(Qt::WA_StyledBackground);
    m_selectorView->setStyleSheet(
        QStringLiteral("#rankingSelector { background: white; border: 1px solid %1; "
                       "border-radius: 4px; }")
            .arg(QVColors::textOnBackground().name()));
    m_selectorView->setCursor(Qt::PointingHandCursor);
    m_selectorView->setHandler([this] { showRankingTypeMenu(); });
    auto* sel = new QHBoxLayout(m_selectorView);
    sel->setContentsMargins(12, 0, 12, 0);
    sel->setSpacing(10);
    m_selectorImage = new QLabel(m_selectorView);
    m_selectorImage->setFixedSize(28, 24);
    m_selectorImage->setAlignment(Qt::AlignCenter);
    m_selectorLabel = new QLabel(m_selectorView);
    m_selectorLabel->setFont(UIDefs::fontOfSize(16));
    m_selectorLabel->setPalette(textPal);
    m_selectorArrow = new QLabel(L(QStringLiteral("▼")), m_selectorView);
    m_selectorArrow->setFont(UIDefs::fontOfSize(16));
    m_selectorArrow->setPalette(textPal);
    sel->addWidget(m_selectorImage);
    sel->addWidget(m_selectorLabel, 1);
    sel->addWidget(m_selectorArrow);
    v->addWidget(m_selectorView);

    // Player button and top button float over the table.
    m_avatarBtn = new QVXURLAvatarView(QRect(0, 0, kPlayerButtonSide, kPlayerButtonSide), this);
    m_avatarBtn->setFixedSize(kPlayerButtonSide, kPlayerButtonSide);
    m_avatarBtn->setClickable(false);
    m_avatarBtn->setDisplayIcons(false);
    m_avatarBtn->setHideConnectionStatus(true);
    m_avatarBtn->setCursor(Qt::PointingHandCursor);
    // The button still receives clicks while it is faded, so the flag kept by enablePlayerButton
    // is tested here.
    m_avatarBtn->setClickHandler([this] {
        if (m_playerButtonEnabled)
            scrollToPlayerRow();
    });
    m_toTopBtn = new QPushButton(QStringLiteral("↑"), this);
    m_toTopBtn->setFixedSize(40, 40);
    m_toTopBtn->setFont(UIDefs::boldFontOfSize(18));
    m_toTopBtn->setCursor(Qt::PointingHandCursor);
    m_toTopBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                       "border-radius: 20px; }")
            .arg(QVColors::lightBackground().name(), QVColors::textOnBackground().name()));
    auto* shadow = new QGraphicsDropShadowEffect(m_toTopBtn);
    shadow->setColor(QColor(0, 0, 0, 170));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(10);
    m_toTopBtn->setGraphicsEffect(shadow);
    connect(m_toTopBtn, &QPushButton::clicked, this, [this] { toTop(); });
    // The player's ID is read once, when the view is built. Without player info m_myPlayerID stays
    // empty, and ownRowIndexIn then finds no own row in the player rankings.
    if (const auto info = QVCore::sharedCore().playerInfo()) {
        m_myPlayerID = info->playerID();
        m_avatarBtn->setPlayer(info->playerID(), info->profile() && info->profile()->hasPhoto());
    } else {
        m_avatarBtn->setPlayer(0, false);
    }

    m_period = new QVXTintedSegmentedControl(m_column);
    m_filter = new QVXTintedSegmentedControl(m_column);
    for (QVXTintedSegmentedControl* c : {m_period, m_filter}) {
        c->setDelegate(this);
        v->addSpacing(0);
        v->addWidget(c);
    }

    m_messageBg = new QWidget(m_column);
    auto* m = new QVBoxLayout(m_messageBg);
    m->setContentsMargins(0, 10, 0, 3);
    m_messageLabel = new QLabel(m_messageBg);
    m_messageLabel->setFont(UIDefs::fontOfSize(14));
    m_messageLabel->setPalette(textPal);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m->addWidget(m_messageLabel);
    v->addWidget(m_messageBg);

    m_legendLabel = new QLabel(m_column);
    m_legendLabel->setFont(UIDefs::legendFont());
    m_legendLabel->setTextFormat(Qt::RichText);
    m_legendLabel->setContentsMargins(8, 12, 8, 6);
    v->addWidget(m_legendLabel);

    m_tableView = new QVXTableView(m_column);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->initialize();
    m_tableView->setDefaultRowHeight(50);
    m_tableView->setSelectionColor(QVColors::rowHighlightColor());
    m_tableView->setColumnIdentifiers({kColumn1, kColumn2, kColumn3, kColumn4});
    QPalette tablePal = m_tableView->palette();
    tablePal.setColor(QPalette::Base, Qt::white);
    m_tableView->setPalette(tablePal);
    // Past the last legend, above the rows' end, the header is the list's white too.
    QPalette headerPal = m_tableView->tableHeaderView()->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        headerPal.setColor(role, Qt::white);
    m_tableView->tableHeaderView()->setPalette(headerPal);
    v->addWidget(m_tableView, 1);
    // The rows' widths are fixed against the width the list had: a scroll bar coming or going
    // changes it.
    m_tableView->viewport()->installEventFilter(this);
    // Both buttons depend on the scroll position: the top button shows once the list has moved,
    // and the player button fades while the own row is in view.
    connect(m_tableView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updateFloatingButtons(); });
    registerRankingKeys();

    // No request goes out here: viewWillAppear starts the first load when it finds nothing loaded
    // for this key.
    selectRanking(m_currentRanking, false);
    m_tableView->selectKey(rankings::typeStr(m_currentRanking));
    // Both buttons start hidden. A page that carries the player's own ranking shows the avatar,
    // and updateFloatingButtons shows the top button. They are children of the screen and not of
    // the column, so raising them puts them over the table.
    m_avatarBtn->hide();
    m_toTopBtn->hide();
    m_avatarBtn->raise();
    m_toTopBtn->raise();
}

// Makes one table key per ranking type. The four columns are the same for all of them, and a key
// differs in the cell identifier and the legend it puts in each column.
void QVXRankingsViewController::registerRankingKeys() {
    for (const QString& id :
         {QVXRankingCell::kRank, QVXRankingCell::kAvatar, QVXRankingCell::kPseudo, QVXRankingCell::kNumber,
          QVXRankingCell::kSerie, QVXRankingCell::kPerf, QVXRankingCell::kCountry, QVXRankingCell::kNbPlayer})
        m_tableView->registerCell(id, [id] { return new QVXRankingCell(id); });
    QStringList keys;
    // The cast needs the enum values to run from 0 to kCount - 1 without gaps. The map below holds
    // the usual columns (rank, avatar, nickname, number), and the switch replaces what a type
    // shows differently.
    for (int i = 0; i < rankings::kCount; ++i) {
        const auto type = QVRankings(i);
        QHash<QString, QString> cells{{kColumn1, QVXRankingCell::kRank},
                                      {kColumn2, QVXRankingCell::kAvatar},
                                      {kColumn3, QVXRankingCell::kPseudo},
                                      {kColumn4, QVXRankingCell::kNumber}};
        QHash<QString, QString> legends;
        switch (type) {
        case QVRankings::SERIE:
            cells[kColumn4] = QVXRankingCell::kSerie;
            break;
        case QVRankings::PERFORMANCE:
            cells[kColumn4] = QVXRankingCell::kPerf;
            legends[kColumn4] = L(QStringLiteral("averagePerformance"));
            break;
        case QVRankings::DUEL:
        case QVRankings::DUEL_ULVANE:
            legends[kColumn4] = L(QStringLiteral("victoryNumber"));
            break;
        // The country ranking keeps only the rank column: the country takes the avatar's place,
        // the number of players that of the nickname, and the average performance that of the
        // number.
        case QVRankings::COUNTRY:
            cells[kColumn2] = QVXRankingCell::kCountry;
            cells[kColumn3] = QVXRankingCell::kNbPlayer;
            cells[kColumn4] = QVXRankingCell::kPerf;
            legends[kColumn2] = L(QStringLiteral("Country"));
            legends[kColumn3] = L(QStringLiteral("playersNumber"));
            legends[kColumn4] = L(QStringLiteral("averagePerformance"));
            break;
        // The remaining types are treated as master point categories, so a new type that is not
        // one needs its own case here.
        default:
            legends[kColumn4] = MasterPointsHelper::pointsTxtForCategory(RankingOptions::categoryFor(type));
            break;
        }
        const QString key = rankings::typeStr(type);
        m_tableView->addKey(key, cells, legends, L(QStringLiteral("No results...")),
                            QVColors::textOnBackground());
        keys << key;
    }
    // The table keeps this block, and the guarded pointer turns a call after the screen's end into
    // no request at all.
    QPointer<QVXRankingsViewController> self(this);
    m_tableView->setLoadingBlock(
        [self](qint64 offset, qint64 count, PagedWindow::Completion completion) {
            if (self)
                self->loadRankingPage(offset, count, std::move(completion));
        },
        keys);
    // A list that could not be read while the server was away would stay empty, also after an
    // outage too short to have been told.
    connect(&QVCore::sharedCore().connectionWatch(), &ConnectionWatch::reachedAgain, this, [this] {
        const QString key = rankings::typeStr(m_currentRanking);
        // Reloads only a visible list with a session that has neither rows nor a request under
        // way. A list already loaded keeps its rows and scroll position when the server comes
        // back.
        if (isVisible() && QVCore::sharedCore().coreServer().hasSession() &&
            !m_tableView->loadedForKey(key) && !m_tableView->isLoadingForKey(key))
            reloadAroundPlayer();
    });
}

// Empties both controls, fills them with what the new type offers, carries the options over to
// them, and reads the final option string back from them. With reload false only the controls, the
// message and m_options change.
void QVXRankingsViewController::selectRanking(QVRankings type, bool reload) {
    m_currentRanking = type;
    // A control that the type does not use must end up without segments, because buildOptions
    // counts a control as soon as it has one. Zero height and margins take away its room in the
    // column too.
    for (QVXTintedSegmentedControl* c : {m_period, m_filter}) {
        c->hide();
        c->reset();
        c->setFixedHeight(0);
        c->setContentsMargins(0, 0, 0, 0);
    }
    showMessage(false);
    m_selectorLabel->setText(typeLabel(type));
    const QPixmap image = typeImage(type);
    m_selectorImage->setPixmap(image);
    m_selectorImage->setVisible(!image.isNull());

    const RankingOptions::TypeInfo info = RankingOptions::infoFor(type);
    auto show = [](QVXTintedSegmentedControl* c) {
        c->show();
        c->setColor(QVColors::green());
        // The top margin is part of the fixed height, so the buttons keep their full height below
        // it.
        c->setFixedHeight(kSegmentedControlHeight + kSegmentedControlTop);
        c->setContentsMargins(0, kSegmentedControlTop, 0, 0);
    };
    if (info.periods == RankingOptions::Periods::Months) {
        show(m_period);
        // The order of the buttons is their meaning: index 0 is the previous month, 1 the current
        // one and 2 the total. updatePointsMessage tests for 2, and RankingOptions receives the
        // bare index.
        m_period->addButtonWithTitle(capitalised(DateUtils::previousMonthName()));
        m_period->addButtonWithTitle(capitalised(DateUtils::currentMonthName()));
        m_period->addButtonWithTitle(L(QStringLiteral("Cumul")));
    } else if (info.periods == RankingOptions::Periods::SeriePeriods) {
        show(m_period);
        m_period->addButtonWithTitle(L(QStringLiteral("previousPeriod")));
        m_period->addButtonWithTitle(L(QStringLiteral("currentPeriod")));
    }
    // Index 0 is the unfiltered list. For countries 1 and 2 are the minimums of 5 and 100 players,
    // for the other types they are friends and, where offered, the own country. A new button in
    // between would shift the index that goes into the options.
    if (info.filters != RankingOptions::Filters::None) {
        show(m_filter);
        m_filter->addButtonWithTitle(L(QStringLiteral("All")));
        if (info.filters == RankingOptions::Filters::CountryMinimum) {
            for (int minimum : {5, 100})
                m_filter->addButtonWithTitle(
                    QStringLiteral("≥ %1 %2").arg(minimum).arg(L(QStringLiteral("playersMin"))));
        } else {
            m_filter->addButtonWithTitle(L(QStringLiteral("My friends")));
            if (info.filters == RankingOptions::Filters::AllFriendsCountry)
                m_filter->addButtonWithTitle(L(QStringLiteral("My Country")));
        }
    }
    // m_options still holds the options of the previous choice, or the initial ones, so it must be
    // read before it is rebuilt below. A negative index means that there is nothing to select in
    // that control.
    const RankingOptions::Selection s = RankingOptions::selectionFor(type, m_options);
    if (s.period >= 0)
        m_period->setSelectedIndex(s.period);
    if (s.filter >= 0)
        m_filter->setSelectedIndex(s.filter);
    m_options = buildOptions();
    updatePointsMessage();
    if (reload)
        reloadAroundPlayer();
}

// A control without segments leaves its field at the default of Selection, so an index is passed
// on only for a control that the type really shows.
QString QVXRankingsViewController::buildOptions() const {
    RankingOptions::Selection s;
    if (m_period->numberOfSegments() > 0)
        s.period = m_period->selectedIndex();
    if (m_filter->numberOfSegments() > 0)
        s.filter = m_filter->selectedIndex();
    return RankingOptions::buildOptions(m_currentRanking, s);
}

// Reads the selected period, so it must run after the controls have their selection. The message
// exists only for PTS_QV in federal mode, with its own wording for the total at index 2. An empty
// text hides the whole strip.
void QVXRankingsViewController::updatePointsMessage() {
    if (m_federal && m_currentRanking == QVRankings::PTS_QV)
        m_messageLabel->setText(L(m_period->selectedIndex() == 2 ? QStringLiteral("QVPointsCumulMessage")
                                                                 : QStringLiteral("QVPointsMessage")));
    else
        m_messageLabel->clear();
    showMessage(!m_messageLabel->text().isEmpty());
}

void QVXRankingsViewController::showMessage(bool shown) {
    // The height is fixed at 50 or 0: 40 for the text and 10 for the margin above it.
    m_messageBg->setFixedHeight(shown ? 40 + 10 : 0);
    m_messageBg->setVisible(shown);
}

// The sender does not matter, since the options are built from both controls again.
void QVXRankingsViewController::segmentedValueChanged(QVXTintedSegmentedControl*) {
    m_options = buildOptions();
    updatePointsMessage();
    reloadAroundPlayer();
}

void QVXRankingsViewController::showRankingTypeMenu() {
    auto* popup = new QVXPopupBasic;
    popup->popoverBtnListAspect();
    popup->topBgHeight = 36;
    popup->titleStr = L(QStringLiteral("Rankings"));
    QList<QVXPopupButtonDataPtr> buttons;
    QPointer<QVXRankingsViewController> self(this);
    // The entries scroll where the window is too low for them all (fifteen federations), Cancel stays.
    popup->nbBtnByLine = 1;
    // The list depends on the mode the screen was opened in and on the machine's country. Choosing
    // an entry does not change m_federal, so the menu keeps offering the same family of rankings.
    for (QVRankings type : RankingOptions::menuOrder(m_federal, machineCountry())) {
        buttons << QVXPopupButtonData::make(
            typeLabel(type),
            [self, type](QVXRoundedButton*) {
                if (!self)
                    return;
                self->selectRanking(type, true);
                QVXMainWindowController::wController().closePopover();
            },
            QVColors::buttonGrey(), Qt::white);
    }
    popup->btnDatas = buttons;
    // Cancel goes into the static buttons, apart from the scrolling entries.
    popup->btnStaticDatas = {QVXPopupButtonData::make(
        L(QStringLiteral("Cancel")),
        [](QVXRoundedButton*) { QVXMainWindowController::wController().closePopover(); }, QVColors::red(),
        Qt::white)};
    m_menu = popup;
    QVXMainWindowController::wController().showPopover(popup, m_selectorView, false);
}

// Restarts the current ranking at the player's own place. The generation must rise before the load
// starts, because loadRankingPage stores it with the request, and an answer with an older number
// is dropped.
void QVXRankingsViewController::reloadAroundPlayer() {
    ++m_generation;
    // The table still has the key it was showing, which after a menu choice is the previous type.
    // Going from SERIE to DUEL thus clears the rows of SERIE before DUEL is selected.
    m_tableView->clearKey(m_tableView->getKey());
    updateLegend(-1);
    m_tableView->selectKey(rankings::typeStr(m_currentRanking));
    m_tableView->hideActivityIndicator();
    m_tableView->loadAround(PagedWindow::kAroundPlayer);
}

void QVXRankingsViewController::toTop() {
    // Scrolling is enough when the last page received began at the top and the own row, if known,
    // lies within the table's rows. With offset 0, own row 12 and 50 rows the list just scrolls.
    // With offset 40, or with own row 60 of 50 rows, it is loaded again from the top.
    if (m_currentOffset < 1 &&
        !(m_myPlayerRowIndex != -1 && m_myPlayerRowIndex >= m_tableView->numberOfRows())) {
        m_tableView->scrollRowTo(0, PagedWindow::Top);
    } else {
        // The same restart as in reloadAroundPlayer, with the generation raised first, but it asks
        // for the top of the list.
        ++m_generation;
        m_tableView->clearKey(m_tableView->getKey());
        updateLegend(-1);
        m_tableView->selectKey(rankings::typeStr(m_currentRanking));
        m_tableView->hideActivityIndicator();
        m_tableView->loadToTop();
    }
    updateFloatingButtons();
}

void QVXRankingsViewController::loadRankingPage(qint64 offset, qint64 count,
                                                PagedWindow::Completion completion) {
    updateColumnWidths();
    // The own row is unknown until the answer comes. In the meantime -1 makes scrollToPlayerRow
    // reload around the player and not use an old position.
    m_myPlayerRowIndex = -1;
    QPointer<QVXRankingsViewController> self(this);
    // Copied now and compared when the answer arrives. Reading the member in the callback would
    // always match and let old pages through.
    const quint64 generation = m_generation;
    ResultService(QVCore::sharedCore().coreServer())
        .getMainRankingWithType(
            rankings::typeStr(m_currentRanking), m_options, offset, count,
            [self, generation, completion](const MainRankingDataPtr& page, const ErrorPtr& error) {
                if (self)
                    self->pageLoaded(page, error, generation, completion);
            });
}

// Returns the index within this page, not the rank: the third row gives 2, whatever the page's
// offset. A page without the own row gives -1.
qint64 QVXRankingsViewController::ownRowIndexIn(const MainRankingDataPtr& page) const {
    const QList<MainRankingPlayerPtr>& rows = page->ranking();
    const QString country = myCountryCode();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const MainRankingPlayerPtr& row = rows.at(i);
        // In the country ranking the own row is that of the profile's country, in the others that
        // of the player's ID. An unknown ID matches no row.
        if (m_currentRanking == QVRankings::COUNTRY ? row->countryCode() == country
                                                    : m_myPlayerID && *m_myPlayerID == row->playerID())
            return i;
    }
    return -1;
}

void QVXRankingsViewController::pageLoaded(const MainRankingDataPtr& page, const ErrorPtr& error,
                                           quint64 generation, const PagedWindow::Completion& completion) {
    // If a request leaves at generation 4 and a menu choice raises it to 5, the answer still
    // carries 4 and stops here, before it can touch the legend, the offset or the own row.
    if (generation != m_generation) {
        // A page of a list the screen has left: the table drops it too.
        completion(std::nullopt, 0, 0, {});
        return;
    }
    if (page) {
        // The country ranking has no count of players to show, so -1 empties the legend.
        updateLegend(m_currentRanking == QVRankings::COUNTRY ? -1 : page->nbRankedPlayers());
        // A rank of -1 means that the player is not ranked, which hides the button. A page without
        // the player's entry leaves the button as it was.
        if (const MainRankingPlayerPtr& mine = page->rankingPlayer())
            showPlayerButton(mine->rank() != -1);
        updatePlayerButtonImage();
        m_data = page;
        m_currentOffset = page->offset();
        // The table builds only the rows that show, so the player's row is found in the page.
        m_myPlayerRowIndex = ownRowIndexIn(page);
        QVariantList items;
        items.reserve(page->ranking().size());
        for (const MainRankingPlayerPtr& row : page->ranking())
            items.append(QVariant::fromValue(row));
        completion(items, page->offset(), page->totalSize(), QVariant::fromValue(page));
        // The names' width is measured on the rows held by the table, so this has to follow the
        // completion that delivers them.
        if (m_currentRanking == QVRankings::COUNTRY)
            updateColumnWidths();
        updateFloatingButtons();
        return;
    }
    // A failure leaves no offset and no page, but the completion is still called so that the table
    // can end its request. The error is reported only if there is one.
    m_data.reset();
    m_currentOffset = -1;
    completion(std::nullopt, 0, 0, {});
    if (error)
        QVXMainWindowController::wController().handleError(error);
    updateFloatingButtons();
}

// Shows the rank heading and the number of ranked players. Only -1 means no legend: a count of 0
// is still written out.
void QVXRankingsViewController::updateLegend(qint64 players) {
    if (players == -1) {
        m_legendLabel->clear();
        return;
    }
    const QString colour = QVColors::textOnBackground().name();
    // The label renders rich text, so the translated words are escaped. The three values go in
    // with a single arg call, which does not search inserted text for further place markers.
    m_legendLabel->setText(
        QStringLiteral("<span style=\"color:%1; font-weight:300\">%2</span><span style=\"color:%1; "
                       "font-weight:700\">%3</span>")
            .arg(colour, QStringLiteral("%1 / ").arg(L(QStringLiteral("Rank"))).toHtmlEscaped(),
                 QStringLiteral("%1 %2")
                     .arg(formatGroupedNumber(players), L(QStringLiteral("Joueurs")).toLower())
                     .toHtmlEscaped()));
}

namespace {

// The least width of a column of figures: its widest figure between the cell's margins, or the longest
// word of its legend, which wraps between the header's insets.
int figuresColumnWidth(const QString& legend, const QString& widestFigure) {
    // With a widest figure of 45 and a longest legend word of 80 the width is the larger of 45 +
    // 16 and 80 + 6, so 86. Words are measured one by one because the legend may wrap between
    // them.
    int width = QFontMetrics(UIDefs::fontOfSize(14)).horizontalAdvance(widestFigure) + 16;
    const QFontMetrics legendMetrics(UIDefs::legendFont());
    for (const QString& word : legend.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        width = std::max(width, legendMetrics.horizontalAdvance(word) + 6);
    // The country columns use this as their minimum with 150 as maximum, so the cap keeps the
    // minimum from passing the maximum.
    return std::min(width, 150);
}

} // namespace

// Measures only the rows the table holds now, so the result can grow with further pages. A country
// without a localized name counts with its code, and an empty list gives just the fixed 52.
int QVXRankingsViewController::countryNamesWidth() const {
    const QFontMetrics metrics(UIDefs::fontOfSize(14));
    int widest = 0;
    for (const QVariant& value : m_tableView->valuesForKey(m_tableView->getKey()))
        if (const auto row = value.value<MainRankingPlayerPtr>(); row && row->countryCode())
            widest = std::max(widest, metrics.horizontalAdvance(
                                          QVXUtils::localizedCountryNameWithCountryCode(row->countryCode())
                                              .value_or(*row->countryCode())));
    // The flag and the spacing before the name, the cell's margins on either side.
    return widest + 28 + 8 + 16;
}

// Works in two passes. The first sets a range for each column by ranking type and lets the table
// share out its width. The second runs only when the buttons stand over the list, and takes their
// strip away from the columns.
void QVXRankingsViewController::updateColumnWidths() {
    QHash<QString, int> minimums;
    // Keeps each minimum for the second pass, which may not shrink a column below it. A maximum of
    // -1 sets no upper limit.
    const auto range = [this, &minimums](const QString& column, int min, int max) {
        minimums.insert(column, min);
        m_tableView->setColumnWidthRange(column, min, max);
    };
    range(kColumn1, 60, 100);
    range(kColumn3, 50, -1);
    // Uses the table's own key, not m_currentRanking, since the widths belong to the list on show
    // and the two differ between a menu choice and the selection of the new key.
    const auto type = rankings::fromTypeStr(m_tableView->getKey());
    if (!type)
        return;
    switch (*type) {
    case QVRankings::SERIE:
        range(kColumn2, 50, 50);
        range(kColumn4, 50, 300);
        break;
    case QVRankings::COUNTRY: {
        // In a narrow window the figures give up what they do not need and the names take the room
        // they need before the figures grow, so that no column runs past the table's edge.
        const int players =
            figuresColumnWidth(L(QStringLiteral("playersNumber")), formatGroupedNumber(qint64(99999)));
        const int performance =
            figuresColumnWidth(L(QStringLiteral("averagePerformance")), formatPercent2(100.0));
        // The 60 is the rank column's minimum. With a viewport of 500, no gutter and figures of 80
        // and 90, the names have 270: a need of 200 gets 200, a need of 320 gets 270. They never
        // get a minimum below 150, even if the room is smaller.
        const int room = m_tableView->viewport()->width() - gutterWidth() - 60 - players - performance;
        range(kColumn2, std::max(150, std::min(countryNamesWidth(), room)), -1);
        range(kColumn3, players, 150);
        range(kColumn4, performance, 150);
        break;
    }
    default:
        range(kColumn2, 50, 50);
        // The figures need no more: the room left goes to the nicknames, which end in an ellipsis otherwise.
        range(kColumn4, 150, 150);
        break;
    }
    m_tableView->applyColumnWidths();
    const int gutter = gutterWidth();
    if (gutter == 0)
        return;
    // The list fills its pane, but its rows end short of the floating buttons: the room they take
    // comes from the figures first and from the names last.
    const QStringList columns{kColumn1, kColumn2, kColumn3, kColumn4};
    QList<int> widths;
    // What the columns and the gutter together take beyond the viewport. A viewport of 400 with a
    // gutter of 70 and columns of 60, 50, 140 and 150 gives 70 too many.
    int over = gutter - m_tableView->viewport()->width();
    for (int i = 0; i < columns.size(); ++i) {
        widths.append(m_tableView->columnWidth(i));
        over += widths.last();
    }
    // Goes from the last column to the first, each giving what it has above its minimum. In that
    // example the fourth is already at its minimum of 150 and gives nothing, and the third goes
    // from 140 to 70, so the rows end at 330. If all columns reach their minimum, the rest stays
    // over.
    for (int i = int(columns.size()) - 1; i >= 0 && over > 0; --i) {
        const int given = std::clamp(widths.at(i) - minimums.value(columns.at(i)), 0, over);
        widths[i] -= given;
        over -= given;
    }
    // Equal minimum and maximum pin the widths, so that the table does not spread the columns over
    // the gutter again. The next call starts from fresh ranges.
    for (int i = 0; i < columns.size(); ++i)
        m_tableView->setColumnWidthRange(columns.at(i), widths.at(i), widths.at(i));
    m_tableView->applyColumnWidths();
}

void QVXRankingsViewController::showPlayerButton(bool shown) {
    // Remembered apart from the widget's visibility, because updateFloatingButtons uses it to skip
    // the work on the own row.
    m_playerButtonShown = shown;
    updatePlayerButtonImage();
    m_avatarBtn->setVisible(shown);
    placeFloatingButtons();
}

void QVXRankingsViewController::enablePlayerButton(bool enabled) {
    // Called at every scroll: keep the effect while the state holds.
    if (enabled == m_playerButtonEnabled && m_avatarBtn->graphicsEffect())
        return;
    // A widget holds one graphics effect and deletes the old one when it gets another, so shadow
    // and fading replace each other. Before the first call there is no effect, which is why the
    // test above also lets an unchanged state through.
    m_playerButtonEnabled = enabled;
    if (enabled) {
        auto* shadow = new QGraphicsDropShadowEffect(m_avatarBtn);
        shadow->setColor(QColor(0, 0, 0, 170));
        shadow->setOffset(0, 4);
        shadow->setBlurRadius(10);
        m_avatarBtn->setGraphicsEffect(shadow);
    } else {
        auto* faded = new QGraphicsOpacityEffect(m_avatarBtn);
        faded->setOpacity(0.5);
        m_avatarBtn->setGraphicsEffect(faded);
    }
}

// The button shows what the own row stands for: the flag in the country ranking, the player's
// avatar elsewhere. It must be refreshed whenever the type may have changed.
void QVXRankingsViewController::updatePlayerButtonImage() {
    if (m_currentRanking == QVRankings::COUNTRY) {
        const int h = kPlayerButtonSide;
        // The flag is scaled to 10 by 7 and its middle square is cut out. For a height of 70 the
        // width is 100, and the cut starts at 15.
        const int w = h * 10 / 7;
        const QPixmap flag = FlagViewX::imageForCountry(myCountryCode())
                                 .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_avatarBtn->setImage(QVXHelper::partOfImage(flag, QRectF((w - h) / 2.0, 0, h, h)));
        return;
    }
    const auto info = QVCore::sharedCore().playerInfo();
    m_avatarBtn->setPlayer(m_myPlayerID.value_or(0), info && info->profile() && info->profile()->hasPhoto(),
                           true);
}

// With the own row in the last page it is enough to scroll there. Otherwise a new load brings the
// part of the list around the player.
void QVXRankingsViewController::scrollToPlayerRow() {
    if (m_myPlayerRowIndex == -1) {
        reloadAroundPlayer();
    } else {
        m_tableView->scrollRowTo(m_tableView->pagedWindow()->rowForPosition(m_myPlayerRowIndex),
                                 PagedWindow::Centre);
    }
    updateFloatingButtons();
}

void QVXRankingsViewController::updateFloatingButtons() {
    if (!m_tableView)
        return;
    const int y = m_tableView->verticalScrollBar()->value();
    // The list can start below the first rank without being scrolled, after a load around the
    // player, so the offset counts as well as the scroll bar.
    m_toTopBtn->setVisible(m_currentOffset >= 1 || y > 0);
    placeFloatingButtons();
    if (!m_playerButtonShown)
        return;
    // While a request is under way the own row is not settled, so the button is faded and ignores
    // clicks.
    if (m_tableView->isLoadingForKey(m_tableView->getKey())) {
        enablePlayerButton(false);
        return;
    }
    // An own row outside the page keeps the button active, since a click then loads the list
    // around the player.
    if (m_myPlayerRowIndex == -1) {
        enablePlayerButton(true);
        return;
    }
    const qint64 row = m_tableView->pagedWindow()->rowForPosition(m_myPlayerRowIndex);
    const QRect c = m_tableView->rowRect(int(row));
    const int vh = m_tableView->viewport()->height();
    // Takes a viewport of 400 and a row from 600 to 650: it counts as in view for scroll positions
    // from 251 to 660. Its lower edge must be above the viewport's bottom, and 10 pixels of
    // tolerance apply after it has left at the top. In view, the button has nothing to do and is
    // faded.
    const bool inView = y > c.y() + c.height() - vh && c.y() + c.height() >= y - 10;
    enablePlayerButton(!inView);
}

void QVXRankingsViewController::placeFloatingButtons() {
    if (!m_tableView)
        return;
    const QRect table(m_tableView->mapTo(this, QPoint(0, 0)), m_tableView->size());
    const int h = kPlayerButtonSide;
    const int right = m_column->geometry().right();
    // In a narrow column the buttons stand at the right end of the list, where its rows leave them room.
    const QWidget* viewport = m_tableView->viewport();
    // Measured on the viewport and not on the table, so a vertical scroll bar is not counted as
    // part of the rows.
    const int rowsEnd = viewport->mapTo(this, QPoint(viewport->width(), 0)).x();
    const int x =
        m_layout.avatarTrailing < 0 ? right + 10 : rowsEnd - gutterWidth() + (gutterWidth() - h) / 2;
    // Beside the column the button stands 10 to its right. Over the list it is centred in the
    // gutter: with a side of 50 the gutter is 70, so rows ending at 400 put it at 340.
    m_avatarBtn->move(x, table.top() + 10);
    m_toTopBtn->move(x + (h - m_toTopBtn->width()) / 2, table.bottom() - m_toTopBtn->height() - 16);
}

// The strip kept free at the right end of the rows: the button with its margin on both sides, or 0
// when the button stands outside the column. It follows m_layout, so windowDidResize must have run
// for the current size.
int QVXRankingsViewController::gutterWidth() const {
    return m_layout.avatarTrailing < 0 ? 0 : kPlayerButtonSide + 2 * m_layout.avatarTrailing;
}

void QVXRankingsViewController::windowDidResize() {
    // The layout is chosen by the parent's width, and the column is then also held to the screen's
    // own width.
    const QWidget* parent = parentWidget() ? parentWidget() : this;
    m_layout = layoutFor(parent->width(), kPlayerButtonSide);
    if (m_column)
        m_column->setFixedWidth(std::min(m_layout.selectorWidth, width()));
    placeFloatingButtons();
}

void QVXRankingsViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // A resize can arrive before the view is built, and updateColumnWidths needs the table. The
    // layout comes first because the widths depend on the gutter.
    if (isViewLoaded()) {
        windowDidResize();
        updateColumnWidths();
    }
}

bool QVXRankingsViewController::eventFilter(QObject* watched, QEvent* event) {
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Resize)
        updateColumnWidths();
    // The resize is only observed and goes on to the base class, so the viewport still handles it.
    return QVXViewController::eventFilter(watched, event);
}

void QVXRankingsViewController::viewWillAppear() {
    // Must come first, since the code below uses the table.
    loadViewIfNeeded();
    for (const QString& name : kWindowNotifications) {
        // The screen can appear more than once. Removing the observer before adding it keeps one
        // registration for each notification.
        NotificationCenter::defaultCenter().removeObserver(this, name);
        NotificationCenter::defaultCenter().addObserver(name, this,
                                                        [this](const Notification&) { windowDidResize(); });
    }
    // A list that is already loaded is kept with its position when the screen comes back.
    if (!m_tableView->loadedForKey(rankings::typeStr(m_currentRanking)))
        reloadAroundPlayer();
}

void QVXRankingsViewController::viewDidAppear() {
    windowDidResize();
    updateColumnWidths();
}

void QVXRankingsViewController::configureCell(QWidget* cell, const QVariant& item, const QString&,
                                              const QString&, qint64, QVXTableView*) {
    auto* rankingCell = qobject_cast<QVXRankingCell*>(cell);
    const auto row = item.value<MainRankingPlayerPtr>();
    if (!rankingCell || !row)
        return;
    rankingCell->setSelectionColor(QVColors::QVColorMainGreenLight());
    const bool country = m_currentRanking == QVRankings::COUNTRY;
    // Exactly one of the two flags is on. Both are set each time because the rank cells of the
    // country ranking and of the player rankings share an identifier.
    rankingCell->setColorWithPlayerID(!country);
    rankingCell->setColorWithCountryCode(country);
    rankingCell->setViewer({m_myPlayerID, myCountryCode()});
    const bool full = m_currentRanking == QVRankings::SERIE || country;
    rankingCell->configureWithPlayer(row, m_currentRanking, full);
}

// A row of the country ranking stands for a country, so there is no player to open and it cannot
// be selected.
bool QVXRankingsViewController::shouldSelectRow(QVXTableView*, qint64) {
    return m_currentRanking != QVRankings::COUNTRY;
}

void QVXRankingsViewController::tableViewSelectionDidChange(QVXTableView* tableView) {
    // The change is also reported when the selection is cleared, and then there is nothing to
    // open.
    const QModelIndexList rows = tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const auto row =
        tableView->objectAtIndex(rows.first().row(), tableView->getKey()).value<MainRankingPlayerPtr>();
    if (!row)
        return;
    if (MainScreen* main = mainScreen())
        main->showCDV(row->playerID());
}

} // namespace qv
