/*
 * Checks the description after each change: textChanged leads to checkChange, which records the
 * new text as accepted or puts the last accepted one back, then emits changeAttempted. Text set by
 * code skips that check.
 */
#include "ui/teams/TeamDescriptionEdit.h"

#include "platform/Localization.h"
#include "teams/TeamTextRules.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QSignalBlocker>
#include <QTextCursor>

namespace qv {

TeamDescriptionEdit::TeamDescriptionEdit(QWidget* parent)
    : QTextEdit(parent) {
    setAcceptRichText(false);
    setFont(UIDefs::fontOfSize(16));
    setPlaceholderText(L(QStringLiteral("teamDescription")));
    setTabChangesFocus(true);
    const QColor text = QVColors::textOnBackground();
    setStyleSheet(QStringLiteral("QTextEdit { border: 1px solid rgb(230, 230, 230); border-radius: 10px; "
                                 "padding: 6px; background: white; color: %1; }")
                      .arg(text.name()));
    connect(this, &QTextEdit::textChanged, this, &TeamDescriptionEdit::checkChange);
}

void TeamDescriptionEdit::setText(const QString& text) {
    // setPlainText emits textChanged at once, and the flag makes checkChange ignore it. The text
    // becomes the accepted one without being measured.
    m_setting = true;
    setPlainText(text);
    m_accepted = text;
    m_setting = false;
}

void TeamDescriptionEdit::checkChange() {
    if (m_setting)
        return;
    const QString now = toPlainText();
    if (!TeamTextRules::descriptionFits(now)) {
        // Refused whole: the text goes back to what it was, the cursor to the end of it.
        const QSignalBlocker quiet(this);
        // With the signals blocked, restoring does not enter checkChange again. setPlainText also
        // clears the undo history.
        setPlainText(m_accepted);
        moveCursor(QTextCursor::End);
    } else {
        m_accepted = now;
    }
    Q_EMIT changeAttempted();
}

} // namespace qv
