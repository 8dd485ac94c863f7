/*
 * Offers rows to pick from, remembers the marked one and acts on it only when the validate button
 * is pressed. Whether m_selectedSystem holds a value decides the step, so it has to be set before
 * initView() builds the widgets. Clicks go through selectRow(), which stores the mark and rebuilds
 * the rows; onValidate() hands the mark to FirstConventionChoice and branches on the outcome. The
 * levels step is a second instance of this class that inherits the dismiss handler and the
 * information popup from the first.
 */
#include "ui/settings/QVXIntroConventionViewController.h"

#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "settings/ConventionSettings.h"
#include "settings/FirstConventionChoice.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/ConventionLook.h"
#include "ui/settings/ConventionValidateBar.h"
#include "ui/settings/QVXAccountConventionEditorViewController.h"
#include "ui/settings/QVXAccountConventionGroups.h"
#include "ui/settings/QVXIntroConvCell.h"
#include "ui/settings/SettingsArt.h"
#include "ui/shell/ConventionEditorSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace qv {

namespace {

QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

void showPreviousPopup() {
    windowController().showPreviousPopup();
}

} // namespace

QVXIntroConventionViewController::QVXIntroConventionViewController(QWidget* parent)
    : QVXViewController(parent) {}

// The factory passes on the dismiss handler but no system, so a screen opened by name starts at
// the systems step.
void QVXIntroConventionViewController::registerScreen() {
    ScreenFactory::registerScreen<ConventionEditorSetup>(
        QStringLiteral("QVXIntroConventionViewController"), [](const ConventionEditorSetup& setup) {
            auto* choice = new QVXIntroConventionViewController();
            choice->setDismissHandler(setup.dismissHandler);
            return choice;
        });
}

bool QVXIntroConventionViewController::isLevelsStep() const {
    return m_selectedSystem.has_value();
}

// Null until initView() has made the bar.
QVXRoundedButton* QVXIntroConventionViewController::validateBtn() const {
    return m_validateBg ? m_validateBg->validateBtn() : nullptr;
}

void QVXIntroConventionViewController::initView() {
    ConventionManager& manager = ConventionSettings::sharedManager();
    m_btnBack = new QVXRoundedButton(QRect(0, 0, 110, 36), this);
    m_btnBack->setTitle(L(QStringLiteral("Back")));
    m_btnBack->setTitleColor(Qt::white);
    m_btnBack->setFont(UIDefs::fontOfSize(16));
    m_btnBack->setImage(SettingsArt::named(QStringLiteral("arrow-back"), QSizeF(20, 20)));
    m_btnBack->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    m_btnBack->setImageExtended(false);
    m_btnBack->setImageSize(QSizeF(20, 20));
    m_btnBack->setShadowOffset(QSizeF(0, 0));
    m_btnBack->setShadowColor(Qt::transparent);
    m_btnBack->setColor(Qt::transparent);
    m_btnBack->setDrawShadow(false);
    m_btnBack->setFixedSize(110, 36);
    // The button handlers hold a guarded pointer, so a click that arrives after this screen is
    // destroyed does nothing.
    const QPointer<QVXIntroConventionViewController> self(this);
    m_btnBack->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->onBack();
    });

    // Filled before reloadData() runs at the end, because the rows and the index checks are both
    // taken from this list.
    m_profileGroups = manager.groupedBidsProfiles();
    // Entering the levels step already selects the system's default level in the manager, if it
    // has one, before the player marks anything. The index is checked because setSelectedSystem()
    // accepts any number.
    if (m_selectedSystem && *m_selectedSystem >= 0 && *m_selectedSystem < m_profileGroups.size())
        if (const auto level = FirstConventionChoice::defaultLevel(m_profileGroups.at(*m_selectedSystem)))
            manager.selectProfileWithProfile(*level, false);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::boldFontOfSize(24));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    ConventionLook::setTextColor(m_titleLabel, Qt::white);
    if (isLevelsStep()) {
        m_titleLabel->setText(L(QStringLiteral("chooseYourBiddingLevel")));
    } else {
        m_titleLabel->setText(L(QStringLiteral("chooseYourBiddingSystem")));
        // The systems step is the first of the choice and has no earlier step to return to, so its
        // button is disabled as well as hidden.
        m_btnBack->setEnabled(false);
        m_btnBack->hide();
    }

    m_tableView = new ConventionList(this);
    m_tableView->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; }"));
    m_tableView->viewport()->setAutoFillBackground(false);
    // The app's thin knob, light on the blue as on the table's other dark grounds.
    if (auto* scroller = qobject_cast<QVXScroller*>(m_tableView->verticalScrollBar()))
        scroller->setColor(QColor(Qt::white));
    // Clicks reported by the list and clicks on a row's own button, wired in reloadData(), both
    // end in selectRow().
    connect(m_tableView, &ConventionList::rowClicked, this, [this](int row) { selectRow(row); });

    m_validateBg = new ConventionValidateBar(this);
    m_validateBg->validateBtn()->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->onValidate();
    });
    // No row is marked yet, so the bar starts in its hidden state until selectRow() shows it.
    m_validateBg->setShown(false, kValidateShown, kValidateHidden);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(16, 12, 16, 0);
    top->addWidget(m_btnBack);
    top->addStretch(1);
    column->addLayout(top);
    column->addWidget(m_titleLabel);
    column->addSpacing(16);
    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    // The list gets six of eight parts of the width, up to 640. A window 800 wide gives it about
    // 600; beyond roughly 853 the side stretches take the surplus and keep it centred.
    m_tableView->setMaximumWidth(640);
    middle->addWidget(m_tableView, 6);
    middle->addStretch(1);
    column->addLayout(middle, 1);
    column->addWidget(m_validateBg);
    reloadData();
}

