/*
 * Builds the frame shared by the account popups, a coloured title band with a close cross over a
 * column for the content, and makes the styled parts that fill it. A subclass calls buildFrame
 * first, then creates fields, buttons and labels with the helpers and adds them to the body column
 * itself. The helpers only create and style: they give each widget a parent but do not place it in
 * the body, and no click is connected here.
 */
#include "ui/shell/AccountPopup.h"

#include "platform/Localization.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qv {

namespace {
// Shared by the field rows and the Facebook button, so that they line up at one height.
constexpr int kRowHeight = 54;
constexpr int kMargin = 40;
} // namespace

AccountPopup::AccountPopup(QWidget* parent)
    : QVXViewController(parent) {}

// The width is constant and only the height follows the content. Before buildFrame there is no
// layout yet, and 360 serves as the height.
QSize AccountPopup::sizeHint() const {
    if (QLayout* l = layout()) {
        // Wrapped labels are as tall as they are at the popup's own width.
        const int height = l->hasHeightForWidth() ? l->totalHeightForWidth(kWidth) : l->sizeHint().height();
        return QSize(kWidth, height);
    }
    return QSize(kWidth, 360);
}

// Creates the layout, the band and the body, so it must run once, before the title, the cross or
// the body is used.
void AccountPopup::buildFrame() {
    setLayerColor(Qt::white);
    setCornerRadius(kRadius);
    setFixedWidth(kWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // This widget has no fill of its own: the blue behind the title is drawn by paintEvent, over
    // the same kBandHeight.
    m_topBg = new QWidget(this);
    m_topBg->setObjectName(QStringLiteral("topBg"));
    m_topBg->setFixedHeight(kBandHeight);
    auto* band = new QHBoxLayout(m_topBg);
    band->setContentsMargins(20, 0, 20, 0);
    // Mirrors the close cross so that the title stays centred.
    auto* balance = new QWidget(m_topBg);
    balance->setFixedSize(32, 32);
    band->addWidget(balance);
    m_titleLabel = new QLabel(m_topBg);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(UIDefs::boldFontOfSize(24));
    m_titleLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextFormat(Qt::PlainText);
    band->addWidget(m_titleLabel, 1);
    m_closeBtn = new QVXRoundedButton(m_topBg);
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setColor(Qt::transparent);
    m_closeBtn->setShadowColor(Qt::transparent);
    m_closeBtn->setDrawShadow(false);
    m_closeBtn->setImage(AccountArt::named(QStringLiteral("close-popup"), QSize(28, 28)));
    m_closeBtn->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    m_closeBtn->setImageSize(QSizeF(28, 28));
    m_closeBtn->setFixedSize(32, 32);
    m_closeBtn->setCursor(Qt::PointingHandCursor);
    band->addWidget(m_closeBtn);
    // Without this a hidden cross would give up its 32 pixels, and the title would widen to the
    // right and lose its centre.
    QSizePolicy keep = balance->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    balance->setSizePolicy(keep);
    m_closeBtn->setSizePolicy(keep);
    outer->addWidget(m_topBg);

    m_body = new QVBoxLayout();
    m_body->setContentsMargins(kMargin, 16, kMargin, 24);
    m_body->setSpacing(10);
    outer->addLayout(m_body);
}

// Needs buildFrame to have run, since the button is created there.
void AccountPopup::setCloseVisible(bool visible) {
    m_closeBtn->setVisible(visible);
}

void AccountPopup::paintEvent(QPaintEvent* event) {
    QVXViewController::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    // The band reaches both upper corners; without the clip it would paint them square over the
    // popup's rounded shape.
    p.setClipPath(outline);
    p.fillRect(QRectF(0, 0, width(), kBandHeight), QVColors::darkBlue());
}

// Wraps a caller's line edit in a bordered box with an icon square at its left. The box takes over
// as the field's parent and so deletes it with itself. Pass a null iconView when the icon label is
// not needed later.
FocusRingView* AccountPopup::fieldRow(const QString& name, const QPixmap& icon, QLineEdit* field,
                                      QLabel** iconView) {
    auto* bg = new FocusRingView(this);
    bg->setObjectName(name);
    bg->setBorderColor(QVColors::QVColorNewLightGrey());
    bg->setBorderWidth(1);
    bg->setFocusRingColor(QVColors::BlueFocus());
    bg->setFixedHeight(kRowHeight);
    bg->setAutoFillBackground(true);
    QPalette white = bg->palette();
    white.setColor(QPalette::Window, Qt::white);
    bg->setPalette(white);
    auto* row = new QHBoxLayout(bg);
    // One pixel on the left, top and bottom keeps the contents off the 1-pixel border. The icon
    // square is therefore 54 - 2 = 52 pixels high and fills the row exactly between its borders.
    row->setContentsMargins(1, 1, 10, 1);
    row->setSpacing(10);
    auto* image = new QLabel(bg);
    image->setAutoFillBackground(true);
    QPalette grey = image->palette();
    grey.setColor(QPalette::Window, QVColors::QVColorNewLightGrey());
    image->setPalette(grey);
    image->setPixmap(icon);
    image->setAlignment(Qt::AlignCenter);
    image->setFixedSize(kRowHeight - 2, kRowHeight - 2);
    row->addWidget(image);
    if (iconView)
        *iconView = image;
    field->setParent(bg);
    field->setFont(UIDefs::fontOfSize(22));
    // The surrounding box draws the border, so the field's own frame would double it.
    field->setFrame(false);
    QPalette text = field->palette();
    text.setColor(QPalette::Text, QVColors::textOnBackground());
    text.setColor(QPalette::Base, Qt::white);
    field->setPalette(text);
    row->addWidget(field, 1);
    return bg;
}

QVXRoundedButton* AccountPopup::validateButton() {
    auto* b = new QVXRoundedButton(this);
    b->setObjectName(QStringLiteral("btn"));
    b->setTitle(L(QStringLiteral("Valider")));
    b->setColor(QVColors::green());
    b->setShadowColor(QVColors::green());
    b->setTitleColor(Qt::white);
    b->setFont(UIDefs::boldFontOfSize(24));
    b->setRadius(8);
    b->setFixedSize(220, 54);
    // Starts disabled: the popup using it has to enable it once its input is acceptable.
    b->setEnabled(false);
    return b;
}

QVXRoundedButton* AccountPopup::facebookButton() {
    auto* b = new QVXRoundedButton(this);
    b->setObjectName(QStringLiteral("facebookLoginBtn"));
    b->setTitle(L(QStringLiteral("FacebookConnect")));
    b->setColor(QVColors::BlueFacebook());
    b->setShadowColor(QVColors::BlueFacebook());
    b->setRadius(5);
    b->setTitleColor(Qt::white);
    b->setFont(UIDefs::boldFontOfSize(20));
    b->setImage(AccountArt::named(QStringLiteral("icon-facebook-login"), QSize(44, 44)));
    b->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    b->setImageSize(QSizeF(44, 44));
    b->setImageRound(false);
    b->setImageOffset(QSizeF(10, 10));
    b->setTextOffset(QSizeF(5, 5));
    // Only the height is fixed, so the width is left to the layout the button is placed in.
    b->setFixedHeight(kRowHeight);
    return b;
}

// Makes a divider with a word in the middle. The lines on both sides have the same stretch, which
// keeps the word centred whatever its translated length. The label is handed out only when the
// caller passes a pointer for it.
QWidget* AccountPopup::orRow(QLabel** label) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("orRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(14);
    const auto line = [row](const QString& name) {
        auto* l = new QWidget(row);
        l->setObjectName(name);
        l->setFixedHeight(1);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QVColors::QVColorNewLightGrey());
        l->setPalette(p);
        l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return l;
    };
    layout->addWidget(line(QStringLiteral("leftSeparator")), 1);
    auto* orLabel = new QLabel(L(QStringLiteral("Or")).toUpper(), row);
    orLabel->setObjectName(QStringLiteral("orLabel"));
    orLabel->setFont(UIDefs::boldFontOfSize(18));
    orLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QVColors::textOnBackground().name()));
    layout->addWidget(orLabel);
    layout->addWidget(line(QStringLiteral("rightSeparator")), 1);
    if (label)
        *label = orLabel;
    return row;
}

