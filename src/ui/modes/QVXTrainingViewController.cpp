/*
 * Builds the free-training screen and fills it from two independent sources: the totals come from
 * the session's summary store, the recent tournaments from a request made by updateArchives. The
 * answer to that request lands in m_archives, which then decides the play titles, the table's rows
 * and what a click on a row does. A type number runs through most methods: 1 is match points, 2 is
 * IMP. The update methods write to widgets that initView creates, so initView must have run before
 * them. Answers arrive later, so the callbacks hold the screen by QPointer and leave it alone once
 * it is gone.
 */
#include "ui/modes/QVXTrainingViewController.h"

#include "calls/ResultService.h"
#include "modes/ArchiveRowText.h"
#include "modes/TrainingTexts.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/TrainingSummary.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionSummaries.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/modes/QVXArchiveViewController.h"
#include "ui/modes/QVXTrainingArchiveCell.h"
#include "ui/modes/QVXTrainingTextCell.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ModeArt.h"
#include "ui/shell/ModePlay.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace qv {

namespace {

// Makes one of the two play buttons without a title or handler: initView attaches the handler, and
// updatePlayButton sets the title once both buttons exist.
QVXRoundedButton* playButton(QWidget* parent) {
    auto* b = new QVXRoundedButton(parent);
    b->setColor(QVColors::orange());
    b->setTitleColor(Qt::white);
    b->setFont(UIDefs::buttonFontBig());
    b->setCommon(true);
    // The big title's height at every fitted size: a fit that moved the button would change the
    // room it was measured in.
    b->setFixedHeight(qMax(48, b->sizeHint().height()));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

QVXTrainingViewController::QVXTrainingViewController(QWidget* parent)
    : QVXViewController(parent) {
    setObjectName(kScreenClass);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QVColors::lightBackground());
    setPalette(palette);
}

// Builds the white panel of one mode and hands its two labels and reset button back through the
// out parameters, all of which must be non-null. The labels are left empty until updateCumul fills
// them.
QWidget* QVXTrainingViewController::makeBlock(qint64 type, QLabel** deals, QLabel** cumul,
                                              QVXRoundedButton** reset) {
    auto* block = new QWidget(this);
    block->setObjectName(type == 2 ? QStringLiteral("IMP_bg") : QStringLiteral("MP_bg"));
    // A plain widget needs this attribute to be sure of painting a style sheet background. The
    // rule below selects by object name, so the white box and its rounded corners do not spread to
    // the child widgets.
    block->setAttribute(Qt::WA_StyledBackground);
    block->setStyleSheet(
        QStringLiteral("#%1 { background: white; border-radius: 8px; }").arg(block->objectName()));
    auto* v = new QVBoxLayout(block);
    v->setContentsMargins(0, 0, 0, 14);
    v->setSpacing(8);
    auto* top = new QWidget(block);
    top->setObjectName(QStringLiteral("bgTop"));
    top->setAttribute(Qt::WA_StyledBackground);
    top->setStyleSheet(QStringLiteral("#bgTop { background: %1; border-top-left-radius: 8px; "
                                      "border-top-right-radius: 8px; }")
                           .arg(QVColors::lightBackground().name()));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(14, 6, 6, 6);
    auto* title = new QLabel(TrainingTexts::modeName(type), top);
    title->setTextFormat(Qt::PlainText);
    title->setFont(UIDefs::boldFontOfSize(18));
    ViewUtils::setPaletteColor(title, QPalette::WindowText, QVColors::textOnBackground());
    auto* resetButton = new QVXRoundedButton(top);
    // onReset reads this property back to learn which mode to reset, so the name and the numeric
    // type must match on both sides.
    resetButton->setProperty("tag", type);
    resetButton->setShadowOffset(QSizeF(0, 2));
    resetButton->setShadowBlurRadius(2);
    resetButton->setImageSize(QSizeF(26, 26));
    resetButton->setImageExtended(false);
    resetButton->setTitle(QString());
    resetButton->setColor(Qt::white);
    resetButton->setImage(QVXHelper::ipMaskedImage(
        ModeArt::named(QStringLiteral("trash_bin"), QSizeF(26, 26)), QVColors::textOnBackground()));
    resetButton->setFixedSize(40, 36);
    resetButton->setCursor(Qt::PointingHandCursor);
    resetButton->setToolTip(L(QStringLiteral("Reset")));
    const QPointer<QVXTrainingViewController> self(this);
    resetButton->setClickHandler([self](QVXRoundedButton* b) {
        if (self)
            self->onReset(b);
    });
    topRow->addWidget(title, 1);
    topRow->addWidget(resetButton);
    v->addWidget(top);

    auto* dealsLabel = new QLabel(block);
    dealsLabel->setTextFormat(Qt::RichText);
    dealsLabel->setAlignment(Qt::AlignCenter);
    dealsLabel->setFont(UIDefs::fontOfSize(20));
    auto* cumulLabel = new QLabel(block);
    cumulLabel->setTextFormat(Qt::PlainText);
    cumulLabel->setAlignment(Qt::AlignCenter);
    cumulLabel->setFont(UIDefs::fontOfSize(20));
    ViewUtils::setPaletteColor(cumulLabel, QPalette::WindowText, QVColors::textOnBackground());
    v->addWidget(dealsLabel);
    v->addWidget(cumulLabel);
    *deals = dealsLabel;
    *cumul = cumulLabel;
    *reset = resetButton;
    return block;
}

// Creates every widget the update methods touch: an orange panel with one column per mode above,
// the legends and the tournament table below. Neither totals nor rows are filled here;
// viewWillAppear does that.
void QVXTrainingViewController::initView() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* topBg = new QWidget(this);
    topBg->setAutoFillBackground(true);
    QPalette topPalette = topBg->palette();
    topPalette.setColor(QPalette::Window, QVColors::orange());
    topBg->setPalette(topPalette);
    auto* top = new QVBoxLayout(topBg);
    top->setContentsMargins(40, 50, 40, 22);
    top->setSpacing(14);
    m_titleLabel = new QLabel(L(QStringLiteral("donneslibres")), topBg);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, Qt::white);
    top->addWidget(m_titleLabel);

    auto* blocks = new QHBoxLayout;
    blocks->setSpacing(24);
    const QPointer<QVXTrainingViewController> self(this);
    // IMP is built first and so stands on the left. The type is captured by value in the click
    // handler, so each button keeps its own mode after the loop has moved on.
    for (qint64 type : {2, 1}) {
        auto* column = new QVBoxLayout;
        column->setSpacing(12);
        QLabel* deals = nullptr;
        QLabel* cumul = nullptr;
        QVXRoundedButton* reset = nullptr;
        column->addWidget(makeBlock(type, &deals, &cumul, &reset));
        QVXRoundedButton* play = playButton(topBg);
        play->setClickHandler([self, type](QVXRoundedButton*) {
            if (self)
                self->playWithType(type);
        });
        column->addWidget(play);
        // Both modes get the same width whatever their texts.
        auto* columnBox = new QWidget(topBg);
        // Setting the layout also reparents the panel and the play button to columnBox, whatever
        // parent they were created with.
        columnBox->setLayout(column);
        // Ignored drops the column's size hint from the horizontal calculation, so the equal
        // stretch factors alone share out the room, down to the minimum of 220.
        columnBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        columnBox->setMinimumWidth(220);
        blocks->addWidget(columnBox, 1);
        if (type == 2) {
            m_impDeals = deals;
            m_impCumul = cumul;
            m_resetIMP = reset;
            m_playIMP = play;
        } else {
            m_mpDeals = deals;
            m_mpCumul = cumul;
            m_resetMP = reset;
            m_playPair = play;
        }
        // Lets eventFilter see the button's resizes and refit the titles. The first button is
        // watched before the second exists, which is why fitPlayFonts checks both pointers.
        play->installEventFilter(this);
    }
    auto* blocksBox = new QWidget(topBg);
    blocksBox->setLayout(blocks);
    blocksBox->setMaximumWidth(760);
    top->addWidget(blocksBox, 0, Qt::AlignHCenter);
    // Kept so that resizeEvent can set the width of the pair of columns from the width of the
    // screen.
    m_blocksBox = blocksBox;
    blocksBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    root->addWidget(topBg);

    auto* lower = new QVBoxLayout;
    lower->setContentsMargins(40, 18, 40, 20);
    lower->setSpacing(8);
    auto* labelDonnes = new QLabel(L(QStringLiteral("VosDerniersTournois")), this);
    labelDonnes->setTextFormat(Qt::PlainText);
    labelDonnes->setFont(UIDefs::boldFontOfSize(float(UIDefs::blockFontSize())));
    ViewUtils::setPaletteColor(labelDonnes, QPalette::WindowText, QVColors::textOnBackground());
    lower->addWidget(labelDonnes);
    auto* legends = new QHBoxLayout;
    legends->setContentsMargins(16, 0, 42, 0);
    const std::pair<const char*, const char*> legendKeys[] = {
        {"dateLabel", "date"}, {"resultLabel", "Result"}, {"rankLabel", "Rank"}};
    for (const auto& [name, key] : legendKeys) {
        auto* legend = new QLabel(L(QLatin1String(key)), this);
        legend->setObjectName(QLatin1String(name));
        legend->setFont(UIDefs::legendFont());
        legend->setAlignment(Qt::AlignCenter);
        // The platform's plain grey: the palette's medium grey all but vanishes on the light panel.
        ViewUtils::setPaletteColor(legend, QPalette::WindowText, QColor(128, 128, 128));
        legends->addWidget(legend, 1);
    }
    lower->addLayout(legends);
    m_table = new QTableWidget(this);
    m_table->setTabKeyNavigation(false);
    m_table->setColumnCount(1);
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { background: white; border-radius: 8px; }"
                                          "QTableWidget::item:selected { background: %1; }")
                               .arg(QVColors::orange().name()));
    // Clicks are acted on through the change of selection, not through a click signal. An emptied
    // selection is passed on as -1, which selectRow ignores. Code that changes the selection
    // itself must block the table's signals, as reloadTable does.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
        selectRow(ranges.isEmpty() ? -1 : ranges.first().topRow());
    });
    lower->addWidget(m_table, 1);
    root->addLayout(lower, 1);
    addHelpButton(QStringLiteral("&q=training_tournament"), Qt::white);
}

