/*
 * Builds the series tournament screen in one pass, rearranges it when its width changes and fills
 * the cells of its ranking table. initView creates the widgets and hands the table its cell
 * factories, its two keys and a loading block per key, then asks for the first data. The series
 * list and the friends list share one table and the same seven column identifiers, so a column's
 * meaning depends on the current key. The cell names, legends, width ranges and the switches in
 * configureCell must therefore agree position by position. arrangeBlocks and applyColumns can be
 * run again at any time after initView, since they set their values afresh for either layout or
 * key.
 */
#include "ui/results/QVXSeriesTournamentViewController.h"

#include "model/BridgeHelper.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/SeriesRankingItem.h"
#include "results/SeriesTournamentRules.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXArrowCell.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/QVXAvatarCell.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXFlagCell.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXPseudoCell.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTextCell.h"
#include "ui/kit/TableCells.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qv {

namespace {

// The position in this list is what links a column to its cell, legend, width range and case
// number in configureCell. "Column4" is index 3, for example: the country in the series list, but
// the result in the friends list.
const QStringList kColumns = {QStringLiteral("Column1"), QStringLiteral("Column2"), QStringLiteral("Column3"),
                              QStringLiteral("Column4"), QStringLiteral("Column5"), QStringLiteral("Column6"),
                              QStringLiteral("Column7")};
constexpr int kLeftColumnWidth = 270;
// At exactly 860 the wide layout leaves the ranking 860 - 28 (page margins) - 10 (spacing) - 270
// (side column) = 552 pixels, before any scroll bar. Raising the side width or lowering this
// threshold eats into that room.
constexpr int kWideWidth = 860;
constexpr int kNarrowSideHeight = 136;
constexpr int kNarrowRankingHeight = 300;
constexpr int kBlockRadius = 6;
constexpr int kCellMargin = 6;

// The palette is copied, changed and set back, because palette() gives read-only access. Setting
// both roles covers widgets that draw with WindowText, as QLabel does, and those that draw with
// Text.
void colour(QWidget* widget, const QColor& text) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
}

// Plain text format makes a name or translation containing "<" or "&" appear as written; QLabel
// would otherwise guess whether it is rich text. The object name matters too, since style sheets
// can select on it.
QLabel* label(QWidget* parent, const QString& name, const QFont& font, const QColor& text,
              Qt::Alignment alignment = Qt::AlignCenter) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setAlignment(alignment);
    colour(l, text);
    return l;
}

// A block of the screen: a rounded panel of one colour.
QWidget* block(QWidget* parent, const QString& name, const QColor& background) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setAttribute(Qt::WA_StyledBackground, true);
    // The "#name" selector keeps the colour and radius to this one widget; a bare declaration
    // would cascade to the labels and scroll areas inside. For bgBonus the sheet reads "#bgBonus {
    // background-color: #ffffff; border-radius: 6px; }". The name must therefore be a valid style
    // sheet identifier.
    w->setStyleSheet(QStringLiteral("#%1 { background-color: %2; border-radius: %3px; }")
                         .arg(name, background.name())
                         .arg(kBlockRadius));
    return w;
}

// Takes a localization key, not a finished text: L() looks the title up here.
QLabel* blockTitle(QWidget* parent, const QString& name, const QString& key) {
    QLabel* l = label(parent, name, UIDefs::boldFontOfSize(float(UIDefs::blockFontSize())),
                      QVColors::textOnBackground());
    l->setText(L(key));
    return l;
}

// Wraps a label so that a long text scrolls up and down only. The resizable area gives the label
// the viewport's width, word wrap folds the text to it, and the horizontal bar is off. The area
// becomes the label's owner through setWidget, whatever parent the label was created with.
QScrollArea* scrollArea(QWidget* parent, const QString& name, QLabel* content) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    // The block's colour shows through.
    area->setStyleSheet(
        QStringLiteral("QScrollArea, #qt_scrollarea_viewport, QLabel { background: transparent; }"));
    content->setWordWrap(true);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}

