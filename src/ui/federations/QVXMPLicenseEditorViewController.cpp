/*
 * Builds a popup that shows, edits or erases the licence number of one category and sends changes
 * to the server. initView decides whether the number is locked; a locked popup is read-only and
 * its main button leads to the contact screen. Otherwise typing passes through textChanged, and
 * onValidate and onErase both end in send, which allows one request at a time. On success the
 * answer updates the shared data, the editor and the master points screen, each only if it still
 * exists. A failed save goes to refuse, which shows a warning and can bring the editor back.
 */
#include "ui/federations/QVXMPLicenseEditorViewController.h"

#include "calls/TournamentService.h"
#include "federations/LicenceRules.h"
#include "federations/MasterPointsHelper.h"
#include "model/BridgeHelper.h"
#include "platform/Localization.h"
#include "server/Error.h"
#include "server/QVPrivileges.h"
#include "session/QVCore.h"
#include "ui/federations/QVXMasterPointsViewController.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ModeArt.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

// The one error code for which refuse offers the contact screen beside Cancel. Other refusals
// outside the transport domain get a notice with a single button.
constexpr qint64 kLicenceTaken = 10202;

QVXRoundedButton* popupButton(QWidget* parent, const char* name, const QString& title, const QColor& colour) {
    auto* button = new QVXRoundedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setTitle(title);
    button->setColor(colour);
    button->setTitleColor(Qt::white);
    // The font must be set before the minimum width is worked out, since the metrics are taken
    // from button->font(). A title 60 pixels wide gives 140 and so the floor of 170; one of 120
    // pixels gives 200.
    button->setFont(UIDefs::buttonFontMedium());
    button->setCommon(true);
    button->setTextIsCentered(true);
    // Wide enough for its title on one line.
    button->setMinimumSize(std::max(170, QFontMetrics(button->font()).horizontalAdvance(title) + 80), 40);
    return button;
}

void setTextColour(QLineEdit* field, const QColor& colour) {
    ViewUtils::setPaletteColor(field, QPalette::Text, colour);
}

// Does nothing when the main screen is absent or of another type, as the cast then yields null.
void showContactUs() {
    if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreen()))
        main->showContactUs();
}

