#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QTableWidget;

namespace qv {

// A row of the course's lists: a book (title and an arrow on the chosen one), a chapter (title,
// theme, progress mark, arrow) or a deal (title, mark, arrow).
class LessonRowCell : public QWidget {
    Q_OBJECT
public:
    enum class Style { Book, Chapter, Deal };
    static constexpr int kRowHeight = 42;

    explicit LessonRowCell(Style style, QWidget* parent = nullptr);

    // A white one-column list of these rows, drawing no selection of its own.
    static QTableWidget* makeList(QWidget* parent, const char* name);
    // The row's cell, made plain-row high on first use.
    static LessonRowCell* at(QTableWidget* table, int row, Style style);

    QLabel* title() const { return m_title; }
    QLabel* theme() const { return m_theme; }
    QLabel* status() const { return m_status; }
    QLabel* arrow() const { return m_arrow; }

    void setTitle(const QString& text);
    // Hidden when there is none.
    void setTheme(const std::optional<QString>& text);
    // 1 "not-finished", 2 "finished", anything else no mark.
    void setStatus(qint64 status);
    QString statusImage() const { return m_statusImage; }
    // A book row: the chosen one shows its arrow on the light ground.
    void setChosen(bool chosen);
    bool chosen() const { return m_chosen; }
    // The height the row needs at that width, never below a plain row.
    int fittingHeight(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    QLabel* m_title = nullptr;
    QLabel* m_theme = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_arrow = nullptr;
    QString m_statusImage;
    bool m_chosen = false;
};

} // namespace qv
