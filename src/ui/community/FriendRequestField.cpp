/*
 * Adds a length limit and a live character count to the text view of a popup. attach() checks that
 * the popup has the views it needs, creates the object as the popup's child and puts the draft in.
 * From then on the view's change signal drives textChanged(), which trims or recounts, and resize
 * events of the frame move the count back to its corner.
 */
#include "ui/community/FriendRequestField.h"

#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXPopupBasic.h"

#include <QEvent>
#include <QLabel>
#include <QTextCursor>

namespace qv {

namespace {

constexpr int kCountMargin = 6;

} // namespace

FriendRequestField* FriendRequestField::attach(QVXPopupBasic* popup, const QString& draft) {
    if (!popup)
        return nullptr;
    popup->loadViewIfNeeded();
    if (!popup->txtView() || !popup->txtViewBg())
        return nullptr;
    auto* field = new FriendRequestField(popup);
    if (!draft.isEmpty()) {
        popup->txtView()->setPlainText(draft.left(kMaxLength));
        popup->txtView()->moveCursor(QTextCursor::End);
    }
    // Needed for an empty draft: no text is set then, so no change signal would bring up the first
    // 0/500.
    field->textChanged();
    // The message is all the popup asks for: what is typed goes into it without a click first.
    popup->txtView()->setFocus(Qt::OtherFocusReason);
    return field;
}

FriendRequestField::FriendRequestField(QVXPopupBasic* popup)
    : QObject(popup)
    , m_popup(popup) {
    QWidget* frame = popup->txtViewBg();
    m_count = new QLabel(frame);
    m_count->setFont(UIDefs::fontOfSize(12));
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText, QVColors::outlineGrey());
    m_count->setPalette(palette);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The count is placed by hand with move(), so a resize of the frame has to be caught to place
    // it again.
    frame->installEventFilter(this);
    connect(popup->txtView(), &QTextEdit::textChanged, this, &FriendRequestField::textChanged);
}

QString FriendRequestField::countText(qsizetype length) {
    return QStringLiteral("%1/%2").arg(length).arg(kMaxLength);
}

void FriendRequestField::textChanged() {
    if (!m_popup)
        return;
    FocusRingTextView* view = m_popup->txtView();
    const QString text = view->toPlainText();
    if (text.size() > kMaxLength) {
        // What went in last, at the cursor, goes out again: the text before stays as typed.
        const qsizetype excess = text.size() - kMaxLength;
        // With 498 characters and 5 pasted at position 200, the text has 503 and the cursor stands
        // at 205: excess is 3, from is 202, and positions 202 to 205 go, which keeps the first two
        // pasted.
        QTextCursor cursor = view->textCursor();
        const qsizetype from = qMax<qsizetype>(0, cursor.position() - excess);
        cursor.setPosition(int(from));
        cursor.setPosition(int(from + excess), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        view->setTextCursor(cursor);
        // Removing the excess changes the text again and comes back here.
        return;
    }
    m_count->setText(countText(text.size()));
    placeCount();
}

void FriendRequestField::placeCount() {
    QWidget* frame = m_count->parentWidget();
    // Sized to the new text first, because the position is worked out from the label's own width
    // and height.
    m_count->adjustSize();
    m_count->move(frame->width() - m_count->width() - kCountMargin,
                  frame->height() - m_count->height() - kCountMargin / 2);
    m_count->raise();
    m_count->show();
}

bool FriendRequestField::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_count->parentWidget())
        placeCount();
    return QObject::eventFilter(watched, event);
}

} // namespace qv
