#pragma once

#include "ui/shell/LessonViewerSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>

class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;

namespace qv {

class LessonPageText;
class QVXRoundedButton;

// One page of lesson text: a title, headings, paragraphs and rows of pictures stacked in a
// scrolling column of limited width, optionally closed by a button that moves on.
class QVXLessonViewer : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXLessonViewer");

    explicit QVXLessonViewer(LessonViewerSetup setup, QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    const LessonViewerSetup& setup() const { return m_setup; }

    LessonPageText* titleLabel() const { return m_titleLabel; }
    QVXRoundedButton* closeButton() const { return m_closeButton; }
    QVXRoundedButton* backButton() const { return m_backButton; }
    QVXRoundedButton* bottomButton() const { return m_bottomButton; }
    QWidget* contentView() const { return m_content; }
    // The page's elements in order (the bottom button not included).
    const QList<QWidget*>& elements() const { return m_elements; }
    qreal elementWidth() const { return m_elementWidth; }

    void onClose();
    void onBtn();
    void updateContentWidths();

    void viewDidAppear() override;

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderContent();
    void place(QWidget* element);
    void keepTitleClear();

    LessonViewerSetup m_setup;
    QHBoxLayout* m_top = nullptr;
    LessonPageText* m_titleLabel = nullptr;
    QPointer<QVXRoundedButton> m_closeButton;
    QVXRoundedButton* m_backButton = nullptr;
    QVXRoundedButton* m_bottomButton = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    QList<QWidget*> m_elements;
    qreal m_elementWidth = 0;
    bool m_appeared = false;
};

} // namespace qv