// Refreshes the screen at each appearance. The view must be loaded first, since the calls below
// use widgets without checking them. updatePlayButton runs at once with whatever archives are
// already held, and again when the new answer arrives.
void QVXTrainingViewController::viewWillAppear() {
    loadViewIfNeeded();
    // The observer stays registered when the screen disappears, so the flag keeps a second
    // appearance from adding another, which would double each refresh.
    if (!m_observing) {
        m_observing = true;
        const QPointer<QVXTrainingViewController> self(this);
        NotificationCenter::defaultCenter().addObserver(kNotifTrainingUpdated, this,
                                                        [self](const Notification&) {
                                                            // The refresh waits for the next turn of the event
                                                            // loop, so it does not run inside the code that
                                                            // posted the notification. The screen may be
                                                            // destroyed in between, hence the second check.
                                                            QTimer::singleShot(0, self, [self] {
                                                                if (!self)
                                                                    return;
                                                                self->updateArchives();
                                                                self->updateTop();
                                                            });
                                                        });
    }
    updateArchives();
    updatePlayButton();
    updateTop();
}

void QVXTrainingViewController::viewWillDisappear() {}

// Shows the totals of both modes if the session holds a summary. Otherwise it only asks for one
// and returns: the labels keep their present text until a later call finds the summary in place.
void QVXTrainingViewController::updateTop() {
    SessionSummaries& summaries = QVCore::sharedCore().summaries();
    const std::optional<TrainingSummary>& summary = summaries.trainingSummary();
    if (!summary) {
        summaries.getTrainingSummary({});
        return;
    }
    updateCumul(summary->nbPlayedDealIMP(), summary->cumulResultIMP(), 2);
    updateCumul(summary->nbPlayedDealMP(), summary->cumulResultMP(), 1);
}

