/*
 * Shows one column of a row in the duel list and carries out the actions offered there. The
 * constructor builds the widgets of its column only, and setRow then fills whichever of them exist
 * from the row's DuelHistory. For the status and trash columns, applyStatus asks DuelRowLook what
 * to show, and each button is given an action that run sends to its method. Calls to the server
 * can outlast the cell or its row, so their answers check both before touching a button. Opening,
 * playing and refreshing are left to the page, held by a guarded pointer.
 */
#include "ui/duels/DuelsSummaryCell.h"

#include "duels/DuelPageRules.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "session/SessionSummaries.h"
#include "ui/duels/DuelArt.h"
#include "ui/duels/QVXDuelPageViewController.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// The colour none breaks out to the grey at the end. With no default case, the compiler can warn
// when a new colour is left out.
QColor colorOf(DuelRowLook::Color color) {
    switch (color) {
    case DuelRowLook::Color::green:
        return QVColors::green();
    case DuelRowLook::Color::red:
        return QVColors::red();
    case DuelRowLook::Color::purple:
        return QVColors::purple();
    case DuelRowLook::Color::none:
        break;
    }
    return QVColors::buttonGrey();
}

QVXRoundedButton* actionButton(QWidget* parent) {
    auto* b = new QVXRoundedButton(parent);
    b->setCommon(true);
    b->setFont(UIDefs::buttonFontSmall());
    b->setTitleColor(Qt::white);
    // buildStatus reads this height of 28 back as the full height of the third button.
    b->setMinimumSize(80, 28);
    // Two answers share a narrow status column: their titles may reach into the round ends.
    b->setIgnoreRadiusForText(true);
    return b;
}

} // namespace

// One class serves all columns, so setRow and applyStatus test a widget pointer before using what
// only one column has. The border column stays empty.
DuelsSummaryCell::DuelsSummaryCell(Column column, QWidget* parent)
    : QWidget(parent)
    , m_column(column) {
    switch (column) {
    case Column::opponent:
        buildOpponent();
        break;
    case Column::wins:
        buildCounter(L(QStringLiteral("Victoires")));
        break;
    case Column::draws:
        buildCounter(L(QStringLiteral("Nuls")));
        break;
    case Column::defeats:
        buildCounter(L(QStringLiteral("Defaites")));
        break;
    case Column::status:
        buildStatus();
        break;
    case Column::trash:
        buildTrash();
        break;
    case Column::border:
        break;
    }
}

// The three counters share the default width of 60. Every column asks for the same height of 90,
// so the cells of a row agree.
QSize DuelsSummaryCell::sizeHint() const {
    switch (m_column) {
    case Column::border:
        return {8, 90};
    case Column::opponent:
        return {140, 90};
    case Column::status:
        return {180, 90};
    case Column::trash:
        return {50, 90};
    default:
        return {60, 90};
    }
}

void DuelsSummaryCell::buildOpponent() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    m_avatar = new QVXAvatarView(this);
    m_avatar->setFixedSize(60, 60);
    m_pseudo = new QVXPlayerPseudo(this);
    m_pseudo->setFont(UIDefs::fontOfSize(16));
    QPalette palette = m_pseudo->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_pseudo->setPalette(palette);
    row->addWidget(m_avatar);
    // The stretch gives the pseudo all the width the fixed avatar leaves.
    row->addWidget(m_pseudo, 1);
}

void DuelsSummaryCell::buildCounter(const QString& caption) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The click area fills the whole cell, its layout having no margins, so a click on the number,
    // the caption or the space around them reaches onCounter.
    m_counterArea = new QVXClickView(this);
    m_counterArea->setCursor(Qt::PointingHandCursor);
    m_counterArea->setHandler([this] { onCounter(); });
    outer->addWidget(m_counterArea);
    auto* column = new QVBoxLayout(m_counterArea);
    column->setContentsMargins(2, 4, 2, 4);
    column->setSpacing(0);
    m_counter = new QLabel(m_counterArea);
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setFont(UIDefs::fontOfSize(30));
    m_counter->setAlignment(Qt::AlignCenter);
    m_caption = new QLabel(caption, m_counterArea);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(UIDefs::fontOfSize(14));
    m_caption->setAlignment(Qt::AlignCenter);
    for (QLabel* label : {m_counter, m_caption}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
        label->setPalette(palette);
        // The click goes to the area behind.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    column->addWidget(m_counter);
    column->addWidget(m_caption);
}

