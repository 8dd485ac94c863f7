/*
 * Builds and lays out a popup from settings filled in beforehand: a title band, an explanation, an
 * optional input, a second explanation, a scrolling list of regular buttons and a fixed set of
 * static ones. initView() makes the views, derives the width from the buttons and then works out
 * the height. sizeHint() and placeViews() walk down the same stack of parts and must add up the
 * same distances. updateHeight() fits the button list to the window, and m_scrollViewH carries its
 * result to both. Typed text goes to the popup manager and decides whether the validation button
 * is enabled.
 */
#include "ui/shell/QVXPopupBasic.h"

#include "platform/NotificationCenter.h"
#include "shell/PopupInputRule.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/FocusRingView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/TextUtils.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXPopupManager.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
// These distances are shared by sizeHint() and placeViews(). The text margin counts on both sides:
// a popup 300 wide leaves 300 − 2 × 20 = 260 for its texts.
constexpr double kTextMargin = 20;
constexpr double kTextGap = 15;
constexpr double kFieldRowHeight = 50;
constexpr double kTextViewHeight = 120;
constexpr double kExpl2Gap = 20;
constexpr double kAreaBottom = 8;

// Qt reports the main Return key and the keypad's Enter as different keys; both confirm here.
bool isReturn(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// 0 is left and 1 is right; any other value, negative ones included, centres the text.
Qt::Alignment alignmentFor(int explAlignment) {
    switch (explAlignment) {
    case 0:
        return Qt::AlignLeft | Qt::AlignTop;
    case 1:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignHCenter | Qt::AlignTop;
    }
}

// Plain text is forced so that angle brackets in a message are shown as typed. initView() switches
// the explanation to rich text where it needs formats.
QLabel* makeLabel(QWidget* parent, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The width is cut to an integer just as placeViews() does for the label's geometry, so the text
// is measured at the width it will get.
int labelHeight(const QLabel* label, double width) {
    return label->heightForWidth(int(width));
}
} // namespace

QVXPopupBasic::QVXPopupBasic(QWidget* parent)
    : QVXViewController(parent)
    , topBGColor(QVColors::darkBlue())
    , btnFont(UIDefs::boldFontOfSize(20)) {}

QVXPopupBasic::~QVXPopupBasic() {
    ConsoleLog::line(QStringLiteral("QVXPopupBasic deinit"));
}

// Sets fields and touches no view, so call it before the view is loaded. A band height of 0
// removes the band together with its title, and width is merely the value that fixWidth() starts
// from.
void QVXPopupBasic::popoverBtnListAspect() {
    topBGColor = Qt::transparent;
    titleColor = QVColors::textOnBackground();
    titleFontSize = 22;
    topBgHeight = 0;
    nbStaticBtnByLine = 1;
    popupCornerRadius = 0;
    backgroundColor = Qt::transparent;
    btnHeight = 46;
    width = 100;
    btnFont = UIDefs::buttonFontMedium();
    btnInterspaceY = 3;
    btnLeading = 5;
    btnTrailing = 5;
    btnIsCommon = true;
    btnFirstTop = 5;
}

QWidget* QVXPopupBasic::txtFieldBg() const {
    return m_txtFieldBg;
}

QWidget* QVXPopupBasic::txtViewBg() const {
    return m_txtViewBg;
}

// With btnFirstTop 0 and btnInterspaceY 10, a visible field starts 10 below the band. With the
// field hidden the gap is 0, because a text view there adds its own btnInterspaceY.
double QVXPopupBasic::bareBandGap() const {
    // A field to type in never touches the band, as the text view below a hidden field does not.
    return hideTxtField ? btnFirstTop : std::max(btnFirstTop, btnInterspaceY);
}

// The values are passed by position, so their order must follow that of the fields in Spacing.
PopupButtonGrid::Spacing QVXPopupBasic::spacing() const {
    return {btnHeight, btnFirstTop, btnInterspaceX, btnInterspaceY};
}

// An attributed explanation takes precedence even when it is blank: explStr is then not consulted,
// and the label stays hidden.
bool QVXPopupBasic::hasExplanation() const {
    if (explAttrStr)
        return !PopupInputRule::trimmed(explAttrStr->text()).isEmpty();
    return !PopupInputRule::trimmed(explStr).isEmpty();
}

// Texts, fonts and images are handed to the views once, here, so settings of that kind must be in
// place before the view is loaded. The order matters too: buttons first, then the width they need,
// then the heights that depend on that width.
void QVXPopupBasic::initView() {
    setLayerColor(backgroundColor);
    setCornerRadius(popupCornerRadius);

    // The band is painted by the popup, inside its rounded outline.
    m_topBg = new QWidget(this);
    // The title is a child of this widget and disappears with it when the band has no height.
    m_topBg->setVisible(topBgHeight > 0);
    m_titleLabel = makeLabel(m_topBg, UIDefs::boldFontOfSize(titleFontSize), titleColor);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setText(titleStr);

    m_explLabel = makeLabel(this, UIDefs::fontOfSize(18), QVColors::textOnBackground());
    m_explLabel->setAlignment(alignmentFor(explAlignment));
    if (explAttrStr) {
        m_explLabel->setTextFormat(Qt::RichText);
        m_explLabel->setText(explAttrStr->toHtml());
    } else if (const QList<QTextLayout::FormatRange> suits = TextUtils::suitEmojiColours(explStr);
               !suits.isEmpty()) {
        // The base format covers the whole text, and the suit ranges are laid over it, so text
        // outside them keeps the label's font and colour.
        QTextCharFormat base;
        base.setFont(m_explLabel->font());
        base.setForeground(QVColors::textOnBackground());
        AttributedText text(explStr, base);
        for (const QTextLayout::FormatRange& suit : suits)
            text.addFormat(suit.format, suit.start, suit.length);
        // The mask drops the vertical part: AlignRight | AlignTop becomes AlignRight, which is all
        // a paragraph can use.
        text.setAlignment(m_explLabel->alignment() & Qt::AlignHorizontal_Mask);
        m_explLabel->setTextFormat(Qt::RichText);
        m_explLabel->setText(text.toDocument()->toHtml());
    } else {
        m_explLabel->setText(explStr);
    }
    // sizeHint() and placeViews() give the label room according to this visibility, so a blank
    // explanation takes up no space of its own.
    m_explLabel->setVisible(hasExplanation());

    m_txtFieldBg = new FocusRingView(this);
    m_txtFieldBg->setBorderColor(QVColors::outlineGrey());
    m_txtFieldBg->setBorderWidth(1);
    m_txtFieldImageView = new QLabel(m_txtFieldBg);
    m_txtFieldImageView->setAutoFillBackground(true);
    QPalette imagePalette = m_txtFieldImageView->palette();
    imagePalette.setColor(QPalette::Window, QVColors::QVColorNewLightGrey());
    m_txtFieldImageView->setPalette(imagePalette);
    m_txtFieldImageView->setAlignment(Qt::AlignCenter);
    m_txtFieldImageView->setPixmap(txtFieldImage);
    m_txtFieldImageView->setVisible(!txtFieldImage.isNull());
    m_txtField = new FocusRingTextfield(m_txtFieldBg);
    m_txtField->setFont(UIDefs::fontOfSize(22));
    m_txtField->setFrame(false);
    QPalette fieldPalette = m_txtField->palette();
    fieldPalette.setColor(QPalette::Text, QVColors::textOnBackground());
    m_txtField->setPalette(fieldPalette);
    m_txtField->setPlaceholderText(txtFieldPlaceholder);
    m_txtField->setEchoMode(secureTxtField ? QLineEdit::Password : QLineEdit::Normal);
    m_txtField->setText(txtFieldPrefill);
    // Lets eventFilter() see Return before the field does. The text view gets no such filter.
    m_txtField->installEventFilter(this);
    m_txtFieldBg->setVisible(!hideTxtField);

    m_txtViewBg = new FocusRingView(this);
    m_txtViewBg->setBorderColor(QVColors::outlineGrey());
    m_txtViewBg->setBorderWidth(1);
    m_txtView = new FocusRingTextView(m_txtViewBg);
    m_txtView->setFont(UIDefs::fontOfSize(22));
    m_txtView->setAcceptRichText(false);
    m_txtView->setFrameShape(QFrame::NoFrame);
    m_txtView->setAlignment(Qt::AlignHCenter);
    // setAlignment() above reaches the current paragraph; the document's default option centres
    // those without an alignment of their own.
    m_txtView->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    QPalette viewPalette = m_txtView->palette();
    viewPalette.setColor(QPalette::Text, QVColors::textOnBackground());
    m_txtView->setPalette(viewPalette);
    m_txtView->setPlaceholder(txtFieldPlaceholder);
    m_txtViewBg->setVisible(!hideTxtView);

    m_expl2Label = makeLabel(this, UIDefs::fontOfSize(16), QVColors::textOnBackground());
    m_expl2Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_expl2Label->setText(expl2Str);
    m_expl2Label->setVisible(!PopupInputRule::trimmed(expl2Str).isEmpty());

    m_scrollView = new QScrollArea(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area does not size its content; placeViews() gives m_documentView its width and height.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_documentView = new QWidget;
    // setWidget() takes ownership of the parentless widget and turns its background filling on, so
    // the filling has to be turned off after this call, not before.
    m_scrollView->setWidget(m_documentView);
    // The area must not paint past the popup's rounded corners.
    m_documentView->setAutoFillBackground(false);

    layoutButtons();
    fixWidth();

    if (!optionalTxtField && (!hideTxtField || !hideTxtView) && !m_btnArray.isEmpty())
        m_btnArray.last()->setEnabled(false);

    // Connected after the prefill is set, so the prefill does not run fieldChanged();
    // checkTextInput() below judges it instead.
    connect(m_txtField, &QLineEdit::textChanged, this, [this] { fieldChanged(); });
    connect(m_txtView, &QTextEdit::textChanged, this, [this] { textViewChanged(); });
    if (!hideTxtField || !hideTxtView)
        checkTextInput();

    // The list starts at its full height, and keeps it as long as updateHeight() finds no window
    // to fit it to.
    m_scrollViewH = m_documentH;
    updateHeight();
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
    placeViews();
}

QVXRoundedButton* QVXPopupBasic::makeButton(const QVXPopupButtonDataPtr& data, QWidget* parent) {
    auto* button = new QVXRoundedButton(parent);
    button->setTitleColor(data->titleColor());
    button->setTitle(data->title());
    button->setColor(data->color());
    button->setShadowColor(data->color());
    button->setFont(btnFont);
    button->setProperty("tag", data->tag());
    button->setCommon(btnIsCommon);
    if (const auto& handler = data->handler()) {
        // The handler may close or replace this popup: it runs once the click has returned. A
        // press is the popup's answer, also when the handler leaves the popup up.
        button->setClickHandler([handler, popup = QPointer<QVXPopupBasic>(this)](QVXRoundedButton* pressed) {
            if (popup)
                popup->m_unanswered.answered();
            // The handler is captured by value and queued on the application, so it still runs if
            // the popup is destroyed first. It receives a null button when that button is gone by
            // then, or when Return in the field started it.
            QPointer<QVXRoundedButton> guard(pressed);
            QMetaObject::invokeMethod(
                qApp, [handler, guard] { handler(guard.data()); }, Qt::QueuedConnection);
        });
    }
    return button;
}

// Regular buttons go into the scrolling document, static ones directly onto the popup, where they
// stay in view.
void QVXPopupBasic::layoutButtons() {
    m_btnArray.clear();
    for (qsizetype i = 0; i < btnDatas.size(); ++i) {
        QVXRoundedButton* button = makeButton(btnDatas[i], m_documentView);
        // One button at most gets the Return shortcut, since Qt treats a key shared by two enabled
        // buttons as ambiguous and clicks neither. The first static button has priority, and the
        // first regular one gets it when there are no static ones.
        if (btnStaticDatas.isEmpty() && i == 0)
            button->setShortcut(QKeySequence(Qt::Key_Return));
        m_btnArray.append(button);
    }
    m_documentH = PopupButtonGrid::contentHeight(m_btnArray.size(), nbBtnByLine, spacing());
    m_btnStaticArray.clear();
    for (qsizetype i = 0; i < btnStaticDatas.size(); ++i) {
        QVXRoundedButton* button = makeButton(btnStaticDatas[i], this);
        if (i == 0)
            button->setShortcut(QKeySequence(Qt::Key_Return));
        m_btnStaticArray.append(button);
    }
    m_scrollView->setVisible(!m_btnArray.isEmpty());
}

// Takes the larger of title width and size hint for each button: a title of 90 with a hint of 118
// counts as 118. Run it after layoutButtons(), which fills both lists, and before any height is
// measured, since labels wrap at the resulting width.
void QVXPopupBasic::fixWidth() {
    QList<double> regular;
    // The round ends take room of their own beyond the bare title.
    const auto fitted = [](const QVXRoundedButton* b) {
        return std::max(b->titleAutoWidthSize(), double(b->sizeHint().width()));
    };
    for (const QVXRoundedButton* b : std::as_const(m_btnArray))
        regular.append(fitted(b));
    QList<double> statics;
    for (const QVXRoundedButton* b : std::as_const(m_btnStaticArray))
        statics.append(fitted(b));
    width = PopupButtonGrid::fixWidth(regular, nbBtnByLine, statics, nbStaticBtnByLine, btnLeading,
                                      btnTrailing, width);
}

double QVXPopupBasic::windowHeight() const {
    const QWidget* top = window();
    // A popover's window is its own frame, as tall as the popup: the room is what its window leaves it.
    if (const auto* frame = qobject_cast<const PopoverFrame*>(top))
        return frame->contentRoom();
    // -1 means that there is no window to fit into. A popup without a parent is its own window(),
    // and its own height says nothing about the room it has.
    return top && top != this ? top->height() : -1;
}

void QVXPopupBasic::updateHeight() {
    const double h = windowHeight();
    if (h < 0 || !isViewLoaded())
        return;
    // The popup's height without its regular buttons, with the area at 0.
    const double saved = m_scrollViewH;
    m_scrollViewH = 0;
    // The gaps around the list remain in this figure, as sizeHint() adds them whenever there are
    // regular buttons: 15 above, and 8 below when no static buttons follow.
    m_viewWithoutBtnH = sizeHint().height();
    m_scrollViewH = PopupButtonGrid::updateHeight(h, m_viewWithoutBtnH, m_documentH);
    // An unchanged height ends here, so repeated resize notifications cause no new layout. A
    // changed one reaches placeViews() through the resize of a visible popup.
    if (m_scrollViewH != saved) {
        updateGeometry();
        if (isVisible())
            resize(sizeHint());
    }
}

void QVXPopupBasic::scrollButtonsToTop() {
    if (m_scrollView)
        m_scrollView->verticalScrollBar()->setValue(0);
}

// The button that depends on the input: the last static one, else the last regular one, or null
// for a popup without buttons.
QVXRoundedButton* QVXPopupBasic::validationButton() const {
    if (!m_btnStaticArray.isEmpty())
        return m_btnStaticArray.last();
    if (!m_btnArray.isEmpty())
        return m_btnArray.last();
    return nullptr;
}

// Judges one input: the field if it is shown, otherwise the text view. An optional input leaves
// the button enabled whatever is typed, and a popup without input leaves its state alone.
void QVXPopupBasic::checkTextInput() {
    QVXRoundedButton* button = validationButton();
    if (!button)
        return;
    if (optionalTxtField) {
        button->setEnabled(true);
        return;
    }
    if (!hideTxtField)
        button->setEnabled(PopupInputRule::isValid(m_txtField->text(), minChar, maxChar, false));
    else if (!hideTxtView)
        button->setEnabled(
            PopupInputRule::isValid(m_txtView->toPlainText(), minChar, maxChar, false, txtFieldPlaceholder));
}

// The manager receives the trimmed text, while checkTextInput() passes the text as typed to the
// rule. Field and text view write to the same place in the manager, so the latest edit is what it
// holds.
void QVXPopupBasic::fieldChanged() {
    QVXPopupManager::sharedManager().setTextFieldContent(PopupInputRule::trimmed(m_txtField->text()));
    checkTextInput();
}

void QVXPopupBasic::textViewChanged() {
    const QString text = PopupInputRule::trimmed(m_txtView->toPlainText());
    // Text equal to the placeholder does not count as typed and is not passed on, which leaves the
    // manager's earlier content in place.
    if (text != txtFieldPlaceholder)
        QVXPopupManager::sharedManager().setTextFieldContent(text);
    checkTextInput();
}

void QVXPopupBasic::runValidationForReturn() {
    QVXRoundedButton* button = validationButton();
    if (!button || !button->isEnabled())
        return;
    // This is the wrapper set by makeButton(), so Return also marks the popup as answered and
    // queues the real handler. Null stands for the button, as none was pressed.
    if (const auto handler = button->clickHandler())
        handler(nullptr);
}

bool QVXPopupBasic::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_txtField) {
        // Return belongs to the field: no button's key equivalent may take it first, and it never
        // travels on to the window once handled.
        if (event->type() == QEvent::ShortcutOverride && isReturn(static_cast<QKeyEvent*>(event))) {
            // Once this event is accepted, Qt delivers the key as an ordinary KeyPress, which the
            // next branch handles.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && isReturn(static_cast<QKeyEvent*>(event))) {
            // The key is consumed even when the validation button is disabled, so Return on
            // unfinished input does nothing rather than reaching another button.
            runValidationForReturn();
            return true;
        }
    }
    return QVXViewController::eventFilter(watched, event);
}

