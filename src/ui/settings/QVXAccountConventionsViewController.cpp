/*
 * Runs the conventions pages as a small navigator inside one layout. Every change of page goes
 * through the back stack first and then through present(), which swaps the widgets and runs the
 * child's appearance steps. The children report back through handlers: the menu by tab number, the
 * groups list to open an editor, the selector to edit the free profile, and their close buttons to
 * go back one page. The menu, the selector and one groups list live as long as the container,
 * while editors and further groups lists are created on demand and released once popped.
 */
#include "ui/settings/QVXAccountConventionsViewController.h"

#include "settings/ConventionMenu.h"
#include "settings/ConventionSettings.h"
#include "ui/settings/QVXAccountConventionEditorViewController.h"
#include "ui/settings/QVXAccountConventionGroups.h"
#include "ui/settings/QVXAccountConventionMenuViewController.h"
#include "ui/settings/QVXAccountConventionSelectorViewController.h"
#include "ui/shell/ConventionEditorSetup.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/ScreenFactory.h"

#include <QVBoxLayout>

namespace qv {

QVXAccountConventionsViewController::QVXAccountConventionsViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXAccountConventionsViewController::~QVXAccountConventionsViewController() = default;

void QVXAccountConventionsViewController::registerScreen() {
    ScreenFactory::registerScreen<ConventionEditorSetup>(
        QStringLiteral("QVXAccountConventionsViewController"), [](const ConventionEditorSetup& setup) {
            auto* conventions = new QVXAccountConventionsViewController();
            conventions->setCardsMode(setup.cardsMode);
            return conventions;
        });
}

void QVXAccountConventionsViewController::initView() {
    // The layout has to exist before selectTab(0) below, which ends in present() and adds the menu
    // to it.
    m_content = new QVBoxLayout(this);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    m_stack.clear();
    // The handlers hold a guarded pointer, so a call that arrives after the container is gone does
    // nothing.
    const QPointer<QVXAccountConventionsViewController> self(this);
    if (!m_stack.current()) {
        m_menu = new QVXAccountConventionMenuViewController(this);
        m_menu->hide();
        m_menu->setCardsMode(m_cardsMode);
        m_menu->setHandler([self](int tab) {
            if (self)
                self->selectTab(tab);
        });
        selectTab(0);
    }
    m_groupsMenu = new QVXAccountConventionGroups(this);
    m_groupsMenu->hide();
    setUpGroups(m_groupsMenu);
    m_selector = new QVXAccountConventionSelectorViewController(this);
    m_selector->hide();
    m_selector->setCardsMode(m_cardsMode);
    m_selector->setCloseHandler([self] {
        if (self)
            self->showPrevious();
    });
    m_selector->setEditHandler([self](QVXAccountConventionSelectorViewController*) {
        if (self)
            self->openNewGroups();
    });
}

// Shared by the lasting groups list and those made by openNewGroups(), so both edit the session's
// manager and go back the same way. It must run before the list is presented, as its inputs are
// read when its view loads.
void QVXAccountConventionsViewController::setUpGroups(QVXAccountConventionGroups* groups) {
    const QPointer<QVXAccountConventionsViewController> self(this);
    groups->setCardsMode(m_cardsMode);
    groups->setConventionManager(&ConventionSettings::sharedManager());
    groups->setEditable(true);
    groups->setClickHandler([self](QVXAccountConventionGroups* clicked) {
        if (self)
            self->openEditor(clicked);
    });
    groups->setCloseHandler([self] {
        if (self)
            self->showPrevious();
    });
}

void QVXAccountConventionsViewController::selectTab(int tab) {
    loadViewIfNeeded();
    switch (ConventionMenu::tabFor(tab)) {
    case ConventionMenu::Tab::Menu:
        showViewController(m_menu, true);
        break;
    case ConventionMenu::Tab::Groups:
        showViewController(m_groupsMenu, true);
        break;
    case ConventionMenu::Tab::Selector:
        // Set at each opening because the current profile may have changed since the last one; the
        // selector scrolls to this ID when it appears.
        m_selector->setSelectedProfileID(
            ConventionMenu::currentProfile(ConventionSettings::sharedManager(), m_cardsMode));
        showViewController(m_selector, true);
        break;
    // The specs open outside this container, so the stack and the visible child stay as they are.
    case ConventionMenu::Tab::Specs: {
        const QString anchor = ConventionMenu::specsAnchor(m_cardsMode);
        if (m_specsOpener)
            m_specsOpener(anchor);
        else
            QVXMainViewController::openUlvaneSpecs(anchor);
        break;
    }
    case ConventionMenu::Tab::None:
        break;
    }
}

// Makes a fresh editor that takes over the clicked list's manager, mode and editable state, with
// the selected row as group index: row 2 opens group 2. All inputs are set before
// showViewController(), which loads the editor's view.
void QVXAccountConventionsViewController::openEditor(QVXAccountConventionGroups* groups) {
    if (!groups)
        return;
    const QPointer<QVXAccountConventionsViewController> self(this);
    auto* editor = new QVXAccountConventionEditorViewController(this);
    editor->hide();
    editor->setEditable(groups->editable());
    editor->setConventionManager(groups->conventionManager());
    editor->setCardsMode(groups->cardsMode());
    editor->setGroupIndex(groups->selectedRow());
    editor->setCloseHandler([self] {
        if (self)
            self->showPrevious();
    });
    showViewController(editor, true);
}

// Reached from the selector's edit button. The new list is not one of the kept children, so going
// back to the selector releases it.
void QVXAccountConventionsViewController::openNewGroups() {
    auto* groups = new QVXAccountConventionGroups(this);
    groups->hide();
    setUpGroups(groups);
    showViewController(groups, true);
}

void QVXAccountConventionsViewController::showViewController(QVXViewController* screen, bool addToStack) {
    // Read before show(), which may change the current entry; present() needs the old one to take
    // it out of the layout. When show() returns false, the page stays untouched.
    QVXViewController* previous = m_stack.current();
    if (!m_stack.show(screen, addToStack))
        return;
    present(screen, previous);
}

// With menu, selector and a new groups list stacked, one call presents the selector and releases
// the list. When the stack has no page to go back to, nothing happens.
void QVXAccountConventionsViewController::showPrevious() {
    const auto pop = m_stack.pop();
    if (!pop.top)
        return;
    present(pop.top, pop.popped);
    // A screen still on the stack must survive, as must the kept ones. Deletion is deferred
    // because this call usually comes from a button inside the popped screen, whose click handler
    // is still running.
    if (pop.popped && !isKept(pop.popped) && !m_stack.contains(pop.popped))
        pop.popped->deleteLater();
}

// These three are held in members and shown again later, so deleting one would leave a dangling
// pointer.
bool QVXAccountConventionsViewController::isKept(const QVXViewController* screen) const {
    return screen == m_menu || screen == m_selector || screen == m_groupsMenu;
}

void QVXAccountConventionsViewController::present(QVXViewController* screen, QVXViewController* previous) {
    if (previous && previous != screen) {
        m_content->removeWidget(previous);
        previous->hide();
    }
    // Nothing delivers a child's appearance steps here: the container runs them itself.
    screen->loadViewIfNeeded();
    // Runs before the child becomes visible, so a selector returned to has already rebuilt its
    // rows. viewDidAppear() comes last, once the child is in the layout and shown.
    screen->viewWillAppear();
    m_content->addWidget(screen);
    screen->show();
    screen->viewDidAppear();
}

} // namespace qv