// Writes one mode's deal count and running total. Any type other than 1 goes to the IMP labels.
// When the text names a count, the line is cut around it so that the number alone can be orange.
void QVXTrainingViewController::updateCumul(qint64 count, double cumul, qint64 type) {
    const bool imp = type != 1;
    QLabel* deals = imp ? m_impDeals : m_mpDeals;
    QLabel* result = imp ? m_impCumul : m_mpCumul;
    const TrainingTexts::DealsText text = TrainingTexts::dealsText(count, type);
    const QString base = QVColors::textOnBackground().name();
    if (text.count.isEmpty()) {
        deals->setText(
            QStringLiteral("<span style=\"color:%1\">%2</span>").arg(base, text.text.toHtmlEscaped()));
    } else {
        // The cut is made at the first occurrence of the count. With the text "You played 12
        // deals" and the count "12", at is 11, before is "You played " and after is " deals".
        const qsizetype at = text.text.indexOf(text.count);
        // Escaping comes before the line breaks are put in; the other way round the break tags
        // would be escaped too and appear as text.
        const QString before =
            text.text.left(at).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        const QString after = text.text.mid(at + text.count.size()).toHtmlEscaped();
        // All the values go into one arg call, which replaces the markers in a single pass.
        // Chained calls could take a percent sign and digit inside a translated text for a marker.
        deals->setText(
            QStringLiteral("<div align=\"center\"><span style=\"color:%1\">%2</span>"
                           "<span style=\"color:%3\">%4</span><span style=\"color:%1\">%5</span></div>")
                .arg(base, before, QVColors::orange().name(), text.count.toHtmlEscaped(), after));
    }
    result->setText(TrainingTexts::cumulText(count, cumul, type));
}