// Wrapping makes the label's height depend on its width, the case sizeHint handles. The format is
// plain text, so a caller that sets the result of boldMarkupHtml must switch the label to rich
// text, or the tags would be shown as written.
QLabel* AccountPopup::textLabel(const QString& name, int size, bool bold) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setFont(bold ? UIDefs::boldFontOfSize(float(size)) : UIDefs::fontOfSize(float(size)));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QVColors::textOnBackground().name()));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Adds a picture-only button at the right end of a field row. It has no picture until setEyeImage
// gives it one.
QVXRoundedButton* AccountPopup::eyeButton(FocusRingView* row, const QString& name) {
    auto* eye = new QVXRoundedButton(row);
    eye->setObjectName(name);
    eye->setColor(Qt::transparent);
    eye->setShadowColor(Qt::transparent);
    eye->setDrawShadow(false);
    eye->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    eye->setImageSize(QSizeF(28, 28));
    eye->setFixedSize(32, 32);
    eye->setCursor(Qt::PointingHandCursor);
    // The cast is unchecked: the row must come from fieldRow, whose layout is a QHBoxLayout.
    static_cast<QHBoxLayout*>(row->layout())->addWidget(eye);
    return eye;
}

// Shows a closed eye while the password is readable and a blue-tinted open eye while it is hidden.
// The returned name tells the caller which picture was chosen; the tint is not part of it.
QString AccountPopup::setEyeImage(QVXRoundedButton* eye, bool passwordShown) {
    const QString name = passwordShown ? QStringLiteral("icon-eye-closed") : QStringLiteral("icon-eye-open");
    const QPixmap image = AccountArt::named(name, QSize(28, 28));
    eye->setImage(passwordShown ? image : AccountArt::tinted(image, QVColors::BlueFocus()));
    eye->update();
    return name;
}