// The caller still has to set a click handler and place the button in a layout. The height is
// fixed at 40, so a layout can stretch it in width alone.
QVXRoundedButton* button(QWidget* parent, const QString& name, const QString& key, const QFont& font,
                         const QColor& color) {
    auto* b = new QVXRoundedButton(parent);
    b->setObjectName(name);
    b->setText(L(key));
    b->setFont(font);
    b->setTitleColor(Qt::white);
    b->setColor(color);
    b->setCommon(true);
    b->setFixedHeight(40);
    return b;
}

// The table's texts carry their font and colour from the start.
QWidget* textCell() {
    // One factory serves the rank, result and tournament count columns of both lists.
    // configureCell then sets the text alone, so a font or colour changed on such a label later
    // would stay.
    QVXTextCell* cell = TableCells::textCell(Qt::AlignRight, kCellMargin);
    cell->text()->setFont(UIDefs::fontOfSize(14));
    colour(cell->text(), QVColors::textOnBackground());
    return cell;
}

// A table cell with a flat series badge; the kit's badge cell draws no row background.
QWidget* serieCell() {
    auto* cell = new QVXTableViewCell;
    auto* badge = new BidViewX(cell);
    // configureCell finds the badge through this object name with findChild; renaming it here
    // alone would leave the badge column without content.
    badge->setObjectName(QStringLiteral("serie"));
    badge->setFixedSize(30, 30);
    badge->setFlat(true);
    TableCells::row(cell, kCellMargin)->addWidget(badge, 0, Qt::AlignCenter);
    return cell;
}

} // namespace