void QVXPopupBasic::viewWillAppear() {
    QVXViewController::viewWillAppear();
    // The flag keeps a second appearance without a disappearance between from registering the
    // observers twice.
    if (m_observing)
        return;
    m_observing = true;
    auto& center = NotificationCenter::defaultCenter();
    for (const QString& name : {kWindowDidResize, kWindowDidLiveResize})
        center.addObserver(name, this, [this](const Notification&) { updateHeight(); });
}

void QVXPopupBasic::viewDidAppear() {
    QVXViewController::viewDidAppear();
    if (!hideTxtField)
        m_txtField->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
    QPointer<QVXPopupBasic> guard(this);
    // Repeats the fitting on a later turn of the event loop, by which time the popup may be gone.
    // The height comes first, because it determines how far the list can scroll.
    QMetaObject::invokeMethod(
        this,
        [guard] {
            if (!guard)
                return;
            guard->updateHeight();
            guard->scrollButtonsToTop();
        },
        Qt::QueuedConnection);
}

void QVXPopupBasic::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    if (!m_observing)
        return;
    m_observing = false;
    auto& center = NotificationCenter::defaultCenter();
    // Removed by name, so other observers registered for this popup are left alone.
    center.removeObserver(this, kWindowDidResize);
    center.removeObserver(this, kWindowDidLiveResize);
}

