/*
 * Shows the elite or the easy tournaments, depending on the category: a header with the play
 * button above a table of the player's last tournaments. On each appearance the summary kept by
 * the session is reused if it is clean; otherwise a new one is requested and the table is rebuilt
 * when the answer comes. The header, the rows and the clicks all read that one summary, m_data,
 * through ChallengeSerieRules, so they agree on what is under way and which row is which. Starting
 * a tournament marks the summary dirty, which makes the next appearance ask again. The category
 * must be set before the view is built, because the texts, the icon and the requests depend on it.
 */
#include "ui/modes/QVXChallengeElitesViewController.h"

#include "model/BridgeHelper.h"
#include "modes/ChallengeSerieRules.h"
#include "modes/DayTournamentRules.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionSummaries.h"
#include "ui/kit/ArchiveListView.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/modes/PlayButtonFit.h"
#include "ui/modes/QVXChallengeElitesArchiveCell.h"
#include "ui/modes/QVXChallengeElitesTextCell.h"
#include "ui/modes/QVXElitesTableRowView.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ModesArt.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace qv {

namespace {

const QColor kSystemGrey(142, 142, 147);

QVCore& core() {
    return QVCore::sharedCore();
}

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

QLabel* textLabel(QWidget* parent, const char* name, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps Qt from guessing at rich text, so a string that contains markup characters
    // is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, color);
    return label;
}

// The header's picture behind its texts.
class HeaderBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The picture is requested at the widget's current size on each paint, so it follows the
    // header when the texts or the window make it grow.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(rect(), ModesArt::named(QStringLiteral("mac_bg-elites"), size()));
    }
};

} // namespace

QVXChallengeElitesViewController::QVXChallengeElitesViewController(QWidget* parent)
    : QVXViewController(parent) {
    setObjectName(kScreenClass);
}

QVXChallengeElitesViewController::~QVXChallengeElitesViewController() {
    // The observer added in viewWillAppear captures a bare this; left registered, the next window
    // resize would call into a destroyed screen.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXChallengeElitesViewController::registerScreen() {
    // The category is set before the screen is handed out, because initView picks the title, icon,
    // description and help anchor from it.
    ScreenFactory::registerScreen<CategorySetup>(kScreenClass, [](const CategorySetup& setup) {
        auto* screen = new QVXChallengeElitesViewController;
        screen->setCategoryID(setup.categoryID);
        return screen;
    });
}

