/*
 * Builds and runs the popup in which a team's description is edited. Each appearance takes the
 * team from the session's summary and puts its stored description in the text field, or offers the
 * way home when there is no summary. Validating sends the trimmed text to the server and holds the
 * activity overlay meanwhile. Success writes the text into the shared team record and closes the
 * popup; a refusal shows the error and gives the typed text back. The server's answer arrives
 * later, so its callback checks that the popup still exists.
 */
#include "ui/teams/QVXEditTeamDescriptionViewController.h"

#include "calls/TeamService.h"
#include "platform/Localization.h"
#include "server/QVErrors.h"
#include "session/QVCore.h"
#include "teams/TeamTextRules.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/teams/TeamDescriptionEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace qv {

QVXEditTeamDescriptionViewController::QVXEditTeamDescriptionViewController(QWidget* parent)
    : QVXViewController(parent) {}

// Only logs. The child widgets are deleted by Qt along with their parent.
QVXEditTeamDescriptionViewController::~QVXEditTeamDescriptionViewController() {
    ConsoleLog::line(QStringLiteral("EditTeamDescriptionVC Deinit"));
}

// Creates the widgets once and wires them; the team's text comes later, in viewWillAppear, so
// nothing here depends on session data.
void QVXEditTeamDescriptionViewController::initView() {
    PlainWidgets::paintBackground(this, Qt::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(25, 15, 25, 20);
    column->setSpacing(10);
    m_titleLabel =
        PlainWidgets::label(this, UIDefs::lightFontOfSize(22), QVColors::textOnBackground(), Qt::AlignCenter);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setText(L(QStringLiteral("editTeamDescription")));
    column->addWidget(m_titleLabel);
    m_textView = new TeamDescriptionEdit(this);
    m_textView->setObjectName(QStringLiteral("textView"));
    // Stretch 1 hands spare height to the text field, while the labels and the button row keep
    // their own.
    column->addWidget(m_textView, 1);
    m_formatLabel =
        PlainWidgets::label(this, UIDefs::fontOfSize(14), QVColors::textOnBackground(), Qt::AlignLeft);
    m_formatLabel->setText(L(QStringLiteral("teamDescriptionFormat")));
    column->addWidget(m_formatLabel);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addStretch(1);
    // Each call appends to the row, so the order of the calls is the order on screen: Cancel, then
    // Valider. The stretches added before and after keep the pair centred.
    const auto makeButton = [this, buttons](const QColor& color, const QString& key) {
        auto* b = new QVXRoundedButton(this);
        b->setColor(color);
        b->setTitleColor(Qt::white);
        b->setTitle(L(key));
        b->setFont(UIDefs::fontOfSize(16));
        b->setCommon(true);
        b->setFixedSize(150, 38);
        buttons->addWidget(b);
        return b;
    };
    m_btnCancel = makeButton(QVColors::red(), QStringLiteral("Cancel"));
    m_btnValidate = makeButton(QVColors::green(), QStringLiteral("Valider"));
    // Nothing can be sent until the field reports a first attempt to change the text.
    m_btnValidate->setEnabled(false);
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(m_textView, &TeamDescriptionEdit::changeAttempted, m_btnValidate,
            [this] { m_btnValidate->setEnabled(true); });
    connect(m_btnValidate, &QAbstractButton::clicked, this,
            &QVXEditTeamDescriptionViewController::onValidate);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QVXEditTeamDescriptionViewController::onCancel);
}

void QVXEditTeamDescriptionViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    // m_textView is null until initView has run, so the view has to be loaded before the text is
    // set below.
    loadViewIfNeeded();
    const TeamChampionshipDataPtr data = QVCore::sharedCore().teamData();
    if (!data) {
        // The popup may be gone by the time the message is closed. The handler then looks up the
        // main screen without it, and does nothing if there is none.
        const QPointer<QVXEditTeamDescriptionViewController> self(this);
        QVXPopupManager::sharedManager().showInfoPopup(
            L(QStringLiteral("Warning")), QVErrors::stringForError(10217), L(QStringLiteral("Close")),
            [self] {
                if (MainScreen* main = self ? mainScreenFor(self) : mainScreen())
                    main->showHome(false);
            });
        return;
    }
    // Shares the session's record rather than copying it, so a description stored after validation
    // is seen by other holders of the same team.
    m_team = data->team();
    // Unvalidated edits go: the text is the team's again, the hint showing when it has none.
    m_textView->setText(m_team ? m_team->teamDescription() : QString());
}

void QVXEditTeamDescriptionViewController::onValidate() {
    // The same trimmed string is sent and later stored, which keeps the local record equal to what
    // the server accepted.
    const QString description = TeamTextRules::trimmed(m_textView->text());
    // Held through a shared pointer so that copies of the callback refer to one hold on the
    // overlay, which ends once.
    const auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<QVXEditTeamDescriptionViewController> self(this);
    TeamService(QVCore::sharedCore().coreServer())
        .updateTeam(description, [self, busy, description](bool result, const ErrorPtr& error) {
            // Comes before the check on the popup: the overlay belongs to the window and must be
            // released even if the popup has gone.
            busy->release();
            if (!self)
                return;
            if (!result) {
                self->refused(error);
                return;
            }
            // Changed only after the server has agreed, so a refused text never reaches the
            // record.
            if (self->m_team)
                self->m_team->setTeamDescription(description);
            QVXMainWindowController::wController().closePopup();
        });
}

void QVXEditTeamDescriptionViewController::refused(const ErrorPtr& error) {
    const QPointer<QVXEditTeamDescriptionViewController> self(this);
    // The typed text is captured before the error is shown, because viewWillAppear replaces the
    // field's content with the stored description. With "Hi" stored and "Hello" typed, a
    // reappearance shows "Hi" and this handler puts "Hello" back, with the cursor at its end.
    QVXMainWindowController::wController().handleErrorOverPopup(
        this, error, [self, typed = m_textView->text()] {
            self->m_textView->setText(typed);
            self->m_textView->moveCursor(QTextCursor::End);
        });
}

void QVXEditTeamDescriptionViewController::onCancel() {
    QVXMainWindowController::wController().closePopup();
}

} // namespace qv
