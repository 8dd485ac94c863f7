#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace qv {

class QVXRoundedButton;

// The top of the course's screens: the back button (shown only at window level, where no main
// screen offers one), the course title, the header band with the course badge and a description,
// and the light band under it.
class LessonCourseHeader : public QWidget {
    Q_OBJECT
public:
    LessonCourseHeader(const QString& language, QWidget* parent = nullptr);

    // The screen turned white, with a column holding the header on top (its back button going back
    // on the window's stack); the rest of the screen goes in the column.
    static LessonCourseHeader* install(QWidget* screen, const QString& language, QVBoxLayout*& column);

    QVXRoundedButton* backButton() const { return m_btnBack; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* label() const { return m_label; }
    QWidget* separatorView() const { return m_separatorView; }

    // Plain text.
    void setDescription(const QString& text);

private:
    QVXRoundedButton* m_btnBack = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_label = nullptr;
    QWidget* m_separatorView = nullptr;
};

} // namespace qv