// Adds up the parts from top to bottom; before the views exist it estimates one band and one
// button. Example with band 60, explanation 40, no input, two lines of static buttons 46 high,
// btnInterspaceY 10 and btnFirstTop 10: 60 + 15 + 40 + 15 = 130, plus 15 − 10 = 135, plus 2 × 56 +
// 10 = 257.
QSize QVXPopupBasic::sizeHint() const {
    if (!isViewLoaded())
        return {int(width), int(topBgHeight + btnHeight)};
    const double w = width;
    double y = topBgHeight;
    bool textAbove = false;
    // isVisibleTo() ignores whether the popup itself is on screen, so the size is right before it
    // is first shown.
    if (m_explLabel->isVisibleTo(this)) {
        y += kTextGap + labelHeight(m_explLabel, w - 2 * kTextMargin) + kTextGap;
        textAbove = true;
    } else {
        y += bareBandGap();
    }
    if (!hideTxtField) {
        y += kFieldRowHeight;
        textAbove = true;
    }
    if (!hideTxtView) {
        y += (hideTxtField ? btnInterspaceY : 10) + kTextViewHeight;
        textAbove = true;
    }
    if (m_expl2Label->isVisibleTo(this)) {
        y += kExpl2Gap + labelHeight(m_expl2Label, w - 2 * kTextMargin);
        textAbove = true;
    }
    if (!m_btnArray.isEmpty()) {
        y += kTextGap + m_scrollViewH;
        if (m_btnStaticArray.isEmpty())
            y += kAreaBottom;
    }
    if (!m_btnStaticArray.isEmpty()) {
        // Each button line brings its own btnInterspaceY, so adding just the difference makes the
        // gap from y to the first line kTextGap in total.
        if (m_btnArray.isEmpty() && textAbove)
            y += kTextGap - btnInterspaceY;
        const qint64 lines = PopupButtonGrid::lineCount(m_btnStaticArray.size(), nbStaticBtnByLine);
        y += double(lines) * (btnInterspaceY + btnHeight) + btnFirstTop;
    }
    // Rounded up, so that fractions never cut off the last pixel row or column.
    return {int(std::ceil(w)), int(std::ceil(y))};
}

