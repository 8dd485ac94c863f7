/*
 * Keeps the inputs, picks the manager and builds the frame that derived screens fill. The setters
 * only store values; initView reads the profile, the cross and the presence of a dismiss handler
 * once, so these must be set before the view loads. List clicks go to the derived class through
 * rowClicked, while the two buttons run the stored handlers.
 */
#include "ui/settings/ConventionScreen.h"

#include "model/ConventionManager.h"
#include "settings/ConventionSettings.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/settings/ConventionCloseButton.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/ConventionLook.h"
#include "ui/settings/ConventionValidateBar.h"
#include "ui/shell/ConventionEditorSetup.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

ConventionScreen::ConventionScreen(QWidget* parent)
    : QVXViewController(parent) {}

// Defined here, where ConventionManager is a complete type, because the unique_ptr member needs
// that to delete it.
ConventionScreen::~ConventionScreen() = default;

ConventionManager* ConventionScreen::conventionManager() const {
    // The screen's own manager wins over a given one, but it exists only once initView has run.
    // Before that, even with a profile set, the given or the session's manager is returned.
    if (m_ownManager)
        return m_ownManager.get();
    return m_manager ? m_manager : &ConventionSettings::sharedManager();
}

void ConventionScreen::setConventionProfile(qint64 profile) {
    m_conventionProfile = profile;
    // A manager made for an earlier profile must not outlive the change; pointers taken from it
    // end here.
    m_ownManager.reset();
}

void ConventionScreen::applySetup(const ConventionEditorSetup& setup) {
    // An empty name or an absent profile leaves the earlier value, whereas the fields below are
    // overwritten in every case.
    if (!setup.convName.isEmpty())
        m_convName = setup.convName;
    if (setup.conventionProfile)
        setConventionProfile(*setup.conventionProfile);
    m_cardsMode = setup.cardsMode;
    m_btnCross = setup.btnCross;
    m_closeHandler = setup.closeHandler;
    m_dismissHandler = setup.dismissHandler;
}

bool ConventionScreen::usesSharedManager() const {
    // Compares addresses, so the session's manager also counts as shared when it came in through
    // setConventionManager.
    return conventionManager() == &ConventionSettings::sharedManager();
}

void ConventionScreen::onClose() {
    if (m_closeHandler)
        m_closeHandler();
}

void ConventionScreen::onValidate() {
    if (m_dismissHandler)
        m_dismissHandler();
}

QSize ConventionScreen::sizeHint() const {
    return {520, 640};
}

void ConventionScreen::initView() {
    // Tests whether a profile was given, not its value, so profile 0 gets its own manager too.
    if (m_conventionProfile) {
        // The mode is known only now: openers may set it after the profile.
        m_ownManager = std::make_unique<ConventionManager>();
        m_ownManager->selectProfileWithProfile(*m_conventionProfile, m_cardsMode);
    }
    ConventionLook::fillWhite(this);

    m_closeBtn = new ConventionCloseButton(this);
    m_closeBtn->setCross(m_btnCross);
    m_closeBtn->setClickHandler([this](QVXRoundedButton*) { onClose(); });
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setWordWrap(true);
    ConventionLook::setTextColor(m_titleLabel, QVColors::textOnBackground());
    m_tableView = new ConventionList(this);
    connect(m_tableView, &ConventionList::rowClicked, this, [this](int row) {
        if (row >= 0)
            rowClicked(row);
    });
    m_validateBg = new ConventionValidateBar(this);
    m_validateBg->validateBtn()->setClickHandler([this](QVXRoundedButton*) { onValidate(); });
    // With a dismiss handler the bar is 88 high, without one it takes no height at all.
    m_validateBg->setShown(bool(m_dismissHandler), kValidateBarHeight, 0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(12, 10, 12, 0);
    top->addWidget(m_closeBtn);
    top->addStretch(1);
    column->addLayout(top);
    m_headerExtras = new QVBoxLayout;
    m_headerExtras->setContentsMargins(20, 6, 20, 10);
    m_headerExtras->setSpacing(6);
    m_headerExtras->addWidget(m_titleLabel);
    column->addLayout(m_headerExtras);
    column->addWidget(m_tableView, 1);
    column->addWidget(m_validateBg);
}

} // namespace qv
