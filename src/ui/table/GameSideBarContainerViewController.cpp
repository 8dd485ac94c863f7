/*
 * Builds the side bar around one content area and a strip of buttons, and switches which view
 * fills the area. The setup method reads the link, picks a layout, creates the game view and
 * perhaps the chat, and selects tab 0. A tab click goes to selectTab, which hands the view to
 * showViewController and then recolours the buttons. Tags 0, 1 and 2 stand for game, settings and
 * chat both in the buttons' data and in selectTab.
 */
#include "ui/table/GameSideBarContainerViewController.h"

#include "platform/Localization.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/TableShell.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qv {

namespace {

// Kept in a function-local static, so it exists from its first use however early the factory is
// installed.
GameSideBarContainerViewController::ChatFactory& chatFactory() {
    static GameSideBarContainerViewController::ChatFactory factory;
    return factory;
}

void setBackground(QWidget* widget, const QColor& color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace

void GameSideBarContainerViewController::setChatFactory(ChatFactory factory) {
    chatFactory() = std::move(factory);
}

// A table neither watched nor on trial gets Full, partner or not. Otherwise the partner decides: a
// viewer with one gets Reduced, a trial without one QuitOnly.
GameSideBarContainerViewController::Layout
GameSideBarContainerViewController::layoutFor(bool isViewer, bool isTrial, bool hasPartner) {
    if (!isViewer && !isTrial)
        return Layout::Full;
    return hasPartner ? Layout::Reduced : Layout::QuitOnly;
}

GameSideBarContainerViewController::GameSideBarContainerViewController(QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_contentView = new QWidget(this);
    auto* content = new QVBoxLayout(m_contentView);
    content->setContentsMargins(0, 0, 0, 0);
    m_menuView = new QWidget(this);
    m_menuView->setFixedHeight(kStripHeight);
    column->addWidget(m_contentView, 1);
    column->addWidget(m_menuView);
}

// Finds the buttons among the strip's direct children, so the list needs no upkeep; in the
// QuitOnly layout it holds the close button.
QList<QVXRoundedButton*> GameSideBarContainerViewController::tabButtons() const {
    return m_menuView->findChildren<QVXRoundedButton*>(QString(), Qt::FindDirectChildrenOnly);
}

QVXRoundedButton* GameSideBarContainerViewController::addTab(int tag, const QString& image,
                                                             const QString& titleKey, bool tinted) {
    auto* button = new QVXRoundedButton(m_menuView);
    button->setData(tag);
    const QPixmap picture = ImageRegistry::named(image, QSizeF(24, 24));
    // A tinted picture gets the text colour at once; an untinted one keeps its own colours until
    // selectTab first masks it.
    button->setImage(tinted ? QVXHelper::ipMaskedImage(picture, QVColors::textOnBackground()) : picture);
    button->setTitle(L(titleKey));
    button->setColor(Qt::white);
    button->setTitleColor(QVColors::textOnBackground());
    button->setFont(UIDefs::boldFontOfSize(12));
    button->setDrawShadow(false);
    button->setRadius(0);
    button->setImagePosition(QVXRoundedButton::ImagePosition::ImageAbove);
    button->setSelectionColor(QVColors::orange());
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    button->setClickHandler([this, tag](QVXRoundedButton*) { selectTab(tag); });
    return button;
}

// To be called once, after setParentController: the link is read here and the strip gets its
// layout here. Without a link the table counts as an ordinary one with no partner.
void GameSideBarContainerViewController::setup() {
    setBackground(m_contentView, Qt::white);
    setBackground(m_menuView, Qt::white);
    const bool viewer = m_link && m_link->isViewer();
    const bool trial = m_link && m_link->isTrial();
    bool hasPartner = false;
    qint64 partnerID = -1;
    if (m_link)
        if (const std::optional<qint64> partner = m_link->partnerPlayerID()) {
            hasPartner = true;
            partnerID = *partner;
        }
    m_layout = layoutFor(viewer, trial, hasPartner);

    // Made without a parent; selectTab(0) puts it into the content area, whose child it becomes.
    m_gameSideBar = new GameSideBarViewController;
    m_gameSideBar->setParentController(m_link);
    m_gameSideBar->setup();

    // The strip: a 1-point line on top, then the buttons sharing the width.
    auto* strip = new QVBoxLayout(m_menuView);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    m_separator = new QWidget(m_menuView);
    m_separator->setFixedHeight(1);
    setBackground(m_separator, QVColors::outlineGrey());
    strip->addWidget(m_separator);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    strip->addLayout(row, 1);
    const auto place = [row](QVXRoundedButton* button) { row->addWidget(button); };

    if (m_layout == Layout::QuitOnly) {
        m_separator->hide();
        // The close button does not exist yet, and later calls skip it, so it keeps its red.
        selectTab(0);
        m_closeButton = new QVXRoundedButton(m_menuView);
        m_closeButton->setTitleColor(Qt::white);
        m_closeButton->setColor(QVColors::red());
        m_closeButton->setCommon(true);
        m_closeButton->setTitle(L(trial ? QStringLiteral("Quitter") : QStringLiteral("Close")));
        m_closeButton->setFont(UIDefs::buttonFontSmall());
        m_closeButton->setFixedHeight(40);
        m_closeButton->setClickHandler([this](QVXRoundedButton*) {
            if (m_link)
                m_link->close();
        });
        row->setContentsMargins(5, 0, 5, 0);
        row->addWidget(m_closeButton, 0, Qt::AlignTop);
        m_menuView->setFixedHeight(kQuitStripHeight);
        updateFrame();
        return;
    }

    const bool full = m_layout == Layout::Full;
    // In the Full layout a robot partner, id -2, gets no chat tab; in the Reduced one having a
    // partner is enough.
    const bool chatTab = full ? hasPartner && partnerID != kRobotID : hasPartner;
    const auto tab = [&](int tag, const char* image, const char* key, bool tinted) {
        place(addTab(tag, QString::fromLatin1(image), QString::fromLatin1(key), tinted));
    };
    tab(0, "jeu", "Game", full);
    if (full)
        tab(1, "settings", "GameSettings", false);
    if (chatTab) {
        // A chat tab implies a partner, and a partner is found only through a link, so m_link is
        // not null here.
        const TablePtr table = m_link->table();
        const QString pseudo = table ? table->partnerPseudo() : QString();
        m_chat = chatFactory() ? chatFactory()(partnerID, pseudo) : new QWidget;
        tab(2, "chat", "push message", false);
    }
    // Selected after the buttons are added, as the highlight is set only on buttons already in the
    // strip.
    selectTab(0);
    updateFrame();
}

void GameSideBarContainerViewController::selectTab(int tab) {
    if (tab == 1) {
        // Settings open as a popup, so the content and the highlighted tab stay as they were.
        TableShell::current().showSettingsPopup();
        return;
    }
    if (tab != 0 && tab != 2)
        return;
    QWidget* content = tab == 0 ? static_cast<QWidget*>(m_gameSideBar) : m_chat.data();
    // Tab 2 without a chat, or a call before setup, changes nothing.
    if (!content)
        return;
    showViewController(content);
    for (QVXRoundedButton* button : tabButtons()) {
        if (button == m_closeButton)
            continue;
        const bool selected = button->data().toInt() == tab;
        button->setIsSelected(selected);
        button->setColor(selected ? QVColors::orange() : QColor(Qt::white));
        button->setTitleColor(selected ? QColor(Qt::white) : QVColors::textOnBackground());
        button->setSelectionColor(selected ? QColor(Qt::white) : QVColors::orange());
        // From the picture it has now, so its shape never changes.
        button->setImage(QVXHelper::ipMaskedImage(button->image(), selected ? QColor(Qt::white)
                                                                            : QVColors::textOnBackground()));
        button->update();
    }
}

// Makes content the only view shown. A view that is neither the game nor the chat is deleted once
// replaced, so callers must not keep using it.
void GameSideBarContainerViewController::showViewController(QWidget* content) {
    for (QWidget* child : m_contentView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == content)
            continue;
        m_contentView->layout()->removeWidget(child);
        child->hide();
        // Tabs wait, hidden, for their next turn.
        if (child == m_gameSideBar || child == m_chat)
            child->setParent(this);
        else
            child->deleteLater();
    }
    // A view already in place is not added to the layout again.
    if (content->parentWidget() != m_contentView) {
        content->setParent(m_contentView);
        m_contentView->layout()->addWidget(content);
    }
    content->show();
}

void GameSideBarContainerViewController::updateFrame() {
    if (m_gameSideBar)
        m_gameSideBar->updateFrame();
}

} // namespace qv
