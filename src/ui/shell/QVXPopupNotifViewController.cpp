/*
 * Builds and fills a message popup in one pass: initView lays out the header, body and buttons,
 * marks the message read, then writes its icon, title, text and colours into the widgets. The
 * message has to be set before the view loads, since a later setMessage leaves the widgets as they
 * are. Both buttons leave through onClose, and the action button then lets the message run its own
 * action on the navigator. Without a message the popup still comes up, with the default header
 * colour and a Close button.
 */
#include "ui/shell/QVXPopupNotifViewController.h"

#include "platform/Localization.h"
#include "records/Navigator.h"
#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/MessagePopupSetup.h"
#include "ui/shell/NoticeArt.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qv {

namespace {

// The signed-in player's series: the badge of a series message that names none.
std::optional<QString> ownSerie() {
    const PlayerInfoPtr me = QVCore::sharedCore().player();
    if (!me || !me->profile())
        return std::nullopt;
    return me->profile()->serie();
}
constexpr int kWidth = 440;
constexpr qreal kRadius = 20;
constexpr int kIconSide = 48;

// Changes one role in a copy of the label's palette, so its other colours stay as they were.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The header: its colour under the popup's rounded top corners.
class HeaderView : public QWidget {
public:
    explicit HeaderView(QWidget* parent)
        : QWidget(parent) {}
    // Read at each paint; initView sets it before the first one, and a change made later would
    // need an update() to show.
    QColor colour;
    QWidget* corner = nullptr;
    QSize sizeHint() const override { return {kWidth, 120}; }

protected:
    // No layout manages the corner widget, so each resize places it again: in a header 440 wide, a
    // 32 px button lands at x = 440 - 32 - 8 = 400.
    void resizeEvent(QResizeEvent*) override {
        if (corner)
            corner->move(width() - corner->width() - 8, 8);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The rounded shape reaches 20 px below the widget and the clip cuts that part off, which
        // leaves the lower corners square. At a height of 120 the path ends at 140, so its bottom
        // curves begin just out of view.
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kRadius), kRadius, kRadius);
        p.setClipRect(rect());
        p.fillPath(path, colour);
    }
};
} // namespace

QVXPopupNotifViewController::QVXPopupNotifViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXPopupNotifViewController::registerScreens() {
    ScreenFactory::registerScreen<MessagePopupSetup>(QStringLiteral("QVXPopupNotifViewController"),
                                                     [](const MessagePopupSetup& setup) {
                                                         auto* popup = new QVXPopupNotifViewController;
                                                         // Set before the popup is handed back, because
                                                         // initView reads the message only once.
                                                         popup->setMessage(setup.message);
                                                         return popup;
                                                     });
}

QColor QVXPopupNotifViewController::layoutHeaderColor() {
    return QVColors::darkBlue();
}

AttributedText QVXPopupNotifViewController::bodyText(const std::optional<QString>& richBody) {
    if (!richBody)
        return {};
    AttributedText body = AttributedText::fromNotifString(*richBody, 13, QVColors::textOnBackground());
    body.setAlignment(Qt::AlignHCenter);
    return body;
}

// The height follows the layout but never drops under 260: content of 180 gives 260, content of
// 410 gives 410. Until initView has made the layout, 320 is used.
QSize QVXPopupNotifViewController::sizeHint() const {
    const QSize content = layout() ? layout()->sizeHint() : QSize(kWidth, 320);
    return {kWidth, qMax(260, content.height())};
}