void QVXIntroConventionViewController::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient backdrop(0, 0, 0, height());
    backdrop.setColorAt(0, QVColors::blue());
    backdrop.setColorAt(1, QVColors::darkBlue());
    p.fillRect(rect(), backdrop);
}

// Makes all rows anew from the stored marks instead of changing cells in place, so marking one row
// also unmarks the one before it.
void QVXIntroConventionViewController::reloadData() {
    QList<FirstConventionChoice::Row> rows;
    std::optional<int> marked;
    if (isLevelsStep()) {
        // A system outside the list gives an empty group pointer instead of an access out of
        // range.
        const int s = *m_selectedSystem;
        rows = FirstConventionChoice::levelRows(s >= 0 && s < m_profileGroups.size() ? m_profileGroups.at(s)
                                                                                     : ProfileGroupPtr());
        marked = m_markedLevel;
    } else {
        rows = FirstConventionChoice::systemRows(m_profileGroups);
        // Row 0 is the "iDontKnow" row, so the systems start one row lower: mark -1 becomes row 0
        // and system 2 becomes row 3. Without a mark the optional stays empty, and an empty
        // optional equals no row number when the cells are made.
        if (m_markedSystem)
            marked = *m_markedSystem + 1;
    }
    const QPointer<QVXIntroConventionViewController> self(this);
    // The row maker borrows rows and marked from this call, so it may run only while reload() is
    // running. The click handlers live longer and therefore copy the row number and the guarded
    // pointer.
    m_tableView->reload(int(rows.size()), [&](int r) {
        auto* cell = new QVXIntroConvCell;
        cell->btn()->setTitle(rows.at(r).title);
        cell->btn()->setSubtitle(rows.at(r).subtitle);
        cell->setMarked(marked == r);
        cell->btn()->setClickHandler([self, r](QVXRoundedButton*) {
            if (self)
                self->selectRow(r);
        });
        return ConventionList::Row{cell, kRowHeight, 0};
    });
}

// Reverses the shift made in reloadData(): in the systems step row 0 stores -1 and row 3 stores
// system 2, while a level is stored as its row number. A negative row clears the mark and hides
// the validate bar.
void QVXIntroConventionViewController::selectRow(int row) {
    if (isLevelsStep())
        m_markedLevel = row >= 0 ? std::optional<int>(row) : std::nullopt;
    else
        m_markedSystem = row >= 0 ? std::optional<int>(row - 1) : std::nullopt;
    m_validateBg->setShown(row >= 0, kValidateShown, kValidateHidden);
    reloadData();
}

void QVXIntroConventionViewController::onBack() {
    showPreviousPopup();
}

