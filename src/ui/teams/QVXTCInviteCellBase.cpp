/*
 * Answers or withdraws a team request from its row. The constructor makes either the refuse and
 * accept buttons or the cancel button, and a click sends the stored request id to the server. An
 * activity token is held while the call runs; the callback releases it, then hands over to
 * afterAnswer, which marks the badges and reloads the list. A row without an id sends nothing.
 */
#include "ui/teams/QVXTCInviteCellBase.h"

#include "calls/TeamService.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/teams/QVXTeamInvitesViewController.h"

#include <QBoxLayout>

#include <memory>

namespace qv {

namespace {

using Screen = QPointer<QVXTeamInvitesViewController>;

// The badges asked anew, the list again, and a failure told after the reload; nothing more once
// the screen has gone.
void afterAnswer(const Screen& screen, bool done, const ErrorPtr& error) {
    // The badges belong to the shared core, not to the screen, so they are marked before the check
    // that the screen still exists.
    if (done)
        QVCore::sharedCore().tournamentBadges().setDirty(true);
    if (!screen)
        return;
    screen->loadRequests();
    if (!done)
        QVXMainWindowController::wController().handleError(error);
}

} // namespace

// The kind of row is fixed here: the buttons of the other kind stay null, which the accessors pass
// on to their callers.
QVXTCInviteCellBase::QVXTCInviteCellBase(bool answers, QWidget* parent)
    : QVXTableCellView(parent)
    , m_answers(answers) {
    if (answers) {
        m_btn1 = makeButton(QStringLiteral("Refuse"), QVColors::red());
        m_btn2 = makeButton(QStringLiteral("accept"), QVColors::green());
        connect(m_btn1, &QAbstractButton::clicked, this, &QVXTCInviteCellBase::refuse);
        connect(m_btn2, &QAbstractButton::clicked, this, &QVXTCInviteCellBase::accept);
    } else {
        m_btn = makeButton(QStringLiteral("Cancel"), QVColors::red());
        connect(m_btn, &QAbstractButton::clicked, this, &QVXTCInviteCellBase::cancel);
    }
}

// Null until a screen is set, and null again once that screen is destroyed, because QPointer
// clears itself.
QVXTeamInvitesViewController* QVXTCInviteCellBase::parentController() const {
    return m_parentController;
}

void QVXTCInviteCellBase::setParentController(QVXTeamInvitesViewController* screen) {
    m_parentController = screen;
}

QVXRoundedButton* QVXTCInviteCellBase::makeButton(const QString& key, const QColor& color) {
    auto* button = new QVXRoundedButton(this);
    button->setColor(color);
    button->setTitleColor(Qt::white);
    button->setFont(UIDefs::buttonFont());
    button->setTitle(L(key));
    button->setCommon(true);
    button->setFixedSize(110, 36);
    return button;
}

void QVXTCInviteCellBase::addButtons(QBoxLayout* row) {
    // Buttons this kind of row did not make are null and skipped; the order of the list puts
    // refuse before accept.
    for (QVXRoundedButton* button : {m_btn1, m_btn2, m_btn})
        if (button)
            row->addWidget(button, 0, Qt::AlignVCenter);
}

// A failed answer ends in the first callback. After a successful one the team summary is fetched
// too, and the token is released only when that second call has ended, so the activity spans both.
void QVXTCInviteCellBase::accept() {
    if (!m_requestID)
        return;
    // The callbacks capture this pointer and not the row, which may be gone when the answer
    // arrives.
    const Screen screen(m_parentController);
    // Shared, so that the outer and the nested callback hold the same token.
    const auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    TeamService(QVCore::sharedCore().coreServer())
        .answerRequestWithRequestID(
            *m_requestID, true, [screen, busy, word = m_joinedWord](bool result, const ErrorPtr& error) {
                if (!result) {
                    busy->release();
                    afterAnswer(screen, false, error);
                    return;
                }
                // Joining changes the summary the other screens show; its failure is not told.
                QVCore::sharedCore().getTeamSummary(
                    [screen, busy, word](const TeamChampionshipDataPtr&, const ErrorPtr&) {
                        busy->release();
                        afterAnswer(screen, true, nullptr);
                        // The row goes with the reload: the player is told what came of it.
                        if (screen && !word.isEmpty())
                            QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")),
                                                                           word, L(QStringLiteral("Ok")), {});
                    });
            });
}

// Unlike accept, a refusal fetches no summary and shows no popup; the result goes straight to
// afterAnswer.
void QVXTCInviteCellBase::refuse() {
    if (!m_requestID)
        return;
    const Screen screen(m_parentController);
    const auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    TeamService(QVCore::sharedCore().coreServer())
        .answerRequestWithRequestID(*m_requestID, false, [screen, busy](bool result, const ErrorPtr& error) {
            busy->release();
            afterAnswer(screen, result, error);
        });
}

void QVXTCInviteCellBase::cancel() {
    if (!m_requestID)
        return;
    const Screen screen(m_parentController);
    const auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    TeamService(QVCore::sharedCore().coreServer())
        .cancelRequestWithRequestID(*m_requestID, [screen, busy](bool result, const ErrorPtr& error) {
            busy->release();
            afterAnswer(screen, result, error);
        });
}

} // namespace qv
