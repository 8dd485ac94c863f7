#pragma once

#include "ui/kit/QVXClickableTextView.h"
#include "ui/kit/QVXTableCellView.h"

#include <QPointer>

#include <optional>

namespace qv {

// The description row of a private tournament; the screen also measures the row with one that is
// never shown.
class QVXPTDescrCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXPTDescrCell(QWidget* parent = nullptr);

    QVXClickableTextView* textView() const { return m_textView; }
    // Replaces the whole text, in the view's font and colour of the moment, and shows its top.
    void setText(const std::optional<QString>& text);

    QSize sizeHint() const override { return {600, 96}; }

private:
    QPointer<QVXClickableTextView> m_textView;
};

} // namespace qv