// Builds the view from top to bottom: title, header, band with the list's title, legends, table.
// The second header line stays empty and the button carries a provisional title until updateHeader
// fills them from the summary.
void QVXChallengeElitesViewController::initView() {
    m_nbArchivesToLoad = ChallengeSerieRules::kArchivesToLoad;
    const ChallengeSerieRules::Mode mode = ChallengeSerieRules::modeFor(m_categoryID);
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_titleLabel = textLabel(this, "titleLabel", UIDefs::lightFontOfSize(22), QVColors::textOnBackground());
    m_titleLabel->setText(L(mode.titleKey));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setContentsMargins(48, 12, 48, 12);
    root->addWidget(m_titleLabel);
    addHelpButton(mode.helpAnchor);

    m_headerBg = new HeaderBackground(this);
    m_headerBg->setObjectName(QStringLiteral("headerBg"));
    auto* header = new QHBoxLayout(m_headerBg);
    header->setContentsMargins(20, 16, 20, 16);
    header->setSpacing(20);
    m_headerIcon = new QLabel(m_headerBg);
    m_headerIcon->setObjectName(QStringLiteral("headerIcon"));
    m_headerIcon->setFixedSize(72, 72);
    m_headerIcon->setPixmap(ModesArt::named(mode.icon, QSizeF(72, 72)));
    header->addWidget(m_headerIcon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    m_headerLabel = textLabel(m_headerBg, "headerLabel", UIDefs::fontOfSize(16), QVColors::text());
    m_headerLabel->setWordWrap(true);
    m_headerLabel->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    m_headerLabel->setText(L(mode.descriptionKey));
    m_headerLabel2 =
        textLabel(m_headerBg, "headerLabel2", UIDefs::boldFontOfSize(16), QVColors::textOnBackground());
    texts->addWidget(m_headerLabel);
    auto* playRow = new QHBoxLayout;
    playRow->addWidget(m_headerLabel2, 1);
    m_playBtn = new QVXRoundedButton(m_headerBg);
    m_playBtn->setObjectName(QStringLiteral("playBtn"));
    m_playBtn->setColor(QVColors::orange());
    m_playBtn->setTitleColor(Qt::white);
    m_playBtn->setFont(UIDefs::buttonFontBig());
    m_playBtn->setTitle(L(QStringLiteral("Play")));
    m_playBtn->setCommon(true);
    m_playBtn->setTextIsCentered(true);
    m_playBtn->setMinimumSize(200, 48);
    m_playBtn->setMaximumSize(240, 48);
    m_playBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_playBtn, &QAbstractButton::clicked, this, &QVXChallengeElitesViewController::onPlay);
    // The layout may give the button any width from 200 to 240, so eventFilter watches its resizes
    // to fit the title again.
    m_playBtn->installEventFilter(this);
    playRow->addWidget(m_playBtn);
    texts->addLayout(playRow);
    header->addLayout(texts, 1);
    root->addWidget(m_headerBg);

    m_separatorView = new QWidget(this);
    m_separatorView->setObjectName(QStringLiteral("separatorView"));
    m_separatorView->setAttribute(Qt::WA_StyledBackground, true);
    // The rule is bound to the object name so that the border is drawn on the band alone and not
    // also around the label inside it.
    m_separatorView->setStyleSheet(
        QStringLiteral("#separatorView { background: %1; border: 1px solid %2; }")
            .arg(QVColors::lightBackground().name(), QVColors::outlineGrey().name()));
    auto* band = new QHBoxLayout(m_separatorView);
    band->setContentsMargins(16, 8, 16, 8);
    m_legendTitle =
        textLabel(m_separatorView, "legendTitle", UIDefs::boldFontOfSize(16), QVColors::textOnBackground());
    m_legendTitle->setText(L(QStringLiteral("Archives")));
    band->addWidget(m_legendTitle);
    root->addWidget(m_separatorView);

    auto* list = new QVBoxLayout;
    list->setContentsMargins(16, 6, 16, 8);
    list->setSpacing(4);
    m_legendsView = new QHBoxLayout;
    m_legendsView->setContentsMargins(10, 0, 0, 0);
    m_legendsView->setSpacing(6);
    // The legends take their stretches from the archive cell, so both divide the width in the same
    // proportions. The order here, date, rank, result, has to match the order of that list, which
    // must hold at least three entries.
    const QList<int>& stretch = QVXChallengeElitesArchiveCell::columnStretches();
    const std::pair<const char*, const char*> legends[] = {
        {"lgdDate", "date"}, {"lgdRank", "Rank"}, {"lgdResult", "Result"}};
    for (int i = 0; i < 3; ++i) {
        QLabel* legend = textLabel(this, legends[i].first, UIDefs::legendFont(), kSystemGrey);
        legend->setText(L(QLatin1String(legends[i].second)));
        legend->setAlignment(Qt::AlignCenter);
        m_legendsView->addWidget(legend, stretch.at(i));
    }
    m_legendsView->addSpacing(24 + 10);
    list->addLayout(m_legendsView);
    m_tableView = new ArchiveListView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setItemDelegate(new QVXElitesTableRowView(m_tableView));
    // All rows are restyled, not just the new one, because the row that lost the selection must
    // also get its normal look back. A cleared selection gives a negative row: it only restyles
    // and opens nothing.
    connect(m_tableView, &QTableWidget::itemSelectionChanged, this, [this] {
        for (int row = 0; row < m_tableView->rowCount(); ++row)
            QVXElitesTableRowView::applySelection(m_tableView->cell(row), row == m_tableView->selectedRow());
        if (m_tableView->selectedRow() >= 0)
            rowSelected(m_tableView->selectedRow());
    });
    list->addWidget(m_tableView, 1);
    root->addLayout(list, 1);
}

// The view must exist before the refresh, since reloadTable uses the table without a check. The
// separate updateHeader call matters while a request is running: the header then shows what the
// kept summary says, or its state without data, until the answer arrives.
void QVXChallengeElitesViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    refreshIfNeeded();
    updateHeader();
    UserDefaults& defaults = core().defaults();
    defaults.setBool(ChallengeSerieRules::modeFor(m_categoryID).seenFlag, true);
    defaults.synchronize();
    // The screen can appear many times, and this flag keeps it to one registration. A resize can
    // show or hide the table's scroller, which shifts the columns under the legends.
    if (!m_observing) {
        m_observing = true;
        NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                        [this](const Notification&) { updateLegendsView(); });
    }
}