void QVXTrainingViewController::updateArchives() {
    const QPointer<QVXTrainingViewController> self(this);
    // Each request takes a new number, and an answer counts only if its number is still the
    // latest. If requests 4 and 5 are both under way, the answer to 4 is dropped whenever it
    // comes, even if it is an error.
    const quint64 generation = ++m_archivesGeneration;
    QVCore::sharedCore().starters().getArchives(
        kCategory, 0, TrainingTexts::kArchivesToLoad, std::nullopt,
        [self, generation](const std::optional<Archives>& archives, const ErrorPtr& error) {
            if (!self || generation != self->m_archivesGeneration)
                return;
            // A failed request leaves m_archives and the table as they were, so the previous list
            // stays usable.
            if (!archives) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            // The new list must be stored first, because both calls below read m_archives.
            self->m_archives = archives;
            self->updatePlayButton();
            self->reloadTable();
        });
}

// Rebuilds all the rows from m_archives. The signals are blocked because clearing and refilling
// the table can change the selection, which would otherwise call selectRow in the middle of the
// rebuild. Clearing the selection also lets the same row be chosen again, since the handler runs
// only on a change.
void QVXTrainingViewController::reloadTable() {
    const QSignalBlocker blocker(m_table);
    m_table->clearSelection();
    m_table->setRowCount(0);
    const qint64 rows = TrainingTexts::rowCount(m_archives);
    const qint64 items = TrainingTexts::itemCount(m_archives);
    m_table->setRowCount(int(rows));
    const int height = TrainingTexts::rowHeight(m_archives);
    const QPointer<QVXTrainingViewController> self(this);
    for (int row = 0; row < rows; ++row) {
        m_table->setRowHeight(row, height);
        // Rows below both limits show a tournament; a remaining row is the text row. The
        // dereference relies on itemCount being above zero only when m_archives holds a list.
        if (row < items && row < TrainingTexts::kArchivesToLoad) {
            const TournamentArchivePtr a = m_archives->archives()->at(row);
            auto* cell = new QVXTrainingArchiveCell;
            cell->date()->setText(a->date().isValid()
                                      ? QLocale().toString(a->date().toLocalTime(), QStringLiteral("dd MMM"))
                                      : QString());
            cell->setResult(a->result(), a->resultType());
            cell->rank()->setText(ArchiveRowText::rankText(*a));
            // An unfinished tournament stands out by its light orange row; a finished one lets the
            // table's white show through.
            cell->setRowColor(a->isFinished() ? QColor(Qt::transparent) : QVColors::QVColorMainOrangeLight());
            m_table->setCellWidget(row, 0, cell);
            auto* item = new QTableWidgetItem;
            m_table->setItem(row, 0, item);
        } else {
            auto* cell = new QVXTrainingTextCell;
            cell->setDrawSeparator(false);
            // The same cell serves two cases: with no tournaments it shows its message, otherwise
            // the button that opens the full archive.
            const bool empty = items == 0;
            cell->label()->setVisible(empty);
            cell->btn()->setVisible(!empty);
            if (empty)
                ViewUtils::setPaletteColor(cell->label(), QPalette::WindowText, QVColors::orange());
            else
                cell->btn()->setClickHandler([self](QVXRoundedButton*) {
                    if (self)
                        self->onArchives();
                });
            m_table->setCellWidget(row, 0, cell);
            auto* item = new QTableWidgetItem;
            // Leaving out the selectable flag keeps a click on the message from highlighting the
            // row or reaching selectRow.
            if (empty)
                item->setFlags(Qt::ItemIsEnabled);
            m_table->setItem(row, 0, item);
        }
    }
    m_table->scrollToTop();
}

void QVXTrainingViewController::updatePlayButton() {
    m_playIMP->setTitle(TrainingTexts::playTitle(m_archives, 2));
    m_playPair->setTitle(TrainingTexts::playTitle(m_archives, 1));
    fitPlayFonts();
}