void DuelsSummaryCell::buildStatus() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    m_duelText = new CountDownLabelX(this);
    m_duelText->setTextFormat(Qt::PlainText);
    m_duelText->setWordWrap(true);
    m_duelText->setFont(UIDefs::fontOfSize(14));
    // The cell is the label's delegate, which is how the end of the count-down reaches
    // countDownExpired.
    m_duelText->setCountDownDelegate(this);
    QPalette palette = m_duelText->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_duelText->setPalette(palette);
    column->addWidget(m_duelText);
    // The buttons share a box that grows with the column up to a comfortable width.
    auto* holder = new QWidget(this);
    holder->setMaximumWidth(306);
    m_buttons = new QGridLayout(holder);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(6);
    m_button1 = actionButton(holder);
    m_button2 = actionButton(holder);
    m_button3 = actionButton(holder);
    // Read now, while it is still 28: setFixedHeight in applyStatus also changes the minimum
    // height, so after a collapse this would give 0.
    m_btnInitialHeight = m_button3->minimumHeight();
    m_button3Height = m_btnInitialHeight;
    for (QVXRoundedButton* b : {m_button1, m_button2, m_button3})
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_buttons->addWidget(m_button1, 0, 0);
    m_buttons->addWidget(m_button2, 0, 1);
    // Spans both columns of the second line, under the two answers; applyStatus may move it up to
    // the first.
    m_buttons->addWidget(m_button3, 1, 0, 1, 2);
    column->addWidget(holder);
    column->addStretch(1);
}

void DuelsSummaryCell::buildTrash() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    m_trashButton = new QVXRoundedButton(this);
    m_trashButton->setImage(
        DuelArt::named(QStringLiteral("trash_bin_2"), {24, 24}, QVColors::textOnBackground()));
    m_trashButton->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    m_trashButton->setTitle(QString());
    m_trashButton->setRadius(0);
    m_trashButton->setDrawShadow(false);
    m_trashButton->setColor(Qt::transparent);
    m_trashButton->setImageOffset({0, 0});
    m_trashButton->setFixedSize(36, 36);
    // Starts hidden and disabled, until applyStatus finds that the row may be erased.
    m_trashButton->setEnabled(false);
    m_trashButton->hide();
    m_trashButton->setClickHandler([this](QVXRoundedButton*) { onErasePlayer(); });
    row->addWidget(m_trashButton, 0, Qt::AlignCenter);
}

// Can be called again to show another row in the same cell. The row and page are stored before
// anything else because the click handlers read them when they run. A null history is stored too
// but leaves the old texts standing; onCounter, onDefier, answerWith and onErasePlayer then do
// nothing.
void DuelsSummaryCell::setRow(const DuelHistoryPtr& history, QVXDuelPageViewController* page) {
    m_duelHistory = history;
    m_parentScene = page;
    if (!history)
        return;
    const GamePlayerPtr& opponent = history->player2();
    if (m_avatar && opponent) {
        m_avatar->setPlayerID(opponent->playerID(), opponent->avatar());
        m_avatar->setCountryCode(opponent->countryCode());
        m_avatar->setConnected(opponent->connected());
    }
    if (m_pseudo && opponent) {
        m_pseudo->setPlayerID(opponent->playerID());
        m_pseudo->setText(opponent->pseudo().value_or(QString()));
    }
    if (m_counter) {
        // The counts are seen from the user's side as player 1, so the last branch, for defeats,
        // shows the opponent's wins.
        const qint64 value = m_column == Column::wins    ? history->nbWinPlayer1()
                             : m_column == Column::draws ? history->nbDraw()
                                                         : history->nbWinPlayer2();
        m_counter->setText(formatInt(value));
    }
    applyStatus();
}