// Widgets are created from top to bottom, and the order counts near the end: the table needs its
// cells, keys and loading blocks before the ranking is requested, and arrangeBlocks needs the
// blocks and buttons to exist.
void QVXSeriesTournamentViewController::initView() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QVColors::lightBackground());
    setPalette(pal);
    const QColor text = QVColors::textOnBackground();

    // Three rows: the title, the scroll area and the button bar. The scroll area alone has a
    // stretch factor, so it takes up the spare height and the other two keep their own.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Title with the player's series badge. It stays above the blocks a short window scrolls, as
    // the navigation's back and help buttons stand over it.
    auto* head = new QHBoxLayout;
    head->setContentsMargins(14, 10, 14, 0);
    head->addStretch(1);
    m_titleSerieView = new BidViewX(this);
    m_titleSerieView->setObjectName(QStringLiteral("titleSerieView"));
    m_titleSerieView->setFixedSize(40, 40);
    m_titleSerieView->setLargeImage(true);
    head->addWidget(m_titleSerieView, 0, Qt::AlignVCenter);
    head->addSpacing(10);
    m_titleLabel = label(this, QStringLiteral("titleLabel"), UIDefs::lightFontOfSize(22), text);
    m_titleLabel->setText(L(QStringLiteral("RankingTournaments")));
    head->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    // Balances the 40 pixel badge and the 10 pixel gap in front of the title: 40 + 10 = 50. With
    // equal stretches at both ends, the title text itself is centred, not the pair of badge and
    // text. Change it together with the badge size.
    head->addSpacing(50);
    head->addStretch(1);
    column->addLayout(head);

    // A short window scrolls the blocks; the title and the buttons stay.
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget(m_scrollView);
    page->setAutoFillBackground(false);
    m_scrollView->setWidget(page);
    // Stretch 1 gives the scroll area the height the title and button bar leave over.
    column->addWidget(m_scrollView, 1);
    auto* content = new QVBoxLayout(page);
    content->setContentsMargins(14, 10, 14, 10);
    content->setSpacing(10);

    // The period: dates, tournaments played, result and rank.
    m_bgTournaments = block(this, QStringLiteral("bgTournaments"), QVColors::green());
    auto* period = new QVBoxLayout(m_bgTournaments);
    period->setContentsMargins(16, 10, 16, 12);
    period->setSpacing(6);
    m_periodTitle = label(m_bgTournaments, QStringLiteral("periodtitle"), UIDefs::fontOfSize(16), Qt::white);
    m_periodTitle->setWordWrap(true);
    period->addWidget(m_periodTitle);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    auto* played = new QHBoxLayout;
    played->setSpacing(8);
    m_periodPlayed = label(m_bgTournaments, QStringLiteral("periodPlayedTournaments"), UIDefs::fontOfSize(35),
                           Qt::white, Qt::AlignRight | Qt::AlignVCenter);
    m_periodPlayed2 = label(m_bgTournaments, QStringLiteral("periodPlayedTournaments2"),
                            UIDefs::fontOfSize(16), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    played->addWidget(m_periodPlayed);
    played->addWidget(m_periodPlayed2);
    figures->addStretch(1);
    figures->addLayout(played);
    figures->addStretch(1);
    // The loop goes over the addresses of the two members, so it can both assign them and tell by
    // comparing addresses which object name to give. The equal stretches around each figure spread
    // the played count, result and rank evenly across the panel.
    for (QLabel** figure : {&m_periodResult, &m_periodRank}) {
        *figure =
            label(m_bgTournaments,
                  figure == &m_periodResult ? QStringLiteral("periodResult") : QStringLiteral("periodRank"),
                  UIDefs::fontOfSize(35), Qt::white);
        (*figure)->setMinimumWidth(150);
        (*figure)->setContentsMargins(12, 0, 12, 0);
        figures->addWidget(*figure);
        figures->addStretch(1);
    }
    period->addLayout(figures);
    // The panel was created as a child of the controller; adding it to this layout reparents it to
    // the scrolled page. The side blocks and the ranking move the same way, which is why they
    // scroll while the title stays.
    content->addWidget(m_bgTournaments);

    // Both box layouts are kept as members because arrangeBlocks flips their directions later.
    // m_blocks holds the side blocks and the ranking, m_sideBlocks the forecast and the bonus
    // rule, and m_sideBlocks is nested in m_blocks.
    m_blocks = new QBoxLayout(QBoxLayout::LeftToRight);
    m_blocks->setSpacing(10);
    content->addLayout(m_blocks, 1);
    m_sideBlocks = new QBoxLayout(QBoxLayout::TopToBottom);
    m_sideBlocks->setSpacing(10);
    m_blocks->addLayout(m_sideBlocks);
    QBoxLayout* left = m_sideBlocks;

    // The forecast.
    m_bgPrevisions = block(this, QStringLiteral("bgPrevisions"), Qt::white);
    auto* prev = new QVBoxLayout(m_bgPrevisions);
    prev->setContentsMargins(10, 8, 10, 8);
    prev->setSpacing(6);
    m_prevTitle = blockTitle(m_bgPrevisions, QStringLiteral("prevTitle"), QStringLiteral("Forecast"));
    prev->addWidget(m_prevTitle);
    auto* badges = new QHBoxLayout;
    badges->addStretch(1);
    m_fromView = new BidViewX(m_bgPrevisions);
    m_fromView->setObjectName(QStringLiteral("fromView"));
    m_toView = new BidViewX(m_bgPrevisions);
    m_toView->setObjectName(QStringLiteral("toView"));
    m_arrow = new QVXArrowView(m_bgPrevisions);
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setFixedSize(24, 24);
    // The two badges and the arrow between them start hidden, since no series has been set on them
    // at this point and the forecast may have only text to show.
    for (BidViewX* badge : {m_fromView, m_toView}) {
        badge->setFixedSize(44, 44);
        badge->setFlat(true);
        badge->setLargeImage(true);
        badge->hide();
    }
    m_arrow->hide();
    badges->addWidget(m_fromView);
    badges->addSpacing(14);
    badges->addWidget(m_arrow, 0, Qt::AlignVCenter);
    badges->addSpacing(14);
    badges->addWidget(m_toView);
    badges->addStretch(1);
    prev->addLayout(badges);
    m_prevTextView = label(m_bgPrevisions, QStringLiteral("prevTextView"), UIDefs::fontOfSize(15), text);
    // label() centres in both directions by default. Top alignment keeps a short text right under
    // the title instead of halfway down the scroll area.
    m_prevTextView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_prevScrollView = scrollArea(m_bgPrevisions, QStringLiteral("prevScrollView"), m_prevTextView);
    prev->addWidget(m_prevScrollView, 1);
    left->addWidget(m_bgPrevisions, 1);

    // The bonus rule.
    m_bgBonus = block(this, QStringLiteral("bgBonus"), Qt::white);
    auto* bonus = new QVBoxLayout(m_bgBonus);
    bonus->setContentsMargins(10, 8, 10, 8);
    bonus->setSpacing(6);
    m_bonusTitle = blockTitle(m_bgBonus, QStringLiteral("bonusTitle"), QStringLiteral("Bonus"));
    bonus->addWidget(m_bonusTitle);
    m_bonusExpl = label(m_bgBonus, QStringLiteral("bonusExpl"), UIDefs::fontOfSize(14), text);
    m_bonusExpl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The localization key is the whole French sentence, so changing a single character of it here
    // means another key. The rule it states: of 10 tournaments the 2 worst results are left out,
    // so 8 count.
    m_bonusExpl->setText(L(QStringLiteral(
        "Par tranche de 10 tournois, nous ne comptabilisons pas les 2 plus mauvais résultats.")));
    m_bonusScrollView = scrollArea(m_bgBonus, QStringLiteral("bonusScrollView"), m_bonusExpl);
    bonus->addWidget(m_bonusScrollView, 1);
    left->addWidget(m_bgBonus, 1);

    // The ranking of the series or of the friends.
    m_bgRanking = block(this, QStringLiteral("bgRanking"), Qt::white);
    auto* ranking = new QVBoxLayout(m_bgRanking);
    ranking->setContentsMargins(8, 8, 8, 6);
    ranking->setSpacing(6);
    m_rankingTitle =
        blockTitle(m_bgRanking, QStringLiteral("rankingTitle"), QStringLiteral("Classement général"));
    ranking->addWidget(m_rankingTitle);
    m_rankingSwitch = new QVXTintedSegmentedControl(m_bgRanking);
    m_rankingSwitch->setObjectName(QStringLiteral("rankingSwitch"));
    m_rankingSwitch->setColor(QVColors::green());
    // The count is read once, while the view is built, and written into the second title, as in
    // "My friends (3)". Nothing in this function refreshes it when the friends list changes
    // afterwards.
    const qint64 friends = SeriesTournamentRules::friendsCount(QVCore::sharedCore().players().players());
    m_rankingSwitch->addButtonWithTitle(L(QStringLiteral("My Serie")));
    m_rankingSwitch->addButtonWithTitle(
        QStringLiteral("%1 (%2)").arg(L(QStringLiteral("My friends"))).arg(friends));
    // The first segment is selected before the delegate is set, so this selection has no delegate
    // to call. The table the controller would act on is created only further down.
    m_rankingSwitch->setSelectedIndex(0);
    m_rankingSwitch->setDelegate(this);
    ranking->addWidget(m_rankingSwitch, 0, Qt::AlignHCenter);

    m_rankingTableView = new QVXTableView(m_bgRanking);
    m_rankingTableView->setObjectName(QStringLiteral("rankingTableView"));
    m_rankingTableView->setDataSource(this);
    m_rankingTableView->setDelegate(this);
    m_rankingTableView->initialize();
    m_rankingTableView->setDefaultRowHeight(42);
    QPalette tablePal = m_rankingTableView->palette();
    tablePal.setColor(QPalette::Base, Qt::white);
    m_rankingTableView->setPalette(tablePal);
    m_rankingTableView->setColumnIdentifiers(kColumns);
    // These wrappers bind the cell margin, as registerCell is given factories that take no
    // argument. The series and friends lists share them, so a change to one affects both.
    const auto avatarCell = [] { return TableCells::avatarCell(kCellMargin); };
    const auto pseudoCell = [] { return TableCells::pseudoCell(kCellMargin); };
    const auto arrowCell = [] { return TableCells::arrowCell(kCellMargin); };
    // Each identifier used in the cells() lists below needs a factory here, and the widget type
    // must be the one configureCell casts to for that column. A wrong type shows up as an empty
    // cell, not as an error, because the casts there just yield null.
    m_rankingTableView->registerCell(QStringLiteral("SerieRankCell"), textCell);
    m_rankingTableView->registerCell(QStringLiteral("SerieAvatarCell"), avatarCell);
    m_rankingTableView->registerCell(QStringLiteral("SeriePseudoCell"), pseudoCell);
    m_rankingTableView->registerCell(QStringLiteral("SerieCountryCell"),
                                     [] { return TableCells::flagCell(kCellMargin); });
    m_rankingTableView->registerCell(QStringLiteral("SerieResultCell"), textCell);
    m_rankingTableView->registerCell(QStringLiteral("SerieTournamentCell"), textCell);
    m_rankingTableView->registerCell(QStringLiteral("SerieArrowCell"), arrowCell);
    m_rankingTableView->registerCell(QStringLiteral("FriendAvatarCell"), avatarCell);
    m_rankingTableView->registerCell(QStringLiteral("FriendPseudoCell"), pseudoCell);
    m_rankingTableView->registerCell(QStringLiteral("FriendSerieCell"), serieCell);
    m_rankingTableView->registerCell(QStringLiteral("FriendResultCell"), textCell);
    m_rankingTableView->registerCell(QStringLiteral("FriendRankCell"), textCell);
    m_rankingTableView->registerCell(QStringLiteral("FriendTournamentCell"), textCell);
    m_rankingTableView->registerCell(QStringLiteral("FriendArrowCell"), arrowCell);
    // Pairs the i-th column with the i-th cell name. The list must hold at least seven names, as
    // at() does not tolerate an index past the end.
    const auto cells = [](const QStringList& names) {
        QHash<QString, QString> map;
        for (qsizetype i = 0; i < kColumns.size(); ++i)
            map.insert(kColumns.at(i), names.at(i));
        return map;
    };
    // An empty key gives an empty header without a lookup; the avatar and arrow columns use this.
    // The list needs an entry for each of the seven columns, empty or not.
    const auto legends = [](const QStringList& keys) {
        QHash<QString, QString> map;
        for (qsizetype i = 0; i < kColumns.size(); ++i)
            map.insert(kColumns.at(i), keys.at(i).isEmpty() ? QString() : L(keys.at(i)));
        return map;
    };
    m_rankingTableView->addKey(
        kSerieKey,
        cells({"SerieRankCell", "SerieAvatarCell", "SeriePseudoCell", "SerieCountryCell", "SerieResultCell",
               "SerieTournamentCell", "SerieArrowCell"}),
        legends({"Rank", "", "PlayerMaj", "Country", "Result", "playedTournaments", ""}),
        L(QStringLiteral("No results...")), QVColors::green());
    // The same seven columns are given another meaning: Column1 is the rank for the series but the
    // avatar for friends, and Column5 the result for the series but the rank for friends.
    m_rankingTableView->addKey(
        kFriendsKey,
        cells({"FriendAvatarCell", "FriendPseudoCell", "FriendSerieCell", "FriendResultCell",
               "FriendRankCell", "FriendTournamentCell", "FriendArrowCell"}),
        legends({"", "PlayerMaj", "Serie", "Result", "Rank", "playedTournaments", ""}),
        L(QStringLiteral("No friends...")), QVColors::green());
    // The blocks below are kept by the table and the buttons and may be called late, so they hold
    // a QPointer, which turns null once the controller is destroyed, rather than a bare pointer.
    const QPointer<QVXSeriesTournamentViewController> self(this);
    m_rankingTableView->setLoadingBlock(
        [self](qint64 offset, qint64 count, PagedWindow::Completion completion) {
            // Either way the completion is called: by loadSerie's path while the controller lives,
            // or here with no items and zero counts when it is gone, so the request does not stay
            // open.
            if (self)
                self->loadSerie(offset, count, completion);
            else
                completion(std::nullopt, 0, 0, {});
        },
        kSerieKey);
    // The friends loader ignores the requested offset and count, because loadFriends takes only
    // the completion; the series loader passes both on.
    m_rankingTableView->setLoadingBlock(
        [self](qint64, qint64, PagedWindow::Completion completion) {
            if (self)
                self->loadFriends(completion);
            else
                completion(std::nullopt, 0, 0, {});
        },
        kFriendsKey);
    ranking->addWidget(m_rankingTableView, 1);
    m_blocks->addWidget(m_bgRanking, 1);

    // The buttons.
    m_bottomBgView = new QWidget(this);
    m_bottomBgView->setObjectName(QStringLiteral("bottomBgView"));
    m_bottomBgView->setAttribute(Qt::WA_StyledBackground, true);
    // The selector limits the background and the top line to the bar itself; without it the
    // buttons inside would inherit the border.
    m_bottomBgView->setStyleSheet(
        QStringLiteral("#bottomBgView { background-color: %1; border-top: 1px solid %2; }")
            .arg(QColor(Qt::white).name(), QVColors::outlineGrey().name()));
    auto* bottom = new QHBoxLayout(m_bottomBgView);
    bottom->setContentsMargins(14, 8, 14, 8);
    bottom->setSpacing(10);
    m_btnArchives = button(m_bottomBgView, QStringLiteral("btnArchives"), QStringLiteral("Archives"),
                           UIDefs::buttonFontMedium(), QVColors::buttonGrey());
    m_btnPrevPeriodRanking =
        button(m_bottomBgView, QStringLiteral("btnPrevPeriodRanking"),
               QStringLiteral("PreviousPeriodRanking"), UIDefs::buttonFontMedium(), QVColors::buttonGrey());
    m_btnJouer = button(m_bottomBgView, QStringLiteral("btnJouer"), QStringLiteral("Play"),
                        UIDefs::buttonFontBig(), QVColors::green());
    // The three handlers share one pattern: check the QPointer, then forward to a method of the
    // controller. A click that arrives after its destruction does nothing.
    m_btnArchives->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->onArchives();
    });
    m_btnPrevPeriodRanking->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->onPrevPeriodRanking();
    });
    m_btnJouer->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->btnJouerHandler();
    });
    bottom->addWidget(m_btnArchives);
    bottom->addWidget(m_btnPrevPeriodRanking);
    bottom->addStretch(1);
    bottom->addWidget(m_btnJouer);
    column->addWidget(m_bottomBgView);

    addHelpButton(QStringLiteral("&q=series"));
    // Run only now because it uses the blocks, the ranking and the three buttons without checking
    // them for null. The later calls fill a screen that already has its layout.
    arrangeBlocks();

    updateUI();
    updateRanking(true);
}

void QVXSeriesTournamentViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // Qt can send a resize before initView has created the widgets; the table pointer serves as
    // the sign that there is something to arrange.
    if (!m_rankingTableView)
        return;
    // The blocks come first, because switching layout changes the width the ranking gets, and the
    // columns are then fitted to the table.
    arrangeBlocks();
    m_rankingTableView->applyColumnWidths();
}

// Each property is set for both layouts, so crossing the threshold in either direction leaves
// nothing behind from the other one. A width of 860 is wide, 859 is narrow.
void QVXSeriesTournamentViewController::arrangeBlocks() {
    // Beside the ranking while there is room for both; above it, side by side, in a narrow window.
    const bool wide = width() >= kWideWidth;
    m_blocks->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_sideBlocks->setDirection(wide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Side by side, the two blocks are as tall as the bonus rule's text at half the width, so
    // that it reads whole rather than in a small scrolling box.
    int sideHeight = kNarrowSideHeight;
    if (!wide && m_bonusExpl && m_bonusTitle) {
        // An estimate of the bonus label's width, on the low side so that the height errs towards
        // too tall. At 600 pixels it gives 600 / 2 - 60 = 240, while the label really gets about
        // (600 - 28 - 10) / 2 - 20 = 261. The floor of 80 keeps a very small window from giving a
        // zero or negative width.
        const int textWidth = std::max(80, width() / 2 - 60);
        // Adds up the block's top margin (8), title, spacing (6), text and 12 for the bottom
        // margin with a little slack. A title of 20 and a text of 120 make 8 + 20 + 6 + 120 + 12 =
        // 166, which beats the minimum of 136. The numbers repeat the margins set in initView and
        // must follow them.
        sideHeight = std::max(sideHeight, 8 + m_bonusTitle->sizeHint().height() + 6 +
                                              m_bonusExpl->heightForWidth(textWidth) + 12);
    }
    // Wide: equal minimum and maximum fix the width at 270 and the height is free. Narrow: the
    // height is fixed the same way and the width is free. QWIDGETSIZE_MAX is Qt's value for "no
    // maximum", so it lifts the limit set by the other layout.
    for (QWidget* side : {m_bgPrevisions, m_bgBonus}) {
        side->setMinimumWidth(wide ? kLeftColumnWidth : 0);
        side->setMaximumWidth(wide ? kLeftColumnWidth : QWIDGETSIZE_MAX);
        side->setMaximumHeight(wide ? QWIDGETSIZE_MAX : sideHeight);
        side->setMinimumHeight(wide ? 0 : sideHeight);
    }
    // Stacked under the other blocks, the ranking could be squeezed to almost nothing; with a
    // minimum of 300 the page grows taller than the window and scrolls instead.
    m_bgRanking->setMinimumHeight(wide ? 0 : kNarrowRankingHeight);
    // The medium font while the buttons fit in one row.
    const QFont font = wide ? UIDefs::buttonFontMedium() : UIDefs::buttonFontSmall();
    for (QVXRoundedButton* b : {m_btnArchives, m_btnPrevPeriodRanking}) {
        // Resizing calls this repeatedly, so the font is set and the layout told about the new
        // size hint only when the font really changes.
        if (b->font() != font) {
            b->setFont(font);
            b->updateGeometry();
        }
    }
    const QFont play = wide ? UIDefs::buttonFontBig() : UIDefs::buttonFontMedium();
    m_btnJouer->setFont(play);
    // Wide enough for either title.
    m_btnJouer->setMinimumWidth(QFontMetrics(play).horizontalAdvance(L(QStringLiteral("Resume"))) + 48);
    m_btnJouer->updateGeometry();
}

// Works from the table's current key, so it has to run after a key has been selected, and again
// whenever the key changes. A key other than the friends one is treated as the series list.
void QVXSeriesTournamentViewController::applyColumns() {
    const bool serie = m_rankingTableView->getKey() != kFriendsKey;
    // Minimum and maximum width of each column, per key.
    static const int kSerie[7][2] = {{52, 64}, {44, 44}, {110, -1}, {0, 0}, {80, 96}, {96, 120}, {30, 30}};
    // The minimums add up to 502 here and to 412 for the series. The narrowest wide layout gives
    // the table 552 - 16 (block margins) = 536, so both fit before any scroll bar. The pseudo
    // column is the one with -1 in place of a maximum width.
    static const int kFriends[7][2] = {{44, 44},  {110, -1}, {52, 52}, {80, 96},
                                       {90, 110}, {96, 120}, {30, 30}};
    for (qsizetype i = 0; i < kColumns.size(); ++i) {
        const int* range = serie ? kSerie[i] : kFriends[i];
        m_rankingTableView->setColumnWidthRange(kColumns.at(i), range[0], range[1]);
    }
    // Index 3 is the country for the series, hidden there and given a range of {0, 0}, but the
    // result for friends, where it must be shown. The flag is set in both directions because the
    // column is shared.
    m_rankingTableView->setColumnHidden(3, serie);
    m_rankingTableView->applyColumnWidths();
}

// Fills one cell for one row. A cell of an unexpected type, or an item that does not hold the row
// type of its key, is skipped without a message.
void QVXSeriesTournamentViewController::configureCell(QWidget* cell, const QVariant& item, const QString& key,
                                                      const QString& column, qint64, QVXTableView*) {
    auto* base = qobject_cast<QVXTableViewCell*>(cell);
    if (!base)
        return;
    const auto info = QVCore::sharedCore().playerInfo();
    // Stands for the signed-in player when marking the own row; it is 0 while there is no player
    // info.
    const qint64 me = info ? info->playerID() : 0;
    base->setSeparatorLineColor(QVColors::outlineGrey());
    base->setSeparatorRatio(0);
    base->setSelectionColor(QVColors::QVColorMainGreenLight());
    auto* text = qobject_cast<QVXTextCell*>(cell);
    // Null for avatar, pseudo, flag, badge and arrow cells, hence the check in each text case.
    QLabel* textLabel = text ? text->text() : nullptr;
    // indexOf gives -1 for an unknown identifier, which ends in the default case and leaves the
    // content alone.
    const int index = int(kColumns.indexOf(column));

    if (key == kSerieKey) {
        const auto row = item.value<std::shared_ptr<SeriesRankingItem>>();
        if (!row)
            return;
        base->setColoredBackground(row->playerID() == me);
        // A rank of -1 means the player is not ranked. Rank and result then both show "-", while
        // the number of tournaments played is still written.
        const bool ranked = row->rank() != -1;
        switch (index) {
        case 0:
            if (textLabel)
                textLabel->setText(ranked ? formatInt(row->rank()) : QStringLiteral("-"));
            break;
        case 1:
            if (auto* c = qobject_cast<QVXAvatarCell*>(cell); c && c->avatar()) {
                c->avatar()->setPlayerID(row->playerID(), row->hasPhoto());
                c->avatar()->setCountryCode(row->countryCode());
                c->avatar()->setConnected(row->connected());
            }
            break;
        case 2:
            if (auto* c = qobject_cast<QVXPseudoCell*>(cell); c && c->pseudo()) {
                // Friends and followed players stand out in bold. The font is set in both cases,
                // so a cell that was bold for one row does not stay so for the next.
                const bool bold = QVCore::sharedCore().players().isFriendOrFollowed(row->playerID());
                c->pseudo()->setFont(bold ? UIDefs::boldFontOfSize(14) : UIDefs::fontOfSize(14));
                colour(c->pseudo(), QVColors::textOnBackground());
                c->pseudo()->setText(row->pseudo().value_or(QString()));
                c->pseudo()->setPlayerID(row->playerID());
            }
            break;
        case 3:
            if (auto* c = qobject_cast<QVXFlagCell*>(cell); c && c->flag())
                c->flag()->setFlag(row->countryCode().value_or(QString()));
            break;
        case 4:
            if (textLabel)
                // Every row with two decimals, as the period's own result above.
                textLabel->setText(ranked ? formatPercent2(row->result()) : QStringLiteral("-"));
            break;
        case 5:
            if (textLabel)
                textLabel->setText(formatInt(row->numPlayedTournament()));
            break;
        case 6:
            if (auto* c = qobject_cast<QVXArrowCell*>(cell); c && c->arrow())
                c->arrow()->setTrend(row->trend());
            break;
        default:
            break;
        }
    } else if (key == kFriendsKey) {
        // An entry without a player is skipped, but one without a series status is kept: the name
        // and avatar are shown, and the arrow below is hidden.
        const auto row = item.value<PlayerSerieStatusPtr>();
        if (!row || !row->player())
            return;
        const QVPlayerLight& player = *row->player();
        base->setColoredBackground(player.playerID() == me);
        switch (index) {
        case 0:
            if (auto* c = qobject_cast<QVXAvatarCell*>(cell); c && c->avatar()) {
                c->avatar()->setPlayerID(player.playerID(), player.avatar());
                c->avatar()->setCountryCode(player.countryCode());
            }
            break;
        case 1:
            if (auto* c = qobject_cast<QVXPseudoCell*>(cell); c && c->pseudo()) {
                c->pseudo()->setFont(UIDefs::fontOfSize(14));
                colour(c->pseudo(), QVColors::textOnBackground());
                c->pseudo()->setText(player.pseudo().value_or(QString()));
                c->pseudo()->setPlayerID(player.playerID());
            }
            break;
        case 2:
            if (auto* badge = cell->findChild<BidViewX*>(QStringLiteral("serie"))) {
                // The series can be absent or an empty string; both reset and hide the badge.
                // Visibility is set each time, so a badge hidden for one row returns for the next.
                const auto serie = SeriesTournamentRules::friendSerie(*row);
                badge->setFlat(true);
                if (serie && !serie->isEmpty())
                    badge->setNewSerie(*serie);
                else
                    badge->reset();
                badge->setVisible(serie && !serie->isEmpty());
            }
            break;
        case 3:
            // Result, rank and played count come as finished texts from SeriesTournamentRules, so
            // their wording for a friend without figures is decided there, not here.
            if (textLabel)
                textLabel->setText(SeriesTournamentRules::friendResultText(*row));
            break;
        case 4:
            if (textLabel)
                textLabel->setText(SeriesTournamentRules::friendRankText(*row));
            break;
        case 5:
            if (textLabel)
                textLabel->setText(SeriesTournamentRules::friendPlayedText(*row));
            break;
        case 6:
            if (auto* c = qobject_cast<QVXArrowCell*>(cell); c && c->arrow()) {
                // Without a status the trend is set to 0 and the arrow hidden, so that no trend
                // from an earlier row can show.
                c->arrow()->setTrend(row->serieStatus() ? row->serieStatus()->trend() : 0);
                c->arrow()->setVisible(row->serieStatus() != nullptr);
            }
            break;
        default:
            break;
        }
    }
    base->update();
}

} // namespace qv