// Runs after a change of title and after a resize of either button, because both alter whether the
// titles fit.
void QVXTrainingViewController::fitPlayFonts() {
    if (!m_playIMP || !m_playPair)
        return;
    // Both titles at one size, the largest at which both are whole, so that a long "Resume (Match
    // points)" does not look lesser than its neighbour.
    constexpr int kSmallest = 12;
    const auto fitsBoth = [this](const QFont& font) {
        for (const QVXRoundedButton* b : {m_playIMP, m_playPair})
            if (QFontMetricsF(font).horizontalAdvance(b->title()) > b->titleRoom())
                return false;
        return true;
    };
    QFont font = UIDefs::buttonFontBig();
    // Tries one pixel less at a time until both titles fit, and stops at 12 even if one is still
    // too wide. If the big font were 20 and the longer title fitted at 17, both buttons would get
    // 17. The font must be sized in pixels: for one sized in points pixelSize() is -1 and nothing
    // would shrink.
    while (font.pixelSize() > kSmallest && !fitsBoth(font))
        font.setPixelSize(font.pixelSize() - 1);
    for (QVXRoundedButton* b : {m_playIMP, m_playPair}) {
        if (b->font() != font)
            b->setFont(font);
        b->update();
    }
}

// Keeps the columns within the top panel, whose side margins of 40 each make the 80. A screen 900
// wide gives 760, the upper limit; one 800 wide gives 720. The box is null until initView has run.
void QVXTrainingViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    if (m_blocksBox)
        m_blocksBox->setFixedWidth(qMin(760, width() - 80));
}

bool QVXTrainingViewController::eventFilter(QObject* watched, QEvent* event) {
    // A button's room follows its own size, which the layout may settle before or after this
    // screen's, and in either button first.
    if (event->type() == QEvent::Resize && (watched == m_playIMP || watched == m_playPair))
        fitPlayFonts();
    // The resize is only observed, never consumed, so the button still handles it.
    return QVXViewController::eventFilter(watched, event);
}

// Serves both the play buttons and a click on a tournament that has no played deals. The callback
// forwards the completion handler it receives, so the outcome of the start goes back to ModePlay.
void QVXTrainingViewController::playWithType(qint64 type) {
    ModePlay::start(this, [type](GameStarters& starters, GameStarters::TableTournamentHandler completion) {
        starters.playTrainingTournamentWithType(type, std::move(completion));
        return true;
    });
}

void QVXTrainingViewController::selectRow(int row) {
    if (row < 0)
        return;
    const qint64 items = TrainingTexts::itemCount(m_archives);
    if (items == 0)
        return;
    // With three tournaments, rows 0 to 2 stand for them and row 3, the text row, falls through to
    // onArchives, the same action as its button.
    if (row < items) {
        const TournamentArchivePtr a = m_archives->archives()->at(row);
        // A tournament with no played deal has no result to look at, so the click starts play in
        // that tournament's mode instead of opening its archive.
        if (ArchiveRowText::playedDeals(*a) == 0)
            playWithType(a->resultType());
        else if (MainScreen* main = mainScreen())
            main->showTournamentArchive(a, nullptr);
        return;
    }
    onArchives();
}

void QVXTrainingViewController::onArchives() {
    MainScreen* main = mainScreen();
    if (!main)
        return;
    main->showViewController(
        ScreenFactory::create(QVXArchiveViewController::kScreenClass, CategorySetup{kCategory}));
}

// Asks for confirmation, then resets the totals of the mode stored in the button's tag. Nothing is
// sent to the server unless the player answers Yes.
void QVXTrainingViewController::onReset(QVXRoundedButton* button) {
    const qint64 type = button ? button->property("tag").toLongLong() : 0;
    const QPointer<QVXTrainingViewController> self(this);
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    popups.showChoicePopup(
        L(QStringLiteral("Warning")), TrainingTexts::resetQuestion(type), true, L(QStringLiteral("Yes")),
        L(QStringLiteral("No")),
        [self, type] {
            // The question is closed before the request goes out, so the answer can put up its own
            // popup later without this one in the way.
            QVXPopupManager::sharedManager().closePopup();
            ResultService(QVCore::sharedCore().coreServer())
                .resetLastResultForPlayerWithCategoryID(
                    kCategory, type, [self, type](bool ok, const ErrorPtr& error) {
                        // Whatever the answer, the totals are no longer known.
                        QVCore::sharedCore().summaries().setTrainingSummary(std::nullopt);
                        // On failure the labels keep their old figures and the error is reported.
                        if (!ok) {
                            QVXMainWindowController::wController().handleError(error);
                            return;
                        }
                        // The summary has just been cleared, so this call finds none and requests
                        // a fresh one. The confirmation that follows does not depend on the screen
                        // and appears even if it has been closed.
                        if (self)
                            self->updateTop();
                        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")),
                                                                       TrainingTexts::resetDone(type), true,
                                                                       L(QStringLiteral("Close")), {});
                    });
        },
        [] { QVXPopupManager::sharedManager().closePopup(); });
}

} // namespace qv