// Any category other than kEasy is treated as elites; refreshIfNeeded and onPlay make the same
// choice, so the three have to change together.
ChallengeSerieDataPtr QVXChallengeElitesViewController::keptSummary() const {
    SessionSummaries& summaries = core().summaries();
    return m_categoryID == ChallengeSerieRules::kEasy ? summaries.easyTournaments() : summaries.elites();
}

void QVXChallengeElitesViewController::refreshIfNeeded() {
    m_data = keptSummary();
    if (m_data && !m_data->dirty()) {
        reloadTable();
        return;
    }
    // The screen may be gone when the answer comes, hence the guarded pointer. The activity is
    // released before that test, so it ends in either case.
    QPointer<QVXChallengeElitesViewController> self(this);
    const auto answered = [self, busy = wc().holdActivity()](const ChallengeSerieDataPtr& data,
                                                             const ErrorPtr& error) mutable {
        busy.release();
        if (self)
            self->summaryAnswered(data, error);
    };
    if (m_categoryID == ChallengeSerieRules::kEasy)
        core().summaries().getEasyTournamentSummary(m_nbArchivesToLoad, answered);
    else
        core().summaries().getElitesSummary(m_nbArchivesToLoad, answered);
}

// The answer replaces m_data even when it is null, so after a failure the old rows are not kept.
// If the mode is unavailable, closing the popup leads back to the previous screen; other failures
// go to the common error handling. The table is rebuilt in all cases.
void QVXChallengeElitesViewController::summaryAnswered(const ChallengeSerieDataPtr& data,
                                                       const ErrorPtr& error) {
    m_data = data;
    if (!data && error && ChallengeSerieRules::isModeUnavailable(error->code())) {
        QVXPopupManager::sharedManager().showInfoPopup(
            L(QStringLiteral("Quavindel")), error->localizedDescription(), L(QStringLiteral("Ok")), [] {
                if (MainScreen* main = mainScreen())
                    main->showPrevious();
            });
    } else if (!data) {
        wc().handleError(error);
    }
    reloadTable();
}

void QVXChallengeElitesViewController::reloadTable() {
    // The row builder holds its own reference to the summary, so the row count and the cells come
    // from the same data even if m_data is replaced.
    const ChallengeSerieDataPtr data = m_data;
    const int rows = ChallengeSerieRules::rowCount(data);
    const QLocale locale(Localization::shared().language());
    m_tableView->reload(
        rows,
        [this, data, locale](int row) -> QWidget* {
            switch (ChallengeSerieRules::rowKind(row, data)) {
            case ChallengeSerieRules::Row::Text: {
                auto* cell = new QVXChallengeElitesTextCell;
                cell->setDrawSeparator(false);
                ViewUtils::setPaletteColor(cell->label(), QPalette::WindowText, QVColors::orange());
                cell->btn()->hide();
                return cell;
            }
            case ChallengeSerieRules::Row::Archive: {
                auto* cell = new QVXChallengeElitesArchiveCell;
                // The row number is used directly as the archive index, so the archives must fill
                // the table from row 0; rowSelected relies on this too.
                const TournamentArchivePtr archive = data->archives()->at(row);
                // A null entry still gets a cell, left blank, so the rows after it keep their
                // index.
                if (!archive)
                    return cell;
                if (!archive->isFinished())
                    cell->setBand(QVColors::lightBackground());
                // The day is the player's local one: a tournament dated 4 March 23:30 UTC reads
                // "05 Mar" in English for a player at UTC+1.
                cell->date()->setText(
                    locale.toString(archive->date().toLocalTime(), QStringLiteral("dd MMM")));
                cell->result()->setText(
                    BridgeHelper::stringForResult(archive->result(), archive->resultType()));
                cell->rank()->setText(DayTournamentRules::rankText(*archive));
                QVXElitesTableRowView::applySelection(cell, false);
                return cell;
            }
            // Leaves the switch for the code below, which builds the row with the button to the
            // full archives.
            case ChallengeSerieRules::Row::SeeMore:
                break;
            }
            auto* cell = new QVXChallengeElitesTextCell;
            cell->setDrawSeparator(false);
            cell->label()->hide();
            connect(cell->btn(), &QAbstractButton::clicked, this,
                    &QVXChallengeElitesViewController::onArchives);
            return cell;
        },
        [this, rows](int row) { return ChallengeSerieRules::rowHeight(row, rows, m_nbArchivesToLoad); },
        true);
    updateHeader();
    // This comes after the reload because the new rows decide whether the scroller is shown.
    updateLegendsView();
}