void QVXPopupNotifViewController::initView() {
    setLayerColor(Qt::white);
    setCornerRadius(kRadius);
    setFixedWidth(kWidth);

    auto* header = new HeaderView(this);
    header->colour = layoutHeaderColor();
    m_topBg = header;
    m_headerColor = header->colour;
    m_headerIcon = new QLabel(header);
    m_headerIcon->setFixedSize(kIconSide, kIconSide);
    m_headerIcon->setAlignment(Qt::AlignCenter);
    m_headerTitle = new QVXMultilineTextField(header);
    // Keeps a title holding tags or an ampersand from being taken for rich text.
    m_headerTitle->setTextFormat(Qt::PlainText);
    m_headerTitle->setFont(UIDefs::boldFontOfSize(18));
    m_headerTitle->setAlignment(Qt::AlignCenter);
    m_headerTitle->setWordWrap(true);
    m_closeBtn = new QVXRoundedButton(header);
    m_closeBtn->setColor(Qt::transparent);
    m_closeBtn->setDrawShadow(false);
    m_closeBtn->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    m_closeBtn->setImage(
        QVXHelper::ipMaskedImage(ImageRegistry::named(QStringLiteral("croix"), QSizeF(16, 16)), Qt::white));
    m_closeBtn->setFixedSize(32, 32);
    m_closeBtn->setClickHandler([this](QVXRoundedButton*) { onClose(); });

    // In the corner, outside the layout, so that the icon and title stay centred.
    header->corner = m_closeBtn;
    auto* headerLayout = new QVBoxLayout(header);
    // The close button covers 8 + 32 = 40 px at the right edge. A margin of 44 keeps the title
    // clear of it, and the same margin on the left keeps the title centred.
    headerLayout->setContentsMargins(44, 24, 44, 18);
    headerLayout->setSpacing(8);
    headerLayout->addWidget(m_headerIcon, 0, Qt::AlignHCenter);
    headerLayout->addWidget(m_headerTitle);

    m_bodyLabel = new QVXMultilineTextField(this);
    m_bodyLabel->setTextFormat(Qt::RichText);
    m_bodyLabel->setWordWrap(true);
    m_bodyLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Links in the body are inert and its text can't be selected; the action button is the way on
    // from here.
    m_bodyLabel->setOpenExternalLinks(false);
    m_bodyLabel->setTextInteractionFlags(Qt::NoTextInteraction);

    m_actionBtn = new QVXRoundedButton(this);
    m_actionBtn->setColor(QVColors::green());
    m_actionBtn->setTitleColor(Qt::white);
    m_actionBtn->setFont(UIDefs::buttonFontSmall());
    m_actionBtn->setClickHandler([this](QVXRoundedButton*) { onAction(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(18);
    column->addWidget(header);
    auto* bodyRow = new QHBoxLayout;
    bodyRow->setContentsMargins(28, 0, 28, 0);
    bodyRow->addWidget(m_bodyLabel);
    column->addLayout(bodyRow);
    // Takes up the spare height when the content is shorter than the minimum of sizeHint, so the
    // button stays at the bottom.
    column->addStretch();
    column->addWidget(m_actionBtn, 0, Qt::AlignHCenter);

    const QVMessagePtr message = m_message;
    if (message) {
        // The answer does not matter here: the flag is set at once.
        QVMessageManager::sharedManager().setNotificationRead(message, [](bool, const ErrorPtr&) {});
        message->setRead(true);
    }

    if (message) {
        // A message may have no icon; the label then stays blank but keeps its 48 px, so the title
        // does not move up.
        if (const auto icon = message->icon(QVCore::sharedCore().navigator(), ownSerie())) {
            const QPixmap picture = icon->isSerieBadge()
                                        ? BidViewX::imageForSerie(icon->serie, QSizeF(kIconSide, kIconSide))
                                        : NoticeArt::named(icon->imageName, QSizeF(kIconSide, kIconSide));
            m_headerIcon->setPixmap(picture);
        }
        if (message->title())
            m_headerTitle->setText(*message->title());
    }
    const AttributedText body = bodyText(message ? message->richBody() : std::nullopt);
    // An empty document would still give a page of HTML around nothing, so an empty body is passed
    // as an empty string.
    m_bodyLabel->setText(body.isEmpty() ? QString() : body.toDocument()->toHtml());

    const QString background = message ? message->titleBackgroundColor().value_or(QString()) : QString();
    // A background that parses as a colour wins. One that does not parse leaves the default from
    // layoutHeaderColor; the category's colour is used only when the message gives no background
    // at all.
    if (!background.isEmpty()) {
        if (const auto colour = QVColors::fromHex(background))
            m_headerColor = *colour;
    } else if (message) {
        m_headerColor = QVMessage::colorForCategory(message->category());
    }
    // The header paints from its own copy, so the final colour has to be handed over again.
    header->colour = m_headerColor;

    const QString titleColour = message ? message->titleColor().value_or(QString()) : QString();
    // No title colour means white; one that can't be parsed falls back to the application's text
    // colour.
    if (titleColour.isEmpty())
        setTextColour(m_headerTitle, Qt::white);
    else
        setTextColour(
            m_headerTitle,
            QVColors::fromHex(titleColour).value_or(QApplication::palette().color(QPalette::WindowText)));

    const QString action = message ? message->actionButtonText().value_or(QString()) : QString();
    m_actionBtn->setTitle(action.isEmpty() ? L(QStringLiteral("Close")) : action);
    const QFontMetrics metrics(m_actionBtn->font());
    // Measured once the font and title are set: a title 90 px wide gives 138 and is raised to 160,
    // one of 150 px gives 198.
    m_actionBtn->setFixedSize(qMax(160, metrics.horizontalAdvance(m_actionBtn->title()) + 48), 40);
}

void QVXPopupNotifViewController::onClose() {
    QVXMainWindowController::wController().closePopup();
}

void QVXPopupNotifViewController::onAction() {
    // Copied first, because closing may destroy this popup; nothing after onClose touches a
    // member. Closing before acting also means that a popup opened by the action is not the one
    // closed here.
    const QVMessagePtr message = m_message;
    onClose();
    Navigator* navigator = QVCore::sharedCore().navigator();
    if (message && navigator)
        message->performAction(*navigator);
}

} // namespace qv
