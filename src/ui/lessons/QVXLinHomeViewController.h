#pragma once

#include "ui/shell/QVXViewController.h"

#include <QPointer>
#include <QStringList>
#include <QTableWidget>

class QHBoxLayout;
class QLabel;

namespace qv {

class LessonCourseHeader;
class LessonRowCell;
class QVXRoundedButton;

// The lesson course's entry: the books of the course (a column shown only when there are several)
// and the chapters of the chosen book with their themes and progress marks; a chapter opens its
// deal selector.
class QVXLinHomeViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXLinHomeViewController");
    static constexpr int kOneBookWidth = 600;

    explicit QVXLinHomeViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }

    const QStringList& bookCodes() const { return m_bookCodes; }
    const QStringList& kursaDatas() const { return m_kursaDatas; }
    const QStringList& kapDatas() const { return m_kapDatas; }
    qsizetype idxSelectedKursa() const { return m_idxSelectedKursa; }
    QString language() const { return m_lng; }

    LessonCourseHeader* header() const { return m_header; }
    QVXRoundedButton* backButton() const;
    // Null once a one-book course has removed them.
    QWidget* kursaView() const { return m_kursaView; }
    QWidget* verticalSeparator() const { return m_verticalSeparator; }
    QTableWidget* kursaTableView() const { return m_kursaTableView; }
    QTableWidget* kapTableView() const { return m_kapTableView; }
    LessonRowCell* kursaCell(int row) const;
    LessonRowCell* kapCell(int row) const;

    void selectKursa(int row);
    // Opens the chapter's deal selector; every click opens, the same row as well.
    void openChapter(int row);
    void onBack();

    void viewDidAppear() override;

protected:
    void initView() override;

private:
    void updateKursaDatas();
    void updateKapDatas();
    void reloadKursa();
    void reloadKap();
    void fitKapRows();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString m_lng;
    QStringList m_bookCodes;
    QStringList m_kursaDatas;
    QStringList m_kapDatas;
    qsizetype m_idxSelectedKursa = 0;
    LessonCourseHeader* m_header = nullptr;
    QPointer<QWidget> m_kursaView;
    QPointer<QWidget> m_verticalSeparator;
    QPointer<QTableWidget> m_kursaTableView;
    QTableWidget* m_kapTableView = nullptr;
};

} // namespace qv