void QVXPopupBasic::paintEvent(QPaintEvent* event) {
    QVXViewController::paintEvent(event);
    if (topBgHeight <= 0 || topBGColor.alpha() == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), popupCornerRadius, popupCornerRadius);
    // Without the clip, the band's square corners would cover the popup's rounded ones.
    p.setClipPath(outline);
    // Here width is the popup's own field, the one set by fixWidth(), not QWidget::width().
    p.fillRect(QRectF(0, 0, width, topBgHeight), topBGColor);
}

void QVXPopupBasic::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    if (isViewLoaded())
        placeViews();
}

// Mirrors sizeHint() step by step: a distance changed in one has to change in the other, or the
// last buttons no longer end where the popup does.
void QVXPopupBasic::placeViews() {
    const double w = width;
    const double textWidth = w - 2 * kTextMargin;
    m_topBg->setGeometry(0, 0, int(w), int(topBgHeight));
    m_titleLabel->setGeometry(int(kTextMargin), 0, int(textWidth), int(topBgHeight));
    double y = topBgHeight;
    bool textAbove = false;
    if (m_explLabel->isVisibleTo(this)) {
        const int h = labelHeight(m_explLabel, textWidth);
        m_explLabel->setGeometry(int(kTextMargin), int(y + kTextGap), int(textWidth), h);
        y += kTextGap + h + kTextGap;
        textAbove = true;
    } else {
        y += bareBandGap();
    }
    const double fieldH = hideTxtField ? 0 : kFieldRowHeight;
    m_txtFieldBg->setGeometry(int(kTextMargin), int(y), int(textWidth), int(fieldH));
    // An image takes a square of the row's height. With 260 of text width the field then starts at
    // 50 + 10 = 60 and is 260 − 50 − 20 = 190 wide; without an image it starts at 10 and is 240
    // wide.
    const int imageW = txtFieldImage.isNull() ? 0 : int(kFieldRowHeight);
    m_txtFieldImageView->setGeometry(1, 1, std::max(0, imageW - 1), std::max(0, int(fieldH) - 2));
    m_txtField->setGeometry(imageW + 10, 1, std::max(0, int(textWidth) - imageW - 20),
                            std::max(0, int(fieldH) - 2));
    y += fieldH;
    textAbove = textAbove || !hideTxtField;
    if (!hideTxtView) {
        y += hideTxtField ? btnInterspaceY : 10;
        m_txtViewBg->setGeometry(int(kTextMargin), int(y), int(textWidth), int(kTextViewHeight));
        m_txtView->setGeometry(6, 6, int(textWidth) - 12, int(kTextViewHeight) - 12);
        y += kTextViewHeight;
        textAbove = true;
    } else {
        m_txtViewBg->setGeometry(int(kTextMargin), int(y), int(textWidth), 0);
    }
    if (m_expl2Label->isVisibleTo(this)) {
        const int h = labelHeight(m_expl2Label, textWidth);
        m_expl2Label->setGeometry(int(kTextMargin), int(y + kExpl2Gap), int(textWidth), h);
        y += kExpl2Gap + h;
        textAbove = true;
    }
    const double areaWidth = w - btnLeading - btnTrailing;
    double staticWidth = areaWidth;
    if (!m_btnArray.isEmpty()) {
        // Also under a bare title band: the buttons never touch it.
        y += kTextGap;
        m_scrollView->setGeometry(int(btnLeading), int(y), int(areaWidth), int(m_scrollViewH));
        const bool scrolls = m_documentH > m_scrollViewH;
        // The scroll bar's width is taken off just when the list is taller than its area: with 290
        // of room and a bar of 16, the buttons share 274.
        const double docWidth =
            areaWidth - (scrolls ? m_scrollView->verticalScrollBar()->sizeHint().width() : 0);
        m_documentView->resize(int(docWidth), int(m_documentH));
        // The scroller takes its width from the list: the buttons below end where the list's do, so
        // that all of them read as one set.
        staticWidth = docWidth;
        // These frames are relative to the scrolled document, so they start at 0; btnLeading is
        // already part of the area's position.
        const QList<QRectF> frames =
            PopupButtonGrid::frames(m_btnArray.size(), nbBtnByLine, 0, docWidth, btnFirstTop, spacing());
        for (qsizetype i = 0; i < m_btnArray.size(); ++i)
            m_btnArray[i]->setGeometry(frames[i].toRect());
        y += m_scrollViewH;
    }
    if (!m_btnStaticArray.isEmpty()) {
        if (m_btnArray.isEmpty() && textAbove)
            y += kTextGap - btnInterspaceY;
        // Static buttons sit on the popup itself, so their frames start at btnLeading and at y,
        // the running position below the parts above.
        const QList<QRectF> frames =
            PopupButtonGrid::frames(m_btnStaticArray.size(), nbStaticBtnByLine, btnLeading, staticWidth,
                                    y + btnInterspaceY, spacing());
        for (qsizetype i = 0; i < m_btnStaticArray.size(); ++i)
            m_btnStaticArray[i]->setGeometry(frames[i].toRect());
    }
}

} // namespace qv