// Needs a non-null m_duelHistory, which setRow has checked before it calls this.
void DuelsSummaryCell::applyStatus() {
    const DuelHistory& history = *m_duelHistory;
    // The look is worked out once and decides everything below. The record itself is changed when
    // the look has a lower status, so whoever holds the same record sees the new status.
    m_look = DuelRowLook::of(history);
    // An expired challenge or duel stays lowered in the row until the next page replaces it.
    if (!m_look.resetRequest && m_look.status != history.statusType())
        m_duelHistory->setStatusType(m_look.status);
    if (m_trashButton) {
        m_trashButton->setVisible(m_look.trashShown);
        m_trashButton->setEnabled(m_look.trashShown);
    }
    if (!m_duelText)
        return;
    // Stopped first because the cell may have been counting down for an earlier row, and that
    // count would otherwise run on over the new text.
    m_duelText->stop();
    m_duelText->setFixedText(std::nullopt);
    if (m_look.countDownEnd) {
        m_duelText->setPrefix(m_look.countDownPrefix);
        m_duelText->setEndDate(*m_look.countDownEnd);
        m_duelText->start();
    } else {
        m_duelText->setPrefix(std::nullopt);
        m_duelText->setText(m_look.text);
    }
    applyButton(m_button1, m_look.button1);
    applyButton(m_button2, m_look.button2);
    applyButton(m_button3, m_look.button3);
    // Collapsed gives 0, so the button takes no height in the grid; otherwise it gets back the 28
    // read in buildStatus.
    m_button3Height = m_look.button3Collapsed ? 0 : m_btnInitialHeight;
    m_button3->setFixedHeight(m_button3Height);
    // Must follow applyButton, which may just have shown the button: a collapse overrides the
    // look's visible flag.
    if (m_look.button3Collapsed)
        m_button3->hide();
    // The grid is touched only when the button's place changes. It has to leave its old grid place
    // before it is added again, and on the first line it spans the columns that buttons 1 and 2
    // stand in.
    if (m_button3OnFirstLine != m_look.button3OnFirstLine) {
        m_button3OnFirstLine = m_look.button3OnFirstLine;
        m_buttons->removeWidget(m_button3);
        if (m_button3OnFirstLine)
            m_buttons->addWidget(m_button3, 0, 0, 1, 2);
        else
            m_buttons->addWidget(m_button3, 1, 0, 1, 2);
    }
}

void DuelsSummaryCell::applyButton(QVXRoundedButton* button, const DuelRowLook::Button& look) {
    // A request sent for an earlier row may have left the button disabled, and its answer won't
    // enable a cell that shows another row. Enabling it here gives the new row a working button.
    button->setEnabled(true);
    button->setVisible(look.visible);
    button->setTitle(look.title);
    button->setColor(colorOf(look.color));
    button->setTitleColor(Qt::white);
    // Copied because look refers into m_look, which the next applyStatus overwrites; the handler
    // must keep the action that belongs to the title shown.
    const DuelRowLook::Action action = look.action;
    button->setClickHandler([this, action](QVXRoundedButton*) { run(action); });
}

// The action none does nothing, so applyButton can give every button a handler without a special
// case.
void DuelsSummaryCell::run(DuelRowLook::Action action) {
    using Action = DuelRowLook::Action;
    switch (action) {
    case Action::challenge:
        onDefier();
        break;
    case Action::play:
        onDuelPlay();
        break;
    case Action::see:
        onDuelSee();
        break;
    case Action::acceptDuel:
        onAcceptDuel();
        break;
    case Action::refuseDuel:
        onRefuseDuel();
        break;
    case Action::acceptReset:
        onAcceptReset();
        break;
    case Action::refuseReset:
        onRefuseReset();
        break;
    case Action::none:
        break;
    }
}

void DuelsSummaryCell::countDownExpired() {
    if (!m_duelHistory)
        return;
    // The record is lowered at once, while the refresh waits for the event loop. If the page is
    // destroyed before then, Qt drops the queued call.
    m_duelHistory->setStatusType(DuelHistory::noDuel);
    // The refresh rebuilds the cells, this one with its count-down among them: not from its tick.
    if (m_parentScene)
        QMetaObject::invokeMethod(m_parentScene.data(), &QVXDuelPageViewController::refresh,
                                  Qt::QueuedConnection);
}