// Does nothing before initView has made the button. When the rules leave changeEnabled off, the
// button keeps the enabled state it had. The fit comes last because it depends on the new title.
void QVXChallengeElitesViewController::updateHeader() {
    if (!m_playBtn)
        return;
    const ChallengeSerieRules::Header header = ChallengeSerieRules::header(m_data);
    m_headerLabel2->setText(header.line);
    m_playBtn->setTitle(L(header.buttonKey));
    if (header.changeEnabled)
        m_playBtn->setEnabled(header.enabled);
    PlayButtonFit::fit(m_playBtn);
}

bool QVXChallengeElitesViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_playBtn && event->type() == QEvent::Resize)
        PlayButtonFit::fit(m_playBtn);
    // The resize is only observed: the event goes on to the base class, so the button still
    // handles it.
    return QVXViewController::eventFilter(watched, event);
}

// A visible scroller takes width from the rows, so the legends give up 15 pixels on the right to
// stay above their columns; without it the margin returns to 0.
void QVXChallengeElitesViewController::updateLegendsView() {
    if (!m_legendsView)
        return;
    QMargins margins = m_legendsView->contentsMargins();
    margins.setRight(m_tableView->verticalScrollerShown() ? 15 : 0);
    m_legendsView->setContentsMargins(margins);
}

// Archives come first, so with 10 of them rows 0 to 9 are tournaments and row 10 leads to the full
// archives. With no archives a click does nothing.
void QVXChallengeElitesViewController::rowSelected(int row) {
    const qsizetype count = ChallengeSerieRules::archiveCount(m_data);
    if (count == 0)
        return;
    if (row >= count) {
        onArchives();
        return;
    }
    const TournamentArchivePtr archive = m_data->archives()->at(row);
    if (!archive)
        return;
    // Begun with no deal finished, it has no result to show yet: as in the archives, the row goes
    // back to its table.
    if (!archive->isFinished() && archive->listPlayedDeals().value_or(QJsonArray()).isEmpty()) {
        // An archive without a list of played deals counts as having none and takes this path too.
        onPlay();
        return;
    }
    // If the main screen is missing or of another type, the cast gives null and the click has no
    // effect.
    if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreen()))
        main->showTournamentWithID(archive->tournamentID().value_or(QString()), m_categoryID,
                                   archive->isFinished());
}

// Reached from the last row's button and from selecting that row; the archive screen opens on the
// same category.
void QVXChallengeElitesViewController::onArchives() {
    MainScreen* main = mainScreen();
    if (!main)
        return;
    main->showViewController(
        ScreenFactory::create(QStringLiteral("QVXArchiveViewController"), CategorySetup{m_categoryID}));
}

// The dirty mark is set before the request, so even a failed start leads to a fresh summary at the
// next appearance. Resuming a running tournament leaves the summary as it is.
void QVXChallengeElitesViewController::onPlay() {
    // Without a tournament running, this play changes the counts: ask again next time.
    if (m_data && !ChallengeSerieRules::hasTournamentInProgress(*m_data))
        m_data->setDirty(true);
    QPointer<QVXChallengeElitesViewController> self(this);
    const auto answered = [self, busy = wc().holdActivity()](const std::optional<TableTournament>& answer,
                                                             const ErrorPtr& error) mutable {
        busy.release();
        // If the screen was destroyed in the meantime, the answer is dropped and no table opens.
        if (self)
            self->openTable(answer, error);
    };
    if (m_categoryID == ChallengeSerieRules::kEasy)
        core().starters().playEasyTournament(answered);
    else
        core().starters().playElitesTournament(answered);
}

void QVXChallengeElitesViewController::openTable(const std::optional<TableTournament>& answer,
                                                 const ErrorPtr& error) {
    // An answer without a table is handled as a failure, just like no answer, so GameTableOpening
    // receives only answers that carry one.
    if (!answer || !answer->table()) {
        wc().handleError(error);
        return;
    }
    GameTableOpening::show(*answer);
}

} // namespace qv
