#include "ui/federations/QVXMPLicenseEditorViewController.h"

#include "calls/TournamentService.h"
#include "federations/LicenceRules.h"
#include "model/BridgeHelper.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/federations/QVXMasterPointsViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr qint64 kLicenceTaken = 10202;

QVXRoundedButton* popupButton(QWidget* parent, const char* name, const QString& title, const QColor& colour) {
    auto* button = new QVXRoundedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setTitle(title);
    button->setColor(colour);
    button->setTitleColor(Qt::white);
    button->setFont(UIDefs::buttonFontMedium());
    button->setCommon(true);
    button->setTextIsCentered(true);
    button->setFixedSize(160, 38);
    return button;
}

} // namespace

QVXMPLicenseEditorViewController::QVXMPLicenseEditorViewController(qint64 categoryID, PEDataPtr data,
                                                                   QVXMasterPointsViewController* screen,
                                                                   QWidget* parent)
    : QVXViewController(parent)
    , m_categoryID(categoryID)
    , m_data(std::move(data))
    , m_screen(screen) {
    setObjectName(screenClass());
}

void QVXMPLicenseEditorViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 20);
    root->setSpacing(12);
    auto* title = new QLabel(L(QStringLiteral("enterLicence")), this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(UIDefs::semiBoldFontOfSize(18));
    root->addWidget(title);
    const QString licence = m_data ? m_data->licence().value_or(QString()) : QString();
    m_field = new QLineEdit(licence, this);
    m_field->setObjectName(QStringLiteral("licenceField"));
    m_field->setFont(UIDefs::fontOfSize(16));
    m_field->setMinimumHeight(34);
    // A number on file for the padded federation is shown, not changed, from here.
    m_field->setReadOnly(LicenceRules::isLocked(m_categoryID, licence));
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = LicenceRules::typed(text, m_categoryID);
        if (kept != text)
            m_field->setText(kept);
    });
    connect(m_field, &QLineEdit::returnPressed, this, &QVXMPLicenseEditorViewController::confirm);
    root->addWidget(m_field);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    ViewUtils::setPaletteColor(m_message, QPalette::WindowText, QVColors::red());
    root->addWidget(m_message);
    auto* buttons = new QHBoxLayout;
    auto* close = popupButton(this, "closeButton", L(QStringLiteral("Close")), QVColors::buttonGrey());
    connect(close, &QAbstractButton::clicked, this, [] { QVXPopupManager::sharedManager().closePopup(); });
    m_ok = popupButton(this, "okButton", L(QStringLiteral("OK")), QVColors::green());
    m_ok->setVisible(!m_field->isReadOnly());
    connect(m_ok, &QAbstractButton::clicked, this, &QVXMPLicenseEditorViewController::confirm);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(m_ok);
    root->addLayout(buttons);
}

void QVXMPLicenseEditorViewController::showError(const QString& text) {
    m_message->setText(text);
}

void QVXMPLicenseEditorViewController::confirm() {
    if (m_field->isReadOnly() || m_sending)
        return;
    const QString sent = LicenceRules::toSend(m_field->text());
    if (LicenceRules::refusesEmpty(m_categoryID, sent)) {
        showError(L(QStringLiteral("licenceEmpty")));
        return;
    }
    m_sending = true;
    QPointer<QVXMPLicenseEditorViewController> self(this);
    QPointer<QVXMasterPointsViewController> screen = m_screen;
    const PEDataPtr data = m_data;
    const qint64 category = m_categoryID;
    TournamentService(QVCore::sharedCore().coreServer())
        .setFederationSettingsWithLicence(
            sent, BridgeHelper::federationString(category),
            [self, screen, data, category, sent,
             busy = QVXMainWindowController::wController().holdActivity()](bool ok,
                                                                           const ErrorPtr& error) mutable {
                busy.release();
                if (self)
                    self->m_sending = false;
                if (!ok) {
                    if (error && error->code() == kLicenceTaken) {
                        QVXPopupManager::sharedManager().showChoicePopup(
                            L(QStringLiteral("Warning")), error->localizedDescription(),
                            L(QStringLiteral("ContactUs")), L(QStringLiteral("Close")),
                            [] {
                                if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreen()))
                                    main->showContactUs();
                            },
                            {});
                        return;
                    }
                    if (self)
                        self->showError(error ? error->localizedDescription() : QString());
                    return;
                }
                const QString shown = LicenceRules::shownAfterSave(sent, category);
                if (data)
                    data->setLicence(shown.isEmpty() ? std::nullopt : std::optional<QString>(shown));
                if (screen)
                    screen->updateTop();
                QVXPopupManager::sharedManager().showInfoPopup(
                    L(QStringLiteral("Information")),
                    L(shown.isEmpty() ? QStringLiteral("licenceDeleted") : QStringLiteral("licenceSaved")),
                    L(QStringLiteral("Close")), {});
            });
}

} // namespace qv