// Fills a value into a text with bold marks and returns it as HTML. The value goes in only after
// the marks have been read, so any marks it contains stay ordinary characters and cannot change
// the formatting.
QString AccountPopup::boldMarkupHtml(const QString& markup, const QString& placeholder,
                                     const QString& value) {
    // A private-use character stands for the value while the markup is read.
    const QString stand(QChar(0xE000));
    QString text = markup;
    // Replacing an empty string would insert the character between all the others, so an empty
    // placeholder leaves the markup as it is.
    if (!placeholder.isEmpty())
        text.replace(placeholder, stand);
    const AttributedText parsed =
        AttributedText::fromBoldMarkup(text, UIDefs::fontOfSize(18), UIDefs::boldFontOfSize(18),
                                       QVColors::textOnBackground(), Qt::AlignHCenter);
    // Built as a second text so that the ranges keep pointing at the right places in the parsed
    // one. With the value "Ana", a range of 5 characters such as "Hi ", the private-use character
    // and "!" becomes the 7 of "Hi Ana!". As a single character it cannot be split between two
    // ranges. Text outside every range would be dropped, so the ranges have to cover the whole
    // parsed text.
    AttributedText filled;
    filled.setAlignment(parsed.alignment());
    for (const QTextLayout::FormatRange& range : parsed.formats())
        filled.append(parsed.text().mid(range.start, range.length).replace(stand, value), range.format);
    return filled.toDocument()->toHtml();
}

// Makes a button that looks like a line of underlined text, with fill and shadow turned off.
QVXRoundedButton* AccountPopup::linkButton(const QString& name, const QString& title) {
    auto* b = new QVXRoundedButton(QRect(0, 0, 200, 28), this);
    b->setObjectName(name);
    b->setTitle(title);
    b->setFont(UIDefs::fontOfSize(17));
    b->setTitleColor(QVColors::textOnBackground());
    b->setColor(Qt::transparent);
    b->setShadowColor(Qt::transparent);
    b->setShadowOffset(QSizeF(0, 0));
    b->setDrawShadow(false);
    b->setUnderlineTitle(true);
    b->setFakeImageToCenter(false);
    b->setTextOffset(QSizeF(0, 0));
    b->setRadius(0);
    b->setFixedHeight(28);
    b->setCursor(Qt::PointingHandCursor);
    // Comes last because a width taken from the title depends on the text and font set above; the
    // 200 in the constructor is only a starting width.
    b->titleAutoWidth();
    return b;
}

} // namespace qv
