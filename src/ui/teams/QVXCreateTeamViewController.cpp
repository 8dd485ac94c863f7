/*
 * Builds the form that founds a team and sends it to the server. The name is cut and checked at
 * each edit, and its minimum length is tested on validation, from the button or the Return key. A
 * valid form goes to the create call, whose success starts a reload of the team summary, and only
 * then does the screen go back. An activity hold covers both calls. The callbacks hold the screen
 * through a QPointer, since it may be destroyed before they run.
 */
#include "ui/teams/QVXCreateTeamViewController.h"

#include "calls/TeamService.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "teams/TeamTextRules.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/teams/TeamDescriptionEdit.h"
#include "ui/teams/TeamEditTitleTextField.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace qv {

QVXCreateTeamViewController::QVXCreateTeamViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXCreateTeamViewController::~QVXCreateTeamViewController() {
    std::puts("CreateTeamVC Deinit");
}

void QVXCreateTeamViewController::initView() {
    PlainWidgets::paintBackground(this, QVColors::lightBackground());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 20);
    root->setSpacing(0);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setFixedHeight(12);
    PlainWidgets::paintBackground(m_header, QVColors::green());
    root->addWidget(m_header);

    // The form keeps a readable width in a wide window.
    auto* form = new QWidget(this);
    // With the minimum of 480 set below, the form stays between 480 and 640 wide and is centred in
    // the space left.
    form->setMaximumWidth(640);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(30, 15, 30, 0);
    column->setSpacing(8);
    m_titleLabel =
        PlainWidgets::label(form, UIDefs::lightFontOfSize(22), QVColors::textOnBackground(), Qt::AlignCenter);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setText(L(QStringLiteral("createTeam")));
    column->addWidget(m_titleLabel);
    column->addSpacing(15);

    m_textfield = new TeamEditTitleTextField(form);
    m_textfield->setObjectName(QStringLiteral("textfield"));
    m_textfield->setPlaceholderText(L(QStringLiteral("teamName")));
    m_textfield->setFont(UIDefs::fontOfSize(16));
    m_textfield->setMinimumHeight(34);
    const QPointer<QVXCreateTeamViewController> self(this);
    // A click in the name field is the moment the description is tidied: blanks alone become an
    // empty text, which lets the hint show again.
    m_textfield->setClickHandler([self] {
        if (self)
            self->restoreDescriptionPlaceholder();
    });
    column->addWidget(m_textfield);
    m_labelFormat =
        PlainWidgets::label(form, UIDefs::fontOfSize(14), QVColors::textOnBackground(), Qt::AlignLeft);
    m_labelFormat->setText(L(QStringLiteral("teamNameFormat")));
    m_labelFormat->setWordWrap(true);
    column->addWidget(m_labelFormat);
    column->addSpacing(15);

    m_textview = new TeamDescriptionEdit(form);
    m_textview->setObjectName(QStringLiteral("textview"));
    m_textview->setMinimumHeight(110);
    m_textview->setMaximumHeight(240);
    // The description grows with the window up to its maximum of 240; the stretch at the end of
    // the column takes the height beyond that.
    column->addWidget(m_textview, 1);
    m_textviewFormat =
        PlainWidgets::label(form, UIDefs::fontOfSize(14), QVColors::textOnBackground(), Qt::AlignLeft);
    m_textviewFormat->setText(L(QStringLiteral("teamDescriptionFormat")));
    column->addWidget(m_textviewFormat);
    column->addSpacing(20);

    m_btn = new QVXRoundedButton(form);
    m_btn->setObjectName(QStringLiteral("btn"));
    m_btn->setColor(QVColors::green());
    m_btn->setTitleColor(Qt::white);
    m_btn->setTitle(L(QStringLiteral("Valider")));
    m_btn->setFont(UIDefs::buttonFontBig());
    m_btn->setCommon(true);
    m_btn->setFixedSize(220, 44);
    column->addWidget(m_btn, 0, Qt::AlignHCenter);
    column->addStretch(1);
    root->addWidget(form, 1, Qt::AlignHCenter);
    root->addStretch(0);
    form->setMinimumWidth(480);

    // textEdited is sent for the user's edits only, not for setText() or clear(), so the
    // corrections made in nameDidChange() do not call it again.
    connect(m_textfield, &QLineEdit::textEdited, this, &QVXCreateTeamViewController::nameDidChange);
    connect(m_textfield, &QLineEdit::returnPressed, this, &QVXCreateTeamViewController::onValidate);
    connect(m_btn, &QAbstractButton::clicked, this, &QVXCreateTeamViewController::onValidate);
}

void QVXCreateTeamViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // Once shown: a hidden field takes no focus.
    QTimer::singleShot(0, this, &QVXCreateTeamViewController::selectName);
}

// Runs after each edit of the name: cuts it to the maximum length first, then checks the
// characters of what is left. A name that is still too short is not reported here; onValidate()
// does that.
void QVXCreateTeamViewController::nameDidChange() {
    const QString typed = m_textfield->text();
    // Cut by characters: a cut inside one would leave a broken half that the rule below refuses.
    const QString cut = TeamTextRules::leftCharacters(typed, TeamTextRules::kNameMax);
    // Written back only when something was cut, because setText() moves the cursor to the end and
    // would disturb an edit in the middle of the name.
    if (cut != typed)
        m_textfield->setText(cut);
    // An empty field is let through, so deleting the whole name brings up no warning.
    if (cut.isEmpty() || TeamTextRules::nameAllowed(cut))
        return;
    const QPointer<QVXCreateTeamViewController> self(this);
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                   L(QStringLiteral("character not allowed")),
                                                   L(QStringLiteral("Ok")), [self] {
                                                       // The whole name is cleared, not just the refused
                                                       // character, and only once the popup runs this
                                                       // handler. The screen may have gone by then.
                                                       if (self)
                                                           self->m_textfield->clear();
                                                   });
}

void QVXCreateTeamViewController::restoreDescriptionPlaceholder() {
    // The hint is a placeholder; what was typed only loses its surrounding blanks.
    const QString typed = m_textview->text();
    const QString trimmed = TeamTextRules::trimmed(typed);
    // The text is replaced only if trimming changed it, which leaves the cursor alone otherwise.
    if (trimmed != typed)
        m_textview->setText(trimmed);
}

// Focus comes with the whole name selected, so that the next key typed replaces it.
void QVXCreateTeamViewController::selectName() {
    m_textfield->setFocus(Qt::OtherFocusReason);
    m_textfield->selectAll();
}

// Works on trimmed copies, so surrounding blanks neither count towards the minimum length nor
// reach the server: "  ab " is tested as the two characters "ab". The fields themselves keep what
// was typed.
void QVXCreateTeamViewController::onValidate() {
    const QString name = TeamTextRules::trimmed(m_textfield->text());
    const QString description = TeamTextRules::trimmed(m_textview->text());
    const QPointer<QVXCreateTeamViewController> self(this);
    if (!TeamTextRules::nameLongEnough(name)) {
        selectName();
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("teamName5CharMin")),
                                                       L(QStringLiteral("Ok")), [self] {
                                                           // Selected again after the popup, which may have
                                                           // taken the focus from the field.
                                                           if (self)
                                                               self->selectName();
                                                       });
        return;
    }
    QVXMainWindowController& wc = QVXMainWindowController::wController();
    // Shared because the callbacks are copied and nested: each copy refers to the same hold, which
    // lasts from before the create call until one of the paths below releases it.
    const auto busy = std::make_shared<ActivityToken>(wc.holdActivity());
    TeamService(QVCore::sharedCore().coreServer())
        .createTeamWithName(name, description, [self, busy](bool result, const ErrorPtr& error) {
            if (!result) {
                // Released before the check on the screen, so that the overlay's hold ends even
                // when the screen has been destroyed.
                busy->release();
                if (self)
                    QVXMainWindowController::wController().handleError(error);
                // On failure the screen stays open with its fields untouched, ready for another
                // try.
                return;
            }
            // Back whatever the reload gives: the team exists now.
            QVCore::sharedCore().getTeamSummary(
                [self, busy](const TeamChampionshipDataPtr&, const ErrorPtr&) {
                    // This is the end of the success path; until here the hold has covered the
                    // reload as well as the creation.
                    busy->release();
                    if (!self)
                        return;
                    // Going back needs the main screen this screen belongs to; if none is found,
                    // nothing more happens.
                    if (MainScreen* main = mainScreenFor(self))
                        main->showPrevious();
                });
        });
}

} // namespace qv