void QVXIntroConventionViewController::onValidate() {
    using Kind = FirstConventionChoice::Outcome::Kind;
    // The levels step is judged by the marked level within its group, the systems step by the
    // marked system among all groups. As in reloadData(), a system out of range is passed as an
    // empty group.
    const FirstConventionChoice::Outcome outcome =
        isLevelsStep() ? FirstConventionChoice::validateLevel(
                             *m_selectedSystem >= 0 && *m_selectedSystem < m_profileGroups.size()
                                 ? m_profileGroups.at(*m_selectedSystem)
                                 : ProfileGroupPtr(),
                             m_markedLevel)
                       : FirstConventionChoice::validateSystem(m_profileGroups, m_markedSystem);
    switch (outcome.kind) {
    case Kind::Nothing:
        break;
    case Kind::KeepDefault:
        keepDefault();
        break;
    case Kind::OpenLevels:
        // Reads the mark without a check, so this outcome must come only when a system is marked.
        openLevels(*m_markedSystem);
        break;
    case Kind::DefineMyself:
        // Selected before the editor opens, because the editor is given the same shared manager.
        // The choice does not end here: the dismiss handler travels on with the editor.
        ConventionSettings::sharedManager().selectProfileWithProfile(outcome.profile, false);
        openGroupsEditor();
        break;
    case Kind::Choose:
        finish(outcome.profile);
        break;
    }
}

// Closes nothing by itself; what happens to the popup is up to the handler, and without one the
// call has no effect.
void QVXIntroConventionViewController::dismiss() {
    if (m_dismissHandler)
        m_dismissHandler();
}

// The profile is handed over before the handler runs, so the code that takes over comes after the
// choice is made.
void QVXIntroConventionViewController::finish(std::optional<qint64> profile) {
    FirstConventionChoice::finishWithProfile(ConventionSettings::sharedManager(), profile);
    dismiss();
}

void QVXIntroConventionViewController::keepDefault() {
    // Without a player the choice ends at once, with no profile handed over and no message shown.
    if (!QVCore::sharedCore().player()) {
        dismiss();
        return;
    }
    ConventionManager& manager = ConventionSettings::sharedManager();
    // Comes before the message is built, because the name in it is read back from the manager and
    // should be that of the profile in force afterwards.
    FirstConventionChoice::finishWithProfile(manager, std::nullopt);
    const QString message =
        Localization::format(L(QStringLiteral("conventionSelectedByDefault")),
                             {manager.getBidsConventionProfileNameWithId(manager.getBidsProfile())});
    // The handler outlives this popup, which the information popup replaces.
    const Handler handler = m_dismissHandler;
    auto ok = [handler] {
        if (handler)
            handler();
    };
    // The dismiss handler is not run here but given to the popup as its button's action, so the
    // message comes before the end of the choice.
    if (m_infoPopup)
        m_infoPopup(L(QStringLiteral("Information")), message, L(QStringLiteral("Ok")), ok);
    else
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")), message,
                                                       L(QStringLiteral("Ok")), ok);
}

void QVXIntroConventionViewController::openLevels(int system) {
    auto* levels = new QVXIntroConventionViewController;
    // Everything is set before the popup is shown, since the system decides which step initView()
    // builds.
    levels->setSelectedSystem(system);
    levels->setDismissHandler(m_dismissHandler);
    levels->setInfoPopup(m_infoPopup);
    windowController().showModalPopup(levels, true);
}

// The groups screen has two ways out: its dismiss handler ends the whole choice, while its close
// handler returns to the popup before it.
void QVXIntroConventionViewController::openGroupsEditor() {
    auto* groups = new QVXAccountConventionGroups;
    groups->setCardsMode(false);
    groups->setEditable(true);
    groups->setConventionManager(&ConventionSettings::sharedManager());
    groups->setDismissHandler(m_dismissHandler);
    groups->setCloseHandler(showPreviousPopup);
    // Captures nothing from this screen and reads the flags and the row from the clicked groups
    // screen, so it does not depend on this screen being alive. Both ways out of the editor lead
    // back to the previous popup.
    groups->setClickHandler([](QVXAccountConventionGroups* clicked) {
        if (!clicked)
            return;
        auto* editor = new QVXAccountConventionEditorViewController;
        editor->setEditable(clicked->editable());
        editor->setCardsMode(clicked->cardsMode());
        editor->setConventionManager(&ConventionSettings::sharedManager());
        editor->setGroupIndex(clicked->selectedRow());
        editor->setDismissHandler(showPreviousPopup);
        editor->setCloseHandler(showPreviousPopup);
        windowController().showModalPopup(editor, true);
    });
    windowController().showModalPopup(groups, true);
}

} // namespace qv