void DuelsSummaryCell::onCounter() {
    // The counter looks clickable in every row, but a click does something only when the pair has
    // a finished duel to show.
    if (!m_duelHistory || !DuelPageRules::hasFinishedDuel(*m_duelHistory))
        return;
    if (m_parentScene)
        m_parentScene->showDuel(m_duelHistory);
}

void DuelsSummaryCell::onDefier() {
    if (!m_duelHistory || !m_duelHistory->player2())
        return;
    // Blocks a second challenge to the same opponent while the first is under way.
    m_button3->setEnabled(false);
    // A refresh may delete the cell before the answer comes, and the guarded pointer then reads
    // null. The record captured beside it tells whether a surviving cell still shows the row the
    // request was sent for.
    const QPointer<DuelsSummaryCell> self(this);
    const DuelHistoryPtr row = m_duelHistory;
    QVCore::sharedCore().summaries().requestDuel(
        m_duelHistory->player2()->playerID(),
        [self, row](const DuelHistoryPtr& history, const ErrorPtr& error) {
            // A cell showing another row since leaves its buttons to that row.
            if (self && self->m_duelHistory == row)
                self->m_button3->setEnabled(true);
            // Stands outside the test above, so a failed challenge is reported even when the cell
            // is gone or shows another row.
            if (!history)
                QVXMainWindowController::wController().handleError(error);
        });
}

void DuelsSummaryCell::answerDuelRequest(bool answer) {
    answerWith(&SessionSummaries::answerDuelRequest, answer);
}

void DuelsSummaryCell::answerResetRequest(bool answer) {
    answerWith(&SessionSummaries::answerResetRequest, answer);
}

// Both kinds of request are answered alike, so the SessionSummaries method comes in as a member
// pointer and the flag says accept or refuse. A further kind can use this too if its method has
// the same signature.
void DuelsSummaryCell::answerWith(Answer call, bool answer) {
    if (!m_duelHistory || !m_duelHistory->player2())
        return;
    // Both buttons are disabled, not just the one clicked, so that accepting and refusing can't
    // both be sent for one request.
    m_button1->setEnabled(false);
    m_button2->setEnabled(false);
    const QPointer<DuelsSummaryCell> self(this);
    const DuelHistoryPtr row = m_duelHistory;
    // A failed answer shows nothing; the buttons come back either way.
    (QVCore::sharedCore().summaries().*call)(row->duelID(), row->player2()->playerID(), answer,
                                             [self, row](const DuelHistoryPtr&, const ErrorPtr&) {
                                                 // As in onDefier, only a living cell that still
                                                 // shows the same row gets its buttons back; for
                                                 // another row applyButton has already set them.
                                                 if (self && self->m_duelHistory == row) {
                                                     self->m_button1->setEnabled(true);
                                                     self->m_button2->setEnabled(true);
                                                 }
                                             });
}

void DuelsSummaryCell::onDuelPlay() {
    if (m_duelHistory && m_parentScene)
        m_parentScene->playDuel(m_duelHistory);
}

void DuelsSummaryCell::onErasePlayer() {
    if (!m_duelHistory || !m_duelHistory->player2())
        return;
    // The ID and pseudo are read before the popup opens. The confirmation captures only the ID and
    // the page, not the cell, so it still removes the right player if the cell is deleted or given
    // another row meanwhile.
    const qint64 playerID = m_duelHistory->player2()->playerID();
    const QString pseudo = m_duelHistory->player2()->pseudo().value_or(QString());
    const QPointer<QVXDuelPageViewController> page = m_parentScene;
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")), LF(QStringLiteral("removePlayerFromDuelListConfirmation"), pseudo),
        L(QStringLiteral("Yes")), L(QStringLiteral("Cancel")),
        [page, playerID] {
            QVCore::sharedCore().summaries().removePlayerFromDuelList(
                playerID, [page](bool ok, const ErrorPtr& error) {
                    // After a failure the error is handed on and neither the refresh nor
                    // closePopup below is reached.
                    if (!ok) {
                        QVXMainWindowController::wController().handleError(error);
                        return;
                    }
                    // The page may have been closed while the call ran; the player is removed all
                    // the same, and the popup is closed either way.
                    if (page)
                        page->refresh();
                    QVXPopupManager::sharedManager().closePopup();
                });
        },
        {});
}

} // namespace qv