// The warning takes the editor's place; closing it brings the editor back with the number as
// typed, still red, so that it can be corrected.
void refuse(const QPointer<QVXMPLicenseEditorViewController>& editor, const ErrorPtr& error) {
    QVXMainWindowController& window = QVXMainWindowController::wController();
    // The network layer's own words ("Connection refused") are no message for the user: the
    // central handler tells an unreachable server in the error table's.
    if (!error || error->domain() == kErrorDomainTransport) {
        // Only a real transport error marks the number red. A missing error goes to the handler
        // with the field's colour unchanged.
        if (error && editor)
            setTextColour(editor->field(), QVColors::red());
        window.handleErrorOverPopup(editor, error);
        return;
    }
    // True only while the editor is still the popup on display. If the user closed it or another
    // popup took its place during the request, the warning is shown alone and the editor is not
    // brought back.
    const bool held = editor && window.currentPopup() == editor;
    if (editor)
        setTextColour(editor->field(), QVColors::red());
    // The hold is taken before the warning replaces the editor. Each way out of the warning has to
    // end it with releasePopup: back does so after showing the editor again, the contact choice
    // without showing it.
    if (held)
        window.holdPopup(editor);
    const auto back = [editor, held] {
        if (!editor || !held)
            return;
        // The editor is shown first and released second, so it is already the current popup when
        // its hold ends.
        QVXMainWindowController& w = QVXMainWindowController::wController();
        w.showPopup(editor);
        w.releasePopup(editor);
    };
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    if (error->code() == kLicenceTaken)
        popups.showChoicePopup(
            L(QStringLiteral("Warning")), error->localizedDescription(), L(QStringLiteral("ContactUs")),
            L(QStringLiteral("Cancel")),
            [editor, held] {
                // The warning is closed and the editor let go before the contact screen opens, so
                // the editor does not return on this path.
                QVXPopupManager::sharedManager().closePopup();
                if (editor && held)
                    QVXMainWindowController::wController().releasePopup(editor);
                showContactUs();
            },
            [back] {
                // Closing has to come before back. In the reverse order closePopup would meet the
                // editor that back has just shown.
                QVXPopupManager::sharedManager().closePopup();
                back();
            });
    else
        popups.showInfoPopup(L(QStringLiteral("Warning")), error->localizedDescription(),
                             L(QStringLiteral("Ok")), back);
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
    // As the screen's header shows it, however the summary came.
    const QString licence = LicenceRules::shownAfterSave(
        m_data ? m_data->licence().value_or(QString()) : QString(), m_categoryID);
    // The title, the read-only field, the contact text, the main button and onValidate all follow
    // this flag.
    m_locked = LicenceRules::isLocked(m_categoryID, licence);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(28, 22, 28, 22);
    root->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logoFederation"));
    logo->setPixmap(
        ImageRegistry::named(MasterPointsHelper::imageNameForSmallLogo(m_categoryID), QSizeF(36, 36)));
    logo->setFixedSize(36, 36);
    // Without a picture the label is hidden, and the layout then gives it no room, so the title
    // starts at the left edge.
    logo->setVisible(!logo->pixmap().isNull());
    header->addWidget(logo);
    m_title = new QLabel(L(m_locked ? QStringLiteral("MyLicence") : QStringLiteral("enterLicence")), this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_title, QPalette::WindowText, QVColors::textOnBackground());
    header->addWidget(m_title, 1);
    root->addLayout(header);

    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    m_field = new QLineEdit(licence, this);
    m_field->setObjectName(QStringLiteral("licenseTf"));
    m_field->setFont(UIDefs::fontOfSize(16));
    m_field->setPlaceholderText(L(QStringLiteral("licenceNumber")));
    m_field->setMinimumHeight(34);
    setTextColour(m_field, QVColors::textOnBackground());
    if (m_locked) {
        m_field->setReadOnly(true);
        ViewUtils::setPaletteColor(m_field, QPalette::Base, QVColors::lightBackground());
        m_field->setFocusPolicy(Qt::NoFocus);
        m_field->setContextMenuPolicy(Qt::NoContextMenu);
    }
    // textEdited reports only the user's edits, not setText. textChanged can therefore write a
    // corrected text back without calling itself, and send can fill the field without enabling the
    // main button.
    connect(m_field, &QLineEdit::textEdited, this, &QVXMPLicenseEditorViewController::textChanged);
    // Return reaches onValidate even while the main button is disabled, so onValidate has to check
    // for an empty number itself.
    connect(m_field, &QLineEdit::returnPressed, this, &QVXMPLicenseEditorViewController::onValidate);
    line->addWidget(m_field, 1);
    // Without this privilege the erase button is not created, which is why send tests m_erase
    // before using it. The button does not depend on m_locked.
    if (QVPrivileges::sharedPrivileges().serverChange()) {
        m_erase = new QPushButton(this);
        m_erase->setObjectName(QStringLiteral("eraseBtn"));
        m_erase->setFlat(true);
        m_erase->setCursor(Qt::PointingHandCursor);
        m_erase->setIcon(QIcon(QVXHelper::ipMaskedImage(
            ModeArt::named(QStringLiteral("trash_bin"), QSizeF(24, 24)), QVColors::textOnBackground())));
        m_erase->setIconSize(QSize(24, 24));
        m_erase->setFixedSize(34, 34);
        m_erase->setEnabled(!licence.isEmpty());
        connect(m_erase, &QPushButton::clicked, this, &QVXMPLicenseEditorViewController::onErase);
        line->addWidget(m_erase);
    }
    root->addLayout(line);

    m_contact = new QLabel(L(QStringLiteral("licenceContactUs")), this);
    m_contact->setObjectName(QStringLiteral("labelContact"));
    m_contact->setTextFormat(Qt::PlainText);
    m_contact->setWordWrap(true);
    m_contact->setFont(UIDefs::fontOfSize(14));
    ViewUtils::setPaletteColor(m_contact, QPalette::WindowText, QVColors::textOnBackground());
    m_contact->setVisible(m_locked);
    root->addWidget(m_contact);
    root->addSpacing(6);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = popupButton(this, "btnCancel", L(QStringLiteral("Cancel")), QVColors::red());
    connect(m_cancel, &QAbstractButton::clicked, this, [] { QVXPopupManager::sharedManager().closePopup(); });
    m_validate =
        popupButton(this, "btnValidate",
                    L(m_locked ? QStringLiteral("ContactUs") : QStringLiteral("Valider")), QVColors::green());
    // Editable: nothing to save until the text changes.
    m_validate->setEnabled(m_locked);
    connect(m_validate, &QAbstractButton::clicked, this, &QVXMPLicenseEditorViewController::onValidate);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_validate);
    buttons->addStretch(1);
    root->addLayout(buttons);
}

// The width is at least 480 and the height follows the content: a layout of 400 by 230 gives 480
// by 230, one of 520 by 230 stays as it is. Before initView has made a layout the answer is 480 by
// 220.
QSize QVXMPLicenseEditorViewController::sizeHint() const {
    const QSize content = layout() ? layout()->sizeHint() : QSize(480, 220);
    return {std::max(480, content.width()), content.height()};
}

void QVXMPLicenseEditorViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    if (m_field && !m_locked)
        m_field->setFocus();
}

// Called for each edit by the user. It first takes back the red that a refused save left on the
// number.
void QVXMPLicenseEditorViewController::textChanged(const QString& text) {
    setTextColour(m_field, QVColors::textOnBackground());
    // The rules may change what was typed. The field is rewritten only when they did, because
    // setText moves the cursor to the end and clears the undo history.
    const QString kept = LicenceRules::typed(text, m_categoryID);
    if (kept != text)
        m_field->setText(kept);
    // The test uses the corrected text, so input of which the rules keep nothing leaves the button
    // disabled.
    m_validate->setEnabled(!kept.isEmpty());
}

void QVXMPLicenseEditorViewController::onValidate() {
    if (m_locked) {
        QVXPopupManager::sharedManager().closePopup();
        showContactUs();
        return;
    }
    const QString number = LicenceRules::toSend(m_field->text());
    // Whether an empty number is allowed depends on the category. A refused one is answered here,
    // without a request, and the notice leaves the field as it is.
    if (LicenceRules::refusesEmpty(m_categoryID, number)) {
        QVXPopupManager::sharedManager().showInfoPopup(
            L(QStringLiteral("Warning")), L(QStringLiteral("licenceEmpty")), L(QStringLiteral("Ok")), {});
        return;
    }
    // An empty number that the category allows also goes out here, with erasing false.
    send(number, false);
}

// Sends an empty number whatever the field holds. The flag makes send report a failure in a plain
// notice instead of through refuse.
void QVXMPLicenseEditorViewController::onErase() {
    send(QString(), true);
}

void QVXMPLicenseEditorViewController::send(const QString& number, bool erasing) {
    // A second click or Return during a request is dropped. The flag is cleared when the answer
    // arrives, whether it succeeded or not, so a refused number can be sent again.
    if (m_sending)
        return;
    m_sending = true;
    // The popup may be closed before the answer comes. The callback therefore holds weak pointers
    // to the editor and the screen, and its own copies of the data pointer and the category.
    QPointer<QVXMPLicenseEditorViewController> self(this);
    QPointer<QVXMasterPointsViewController> screen = m_screen;
    const PEDataPtr data = m_data;
    const qint64 category = m_categoryID;
    TournamentService(QVCore::sharedCore().coreServer())
        .setFederationSettingsWithLicence(
            number, BridgeHelper::federationString(category),
            [self, screen, data, category, number, erasing,
             busy = QVXMainWindowController::wController().holdActivity()](bool ok,
                                                                           const ErrorPtr& error) mutable {
                // The activity hold ends before any popup is shown. Releasing changes the captured
                // object, hence the mutable lambda.
                busy.release();
                if (self)
                    self->m_sending = false;
                QVXPopupManager& popups = QVXPopupManager::sharedManager();
                if (!ok) {
                    // A failed erase leaves the editor and its number untouched. A missing error
                    // gives a notice with an empty text.
                    if (erasing) {
                        popups.showInfoPopup(L(QStringLiteral("Warning")),
                                             error ? error->localizedDescription() : QString(),
                                             L(QStringLiteral("Close")), {});
                        return;
                    }
                    refuse(self, error);
                    return;
                }
                // The padded form is what the federation shows; the server keeps the number as sent.
                const QString shown = erasing ? QString() : LicenceRules::shownAfterSave(number, category);
                // An empty number becomes nullopt, so the data and the screen are both told "no
                // licence" in the same way.
                const std::optional<QString> licence =
                    shown.isEmpty() ? std::nullopt : std::optional<QString>(shown);
                // The record is updated even if the editor has gone, and before licenceSaved is
                // called on the screen.
                if (data)
                    data->setLicence(licence);
                if (self) {
                    self->m_field->setText(shown);
                    if (self->m_erase)
                        self->m_erase->setEnabled(!shown.isEmpty());
                }
                if (screen)
                    screen->licenceSaved(licence);
                // The message follows the number and the button follows the erasing flag. An empty
                // number sent from onValidate thus reads "licenceDeleted" with "Ok", while the
                // erase button gives the same message with "Close".
                popups.showInfoPopup(
                    L(QStringLiteral("Quavindel")),
                    L(number.isEmpty() ? QStringLiteral("licenceDeleted") : QStringLiteral("licenceSaved")),
                    L(erasing ? QStringLiteral("Close") : QStringLiteral("Ok")), {});
            });
}

} // namespace qv
