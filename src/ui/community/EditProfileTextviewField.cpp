/*
 * Edits the profile's multi-line description and keeps it within the length limit. Typed
 * characters are checked in the event filter before they reach the text view, while the
 * textChanged handler cuts whatever arrives another way. That handler also updates the limit note
 * and marks the profile as changed. The save itself waits until the focus leaves the view for
 * good.
 */
#include "ui/community/EditProfileTextviewField.h"

#include "community/ProfileFormRules.h"
#include "ui/kit/EditProfileHost.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace qv {

EditProfileTextviewField::EditProfileTextviewField(QWidget* parent)
    : QVXEditProfileField(parent) {
    m_textView = new FocusRingTextView(this);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setAcceptRichText(false);
    m_textView->setFont(UIDefs::fontOfSize(16));
    m_textView->setAlignment(Qt::AlignCenter);
    m_textView->setTabChangesFocus(true);
    ViewUtils::setPaletteColor(m_textView, QPalette::Text, QVColors::textOnBackground());
    column()->addWidget(m_textView, 1);
    m_textView->installEventFilter(this);
    connect(m_textView, &QTextEdit::textChanged, this, [this] {
        // A paste may bring more than the limit: the end is cut off.
        const QString text = m_textView->toPlainText();
        if (text.size() > ProfileFormRules::kDescriptionLimit) {
            // Without the blocker, setPlainText would emit textChanged and enter this handler
            // again. It also puts the cursor at the start, hence the move to the end.
            const QSignalBlocker quiet(m_textView);
            m_textView->setPlainText(ProfileFormRules::limited(text, ProfileFormRules::kDescriptionLimit));
            m_textView->moveCursor(QTextCursor::End);
        }
        // The text is read again here because it may just have been cut.
        showLimitNote(m_textView->toPlainText().size() >= ProfileFormRules::kDescriptionLimit,
                      ProfileFormRules::kDescriptionLimit);
        // Text set by showText while the view has no focus isn't an edit and doesn't mark the
        // profile.
        if (EditProfileHost* host = parentVC(); host && m_textView->hasFocus())
            host->setNeedsSave(true);
    });
}

void EditProfileTextviewField::showText(const std::optional<QString>& text) {
    m_textView->setPlainText(text.value_or(QString()));
    // Alignment belongs to the paragraphs, not to the view, so it is set again once the text is
    // replaced.
    m_textView->setAlignment(Qt::AlignCenter);
}

void EditProfileTextviewField::saveOnEndEditing() {
    if (EditProfileHost* host = parentVC())
        host->saveProfile(false, {});
}

// Typing goes through the limit; Return and Tab move the focus on instead of typing.
bool EditProfileTextviewField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_textView && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // As Tab does: the focus moves on, and leaving the row saves it.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab passes through this same filter; it has no text, so it goes on to the view,
            // where setTabChangesFocus turns it into a focus move.
            QCoreApplication::sendEvent(m_textView, &tab);
            return true;
        }
        const QString typed = key->text();
        // Backspace, arrows and shortcuts carry no printable text and skip the check. The
        // selection's length goes along because typing replaces the selected characters.
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            const QTextCursor cursor = m_textView->textCursor();
            const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
            if (!ProfileFormRules::acceptsDescriptionEdit(m_textView->toPlainText(), cursor.selectionStart(),
                                                          selected, typed))
                return true;
        }
    }
    if (watched == m_textView && event->type() == QEvent::FocusOut &&
        !FocusRingView::isTemporaryFocusChange(static_cast<QFocusEvent*>(event)->reason()))
        saveOnEndEditing();
    return QVXEditProfileField::eventFilter(watched, event);
}

} // namespace qv
