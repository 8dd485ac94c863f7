/*
 * Shows a developer page for the link kept in a file: the link itself, the data fetched for it as
 * indented JSON, and buttons to reset, close and send. Building the view reads the link through
 * the manager and starts the fetch, whose answer arrives later in showAnswer. The buttons pass
 * their work on to the manager or the main window and keep no state here. registerScreen has to
 * run before the factory can create the page by its class name.
 */
#include "ui/community/QVXAdminDeepLinkingViewController.h"

#include "platform/Localization.h"
#include "shell/QVDynamicLinkManager.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/DeveloperPopup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

// Plain text format keeps a link with markup characters from being read as rich text, and mouse
// selection lets the text be copied out.
QLabel* label(QWidget* parent, const QFont& font) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ViewUtils::setPaletteColor(l, QPalette::WindowText, QVColors::textOnBackground());
    return l;
}

QVXRoundedButton* button(QWidget* parent, const QColor& color, const QString& title) {
    auto* b = new QVXRoundedButton(parent);
    b->setColor(color);
    b->setTitleColor(Qt::white);
    b->setFont(UIDefs::fontOfSize(20));
    b->setTitle(title);
    b->setCommon(true);
    b->setFixedSize(140, 44);
    return b;
}

} // namespace

QVXAdminDeepLinkingViewController::QVXAdminDeepLinkingViewController(QVDynamicLinkManager& manager,
                                                                     QWidget* parent)
    : QVXViewController(parent)
    , m_manager(manager) {}

void QVXAdminDeepLinkingViewController::registerScreen() {
    ScreenFactory::registerScreen(
        kScreenClass, [] { return new QVXAdminDeepLinkingViewController(QVDynamicLinkManager::manager()); });
    // The popup gets a function rather than a value, so the file is looked for when the popup asks
    // and not once at registration.
    DeveloperPopup::setDeepLinkCheck([] { return QVDynamicLinkManager::manager().checkIfExist(); });
}

void QVXAdminDeepLinkingViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 20);
    root->setSpacing(12);

    m_titleLabel = label(this, UIDefs::boldFontOfSize(24));
    m_titleLabel->setText(QStringLiteral("DEEP LINKING"));
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    root->addWidget(m_titleLabel);
    m_linkLabel = label(this, UIDefs::fontOfSize(20));
    root->addWidget(m_linkLabel);
    m_dataLabel = label(this, UIDefs::fontOfSize(20));
    m_dataLabel->setText(QStringLiteral("data :"));
    root->addWidget(m_dataLabel);
    m_dataTextView = new QTextEdit(this);
    m_dataTextView->setReadOnly(true);
    m_dataTextView->setAcceptRichText(false);
    m_dataTextView->setMinimumHeight(160);
    root->addWidget(m_dataTextView, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    m_btnReset = button(this, QVColors::mediumGrey(), L(QStringLiteral("Reset")));
    m_btnReset->setClickHandler([this](QVXRoundedButton*) { onReset(); });
    buttons->addWidget(m_btnReset);
    buttons->addStretch(1);
    m_btnClose = button(this, QVColors::red(), L(QStringLiteral("Close")));
    m_btnClose->setClickHandler([this](QVXRoundedButton*) { onClose(); });
    buttons->addWidget(m_btnClose);
    m_btnSend = button(this, QVColors::orange(), L(QStringLiteral("Send")));
    m_btnSend->setClickHandler([this](QVXRoundedButton*) { onSend(); });
    buttons->addWidget(m_btnSend);
    root->addLayout(buttons);

    // An unreadable file counts as a missing one.
    const std::optional<QString> link = m_manager.checkIfExist() ? m_manager.readLink() : std::nullopt;
    // Without a link nothing is fetched and the data view stays empty. The buttons are already
    // built at this point, so they work in both cases.
    if (!link) {
        m_linkLabel->setText(QStringLiteral("File \"deepLink.txt\" not found."));
        return;
    }
    m_linkLabel->setText(QStringLiteral("Link : ") + *link);
    // The answer can arrive after the page has been deleted. The QPointer is null by then and the
    // answer is dropped.
    QPointer<QVXAdminDeepLinkingViewController> self(this);
    m_manager.fetchLinkData([self](const QVDynamicLinkManager::LinkData& data) {
        if (self)
            self->showAnswer(data);
    });
}

// Moving the cursor to the end makes each answer follow the text already in the view instead of
// replacing it. The format carries font and colour, so the JSON goes in as plain text.
void QVXAdminDeepLinkingViewController::showAnswer(const QJsonObject& data) {
    const QString text = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Indented));
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(16));
    format.setForeground(QVColors::textOnBackground());
    QTextCursor cursor(m_dataTextView->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
}

void QVXAdminDeepLinkingViewController::onClose() {
    QVXMainWindowController::wController().closePopup();
}

void QVXAdminDeepLinkingViewController::onSend() {
    // The manager outlives any screen; the answer is sent even when the screen has gone.
    QVDynamicLinkManager* manager = &m_manager;
    // Fetches the data again instead of taking the text on screen, so the two can differ. The
    // lambda holds a copy of the manager pointer and not this, so it touches no member of a
    // deleted page.
    m_manager.fetchLinkData(
        [manager](const QVDynamicLinkManager::LinkData& data) { manager->saveAndSendLinkData(data); });
}

// The link and data on screen stay as they are, since nothing here redraws them.
void QVXAdminDeepLinkingViewController::onReset() {
    m_manager.resetDeepLinkInfos();
}

} // namespace qv
