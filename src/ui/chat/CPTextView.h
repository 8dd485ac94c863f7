#pragma once

#include <QPlainTextEdit>

#include <functional>

namespace qv {

// The message input: only plain text comes in (typing, paste, drop) and goes out (copy), and every
// insertion is first offered to the owner, which may refuse it.
class CPTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    // Whether the text at [position, position + removed) may become `inserted`.
    using ChangeFilter = std::function<bool(int position, int removed, const QString& inserted)>;

    explicit CPTextView(QWidget* parent = nullptr);

    void setChangeFilter(ChangeFilter filter) { m_filter = std::move(filter); }
    // Inserts at the cursor as typing would, through the filter.
    void proposeInsertion(const QString& text);
    // The laid-out text's height at the view's width.
    qreal contentHeight() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    ChangeFilter m_filter;
};

} // namespace qv
