/*
 * Declares a form row whose value is typed into a multi-line plain text editor, adding an event
 * filter and a text-change handler of its own to what the shared cell base class provides.
 */
#pragma once

#include "ui/private/QVXPTCreateCell.h"

class QPlainTextEdit;

namespace qv {

// The description row: several lines, at most 200 characters.
class QVXPTCreateTextviewCell : public QVXPTCreateCell {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 200;

    explicit QVXPTCreateTextviewCell(QWidget* parent = nullptr);

    void updateDisplay() override;
    QPlainTextEdit* textView() const { return m_text; }
    QLabel* label() const { return m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged();

    QLabel* m_label = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

} // namespace qv
